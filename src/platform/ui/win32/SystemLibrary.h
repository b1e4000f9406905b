// Functions of the system libraries that only windows and dialogs need (the
// common controls, the common dialogs), loaded at their first use rather than
// when the program starts. A run that shows nothing then never loads them:
// under Wine the common controls' start-up alone brings up the desktop
// process, some 0.4 s of a short installation without windows.
#pragma once
#include <windows.h>

namespace qz::win32 {

// The address of a function of a system library, loading the library from
// the system folder on the first call (through the program's activation
// context, so the common controls are the version its manifest asks for).
// Throws qz::Exception, naming the function, the library and the system's
// reason, when either is missing.
FARPROC SystemFunction(const char* library, const char* function);

// The same, as a pointer of the function's own type.
template <typename Function>
Function SystemFunctionOf(const char* library, const char* function) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(SystemFunction(library, function)));
}

}  // namespace qz::win32
