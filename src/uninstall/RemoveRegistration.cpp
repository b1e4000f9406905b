#include "uninstall/RemoveRegistration.h"

#include "platform/services/CodePage.h"
#include "platform/services/Exceptions.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Registry.h"
#include "uninstall/RegistrationRecord.h"

namespace qz {

namespace {

bool IsOurUninstallKey(const std::string& key, const std::string& installDir) {
    const std::string parent = std::string(kUninstallKeys) + "\\";
    if (key.size() <= parent.size() || !SameTextIgnoreCase(key.substr(0, parent.size()), parent)) return false;
    if (key.find('\\', parent.size()) != std::string::npos) return false;
    const auto location = ReadRegistryString(RegistryRoot::LocalMachine, key, "InstallLocation");
    return location && SameTextIgnoreCase(*location, installDir);
}

bool RestoreAssociationKey(const TAssociationKey& key) {
    if (!key.Existed) return DeleteRegistryKey(RegistryRoot::ClassesRoot, key.Key);
    if (!key.Default) return DeleteRegistryValue(RegistryRoot::ClassesRoot, key.Key, "");
    try {
        WriteRegistryString(RegistryRoot::ClassesRoot, key.Key, "", *key.Default);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

bool RemoveRegistration(const std::string& installDir, const std::function<void(const std::string&)>& note) {
    const std::string path = RegistrationRecordPath(installDir);
    if (!FileIsThere(path)) return true;
    const TRegistrationRecord record = ReadRegistrationRecord(installDir);
    bool done = true;
    if (!record.UninstallKey.empty()) {
        if (!RegistryKeyExists(RegistryRoot::LocalMachine, record.UninstallKey)) {
            note("the Apps & Features entry " + record.UninstallKey + " is gone already");
        } else if (!IsOurUninstallKey(record.UninstallKey, installDir)) {
            note("refused to remove the Apps & Features entry " + record.UninstallKey + ": not this installation's");
        } else if (DeleteRegistryKey(RegistryRoot::LocalMachine, record.UninstallKey)) {
            note("removed the Apps & Features entry HKEY_LOCAL_MACHINE\\" + record.UninstallKey);
        } else {
            note("could not remove the Apps & Features entry " + record.UninstallKey);
            done = false;
        }
    }
    for (auto it = record.Associations.rbegin(); it != record.Associations.rend(); ++it) {
        if (!IsAssociationKey(it->Key)) {
            note("refused to change HKEY_CLASSES_ROOT\\" + it->Key + ": not a key of an association");
        } else if (RestoreAssociationKey(*it)) {
            note((it->Existed ? "restored HKEY_CLASSES_ROOT\\" : "removed HKEY_CLASSES_ROOT\\") + it->Key);
        } else {
            note("could not restore HKEY_CLASSES_ROOT\\" + it->Key);
            done = false;
        }
    }
    if (done) DeleteFileAt(path);
    return done;
}

}  // namespace qz
