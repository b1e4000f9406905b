#include "setup/TextFormat.h"

#include <cctype>

#include "platform/services/Exceptions.h"

namespace qz {
namespace {

[[noreturn]] void RaiseBadFormat(const std::string& format) {
    throw Exception("Format \"" + format + "\" invalid or incompatible with argument");
}

}  // namespace

std::string FormatText(const std::string& format, const std::vector<std::string>& arguments) {
    std::string result;
    result.reserve(format.size() + 64);
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            result += format[i];
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == '%') {
            result += '%';
            continue;
        }
        // An optional index: digits followed by a colon.
        size_t j = i;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        if (j > i && j - i <= 4 && j < format.size() && format[j] == ':') {
            next = std::stoul(format.substr(i, j - i));
            i = j + 1;
        }
        if (i >= format.size() || (format[i] != 's' && format[i] != 'S')) RaiseBadFormat(format);
        if (next >= arguments.size()) RaiseBadFormat(format);
        result += arguments[next++];
    }
    return result;
}

}  // namespace qz
