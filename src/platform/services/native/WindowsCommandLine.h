// Splitting a Windows command line into arguments by the rules programs built
// with the Microsoft C runtime use (blanks separate, double quotes group,
// backslashes escape only before a double quote).
#pragma once
#include <string>
#include <vector>

namespace qz::native {

std::vector<std::string> SplitCommandLine(const std::string& commandLine);

}  // namespace qz::native
