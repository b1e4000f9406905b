// The registry functions of Registry.h over the REGEDIT4 file of the machine root.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/services/Exceptions.h"
#include "platform/services/Registry.h"
#include "platform/services/native/PathMapping.h"
#include "platform/services/native/RegistryFile.h"

namespace qz {
namespace {

std::string RegistryFilePath() { return native::MachineRoot() + "/registry.reg"; }

// "HKEY_CLASSES_ROOT\key" without leading or doubled backslashes.
std::string FullKey(RegistryRoot root, const std::string& key) {
    std::string path = root == RegistryRoot::ClassesRoot ? "HKEY_CLASSES_ROOT" : "HKEY_LOCAL_MACHINE";
    std::string part;
    for (size_t i = 0; i <= key.size(); ++i) {
        if (i == key.size() || key[i] == '\\') {
            if (!part.empty()) path += "\\" + part;
            part.clear();
        } else {
            part += key[i];
        }
    }
    return path;
}

// Loads the registry file, changes it and saves it; raises ERegistryException
// beginning with failure when it cannot be read or written. A change that
// leaves the text as it was leaves the file untouched, its date included.
// What a killed writer left half saved goes first, as a real registry keeps
// no trace of a write that did not happen.
void ChangeRegistry(const std::string& failure, const std::function<void(native::RegistryFile&)>& change) {
    const std::string path = RegistryFilePath();
    native::RegistryFile::DiscardUnfinishedSave(path);
    native::RegistryFile file;
    if (!file.Load(path)) throw ERegistryException(failure + path + " is not a readable REGEDIT4 file");
    const std::string before = file.Text();
    change(file);
    if (file.Text() == before) return;
    std::error_code error;
    std::filesystem::create_directories(native::MachineRoot(), error);
    if (!file.Save(path)) throw ERegistryException(failure + "cannot write " + path + ". " + std::strerror(errno));
}

// A REGEDIT4 file holds one entry a line: a line break in a text would split
// it and could make the rest read as entries of its own.
void RefuseLineBreaks(const std::string& failure, const std::string& text) {
    if (text.find_first_of("\r\n") != std::string::npos)
        throw ERegistryException(failure + "a line break cannot be stored in " + RegistryFilePath());
}

}  // namespace

bool RegistryKeyExists(RegistryRoot root, const std::string& key) {
    native::RegistryFile file;
    return file.Load(RegistryFilePath()) && file.KeyExists(FullKey(root, key));
}

std::optional<std::string> ReadRegistryString(RegistryRoot root, const std::string& key, const std::string& name) {
    native::RegistryFile file;
    if (!file.Load(RegistryFilePath())) return std::nullopt;
    return file.ReadString(FullKey(root, key), name);
}

std::optional<uint32_t> ReadRegistryDword(RegistryRoot root, const std::string& key, const std::string& name) {
    native::RegistryFile file;
    if (!file.Load(RegistryFilePath())) return std::nullopt;
    return file.ReadDword(FullKey(root, key), name);
}

void WriteRegistryString(RegistryRoot root, const std::string& key, const std::string& name,
                         const std::string& value) {
    const std::string fullKey = FullKey(root, key);
    const std::string failure = "Failed to set data for '" + name + "' in key " + fullKey + ": ";
    RefuseLineBreaks(failure, key + name + value);
    ChangeRegistry(failure, [&](native::RegistryFile& file) { file.WriteString(fullKey, name, value); });
}

void WriteRegistryDword(RegistryRoot root, const std::string& key, const std::string& name, uint32_t value) {
    const std::string fullKey = FullKey(root, key);
    const std::string failure = "Failed to set data for '" + name + "' in key " + fullKey + ": ";
    RefuseLineBreaks(failure, key + name);
    ChangeRegistry(failure, [&](native::RegistryFile& file) { file.WriteDword(fullKey, name, value); });
}

bool DeleteRegistryKey(RegistryRoot root, const std::string& key) {
    const std::string fullKey = FullKey(root, key);
    // The root itself is never deleted.
    if (fullKey.find('\\') == std::string::npos) return false;
    try {
        ChangeRegistry("", [&](native::RegistryFile& file) { file.DeleteKey(fullKey); });
    } catch (const ERegistryException&) {
        return false;
    }
    return true;
}

bool DeleteRegistryValue(RegistryRoot root, const std::string& key, const std::string& name) {
    const std::string fullKey = FullKey(root, key);
    try {
        ChangeRegistry("", [&](native::RegistryFile& file) { file.DeleteValue(fullKey, name); });
    } catch (const ERegistryException&) {
        return false;
    }
    return true;
}

}  // namespace qz
