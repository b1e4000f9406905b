// The format operation of the message catalogue: "%s" takes the next argument,
// "%1:s" the argument of that index (from 0) and makes the one after it the
// next; "%%" is a percent sign. Arguments a text does not use are ignored.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

namespace qz {

// Raises qz::Exception naming the format text when a placeholder is malformed
// or asks for an argument that was not given.
std::string FormatText(const std::string& format, const std::vector<std::string>& arguments);

}  // namespace qz
