// The registry functions of Registry.h over the Win32 registry API (ANSI).
#include <windows.h>

#include "platform/services/Exceptions.h"
#include "platform/services/Registry.h"
#include "platform/services/win32/SystemError.h"

namespace qz {
namespace {

HKEY RootKey(RegistryRoot root) { return root == RegistryRoot::ClassesRoot ? HKEY_CLASSES_ROOT : HKEY_LOCAL_MACHINE; }

const char* RootName(RegistryRoot root) {
    return root == RegistryRoot::ClassesRoot ? "HKEY_CLASSES_ROOT" : "HKEY_LOCAL_MACHINE";
}

std::string Relative(const std::string& key) {
    const size_t first = key.find_first_not_of('\\');
    return first == std::string::npos ? std::string() : key.substr(first);
}

// Closes an open key when it goes out of scope.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey() {
        if (key_ != nullptr) RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY* Out() { return &key_; }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

bool RegistryKeyExists(RegistryRoot root, const std::string& key) {
    OpenKey open;
    return RegOpenKeyExA(RootKey(root), Relative(key).c_str(), 0, STANDARD_RIGHTS_READ, open.Out()) == ERROR_SUCCESS;
}

std::optional<std::string> ReadRegistryString(RegistryRoot root, const std::string& key, const std::string& name) {
    OpenKey open;
    if (RegOpenKeyExA(RootKey(root), Relative(key).c_str(), 0, KEY_READ, open.Out()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(open.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    std::string value(size, '\0');
    if (size > 0 && RegQueryValueExA(open.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.resize(size);
    // The stored text may or may not carry its terminating NUL.
    const size_t end = value.find('\0');
    if (end != std::string::npos) value.resize(end);
    return value;
}

std::optional<uint32_t> ReadRegistryDword(RegistryRoot root, const std::string& key, const std::string& name) {
    OpenKey open;
    if (RegOpenKeyExA(RootKey(root), Relative(key).c_str(), 0, KEY_READ, open.Out()) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    DWORD type = 0, value = 0, size = sizeof value;
    if (RegQueryValueExA(open.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
        return std::nullopt;
    }
    return value;
}

namespace {

// Sets one value of a key, creating the key when it is not there.
void SetRegistryValue(RegistryRoot root, const std::string& key, const std::string& name, DWORD type,
                      const BYTE* data, DWORD size) {
    const std::string fullKey = std::string(RootName(root)) + "\\" + Relative(key);
    OpenKey open;
    LONG result = RegCreateKeyExA(RootKey(root), Relative(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, nullptr, open.Out(), nullptr);
    if (result != ERROR_SUCCESS) {
        throw ERegistryException("Failed to create key " + fullKey + ". " + win32::SystemErrorText(result));
    }
    result = RegSetValueExA(open.Get(), name.c_str(), 0, type, data, size);
    if (result != ERROR_SUCCESS) {
        throw ERegistryException("Failed to set data for '" + name + "' in key " + fullKey + ". " +
                                 win32::SystemErrorText(result));
    }
}

}  // namespace

void WriteRegistryString(RegistryRoot root, const std::string& key, const std::string& name,
                         const std::string& value) {
    SetRegistryValue(root, key, name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
}

void WriteRegistryDword(RegistryRoot root, const std::string& key, const std::string& name, uint32_t value) {
    const DWORD data = value;
    SetRegistryValue(root, key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

bool DeleteRegistryKey(RegistryRoot root, const std::string& key) {
    const std::string relative = Relative(key);
    // The root itself is never deleted.
    if (relative.empty()) return false;
    const LONG result = RegDeleteTreeA(RootKey(root), relative.c_str());
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

bool DeleteRegistryValue(RegistryRoot root, const std::string& key, const std::string& name) {
    OpenKey open;
    LONG result = RegOpenKeyExA(RootKey(root), Relative(key).c_str(), 0, KEY_SET_VALUE, open.Out());
    if (result == ERROR_FILE_NOT_FOUND) return true;
    if (result != ERROR_SUCCESS) return false;
    result = RegDeleteValueA(open.Get(), name.c_str());
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

}  // namespace qz
