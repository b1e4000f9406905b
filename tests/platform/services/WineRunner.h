// Runs Windows programs under Wine for the native tests, in a throw-away
// prefix of the build folder that tools/wine-prefix.sh makes on first use.
// One Wine command at a time (a lock file), so that parallel tests do not both
// create the prefix.
#pragma once
#include <string>

namespace qz::test {

bool WineIsInstalled();

// Runs "wine <arguments>" and returns its standard output; exitCode gets the
// command's exit code.
std::string RunUnderWine(const std::string& arguments, int& exitCode);

// Single quotes for the shell.
std::string ShellQuoted(const std::string& text);

}  // namespace qz::test
