// ANSI <-> UTF-8 of the user interface on the native backend: the code page
// of the file services (1251 on a Russian system, else 1252).
#include "platform/ui/TextHelpers.h"
#include "platform/services/native/AnsiText.h"

namespace qz {

std::string AnsiToUtf8(const std::string& ansi) { return native::AnsiToUtf8(ansi); }
std::string Utf8ToAnsi(const std::string& utf8) { return native::Utf8ToAnsi(utf8); }

}  // namespace qz
