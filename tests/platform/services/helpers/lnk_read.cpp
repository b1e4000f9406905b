// A Windows console program for the native tests: reads the shortcut file
// named by its argument through IShellLinkA and prints the target, the
// arguments and the working directory, one a line. Exit code 1 when the
// file cannot be loaded.
#include <cstdio>

#include "ShellLinkReader.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const qz::test::LoadedLink link = qz::test::LoadThroughShellLink(argv[1]);
    if (!link.loaded) return 1;
    std::printf("path=%s\narguments=%s\nworkdir=%s\n", link.path.c_str(), link.arguments.c_str(),
                link.workingDirectory.c_str());
    return 0;
}
