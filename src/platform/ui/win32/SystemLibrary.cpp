#include "platform/ui/win32/SystemLibrary.h"

#include <string>

#include "platform/services/Exceptions.h"
#include "platform/services/win32/SystemError.h"

namespace qz::win32 {

FARPROC SystemFunction(const char* library, const char* function) {
    // From the system folder only, never from the program's own folder (a
    // download folder may hold anything); the activation context still picks
    // the side-by-side version. The library stays loaded for the life of the
    // program.
    HMODULE module = LoadLibraryExA(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    FARPROC address = module != nullptr ? GetProcAddress(module, function) : nullptr;
    if (address == nullptr) {
        throw Exception("The system function " + std::string(function) + " of " + library + " cannot be loaded. " +
                        SystemErrorText(GetLastError()));
    }
    return address;
}

}  // namespace qz::win32
