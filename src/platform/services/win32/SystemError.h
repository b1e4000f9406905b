// The system's text for a Win32 error code, without the trailing blanks and
// full stop, as it goes into error messages.
#pragma once
#include <windows.h>

#include <string>

namespace qz::win32 {

std::string SystemErrorText(DWORD error);

}  // namespace qz::win32
