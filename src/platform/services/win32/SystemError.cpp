#include "platform/services/win32/SystemError.h"

namespace qz::win32 {

std::string SystemErrorText(DWORD error) {
    char buffer[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                  buffer, sizeof buffer, nullptr);
    while (length > 0 && (static_cast<unsigned char>(buffer[length - 1]) <= ' ' || buffer[length - 1] == '.')) {
        --length;
    }
    if (length == 0) return "System error " + std::to_string(error);
    return std::string(buffer, length);
}

}  // namespace qz::win32
