// Text of a code page as the system's wide characters, for the calls that
// take only those.
#pragma once
#include <windows.h>

#include <string>

namespace qz::win32 {

std::wstring WideOf(const std::string& text, UINT codePage = CP_ACP);

}  // namespace qz::win32
