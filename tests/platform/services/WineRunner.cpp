#include "WineRunner.h"

#ifndef _WIN32
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace qz::test {

bool WineIsInstalled() { return std::system("command -v wine >/dev/null 2>&1") == 0; }

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string RunUnderWine(const std::string& arguments, int& exitCode) {
    const std::string prefix = QZ_SERVICES_WINEPREFIX;
    // The server is kept for a few seconds after each command, so that the
    // next command of a test starts at once.
    const std::string command = "flock " + ShellQuoted(prefix + ".lock") + " env WINEPREFIX=" + ShellQuoted(prefix) +
                                " WINEDEBUG=-all WINEDLLOVERRIDES='winemenubuilder.exe=d;mscoree,mshtml=' sh -c " +
                                ShellQuoted(ShellQuoted(QZ_WINE_PREFIX_TOOL) + " \"$WINEPREFIX\" >&2 && wine " + arguments +
                                            "; status=$?; wineserver -p5; exit $status") +
                                " 2>/dev/null";
    std::string output;
    exitCode = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    const int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

}  // namespace qz::test
#endif
