#include "install/AppsAndFeaturesEntry.h"

#include "install/UninstallLog.h"
#include "platform/services/CodePage.h"
#include "platform/services/Exceptions.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Registry.h"
#include "setup/SetupDefinition.h"
#include "setup/SetupPaths.h"

namespace qz {

namespace {

constexpr const char* kPublisher = "QZ for OpenMP team";

bool Recorded(const std::vector<TAssociationKey>& keys, const std::string& key) {
    for (const TAssociationKey& present : keys)
        if (SameTextIgnoreCase(present.Key, key)) return true;
    return false;
}

// The version and the build date of the data archive, as the main window shows them.
std::string DisplayVersion(const SetupDefinition& definition) {
    const int32_t stamp = FileDosDateTime(ArchiveVolumePath(definition, 1));
    if (stamp == -1) return definition.Version;
    return definition.Version + " (" + FormatDosDate(stamp, definition.DateFormat) + ")";
}

uint32_t KilobytesOf(const std::vector<std::string>& files) {
    int64_t bytes = 0;
    for (const std::string& file : files) bytes += std::max<int64_t>(FileSizeOf(file), 0);
    return static_cast<uint32_t>((bytes + 1023) / 1024);
}

}  // namespace

std::vector<TAssociationKey> AssociationsBefore(const SetupDefinition& definition) {
    std::vector<TAssociationKey> keys = ReadRegistrationRecord(definition.InstallDir).Associations;
    for (int i = 0; i < definition.FileExtCount; ++i) {
        for (const std::string& key : AssociationKeys(definition.FileExtList[i].Ext)) {
            if (Recorded(keys, key)) continue;
            const bool existed = RegistryKeyExists(RegistryRoot::ClassesRoot, key);
            keys.push_back({key, existed, existed ? ReadRegistryString(RegistryRoot::ClassesRoot, key, "") : std::nullopt});
        }
    }
    return keys;
}

std::string UninstallCommand(const SetupDefinition& definition) {
    return "\"" + definition.SystemDir + "\\cleanrun.exe\" \"" + UninstallLogPath(definition) + "\"";
}

void RegisterUninstallEntry(const SetupDefinition& definition, const std::vector<std::string>& placedFiles,
                            const std::vector<TAssociationKey>& associations) {
    TRegistrationRecord record;
    record.UninstallKey = std::string(kUninstallKeys) + "\\" + definition.ProductName;
    record.Associations = associations;
    const std::string& key = record.UninstallKey;
    constexpr RegistryRoot hklm = RegistryRoot::LocalMachine;
    try {
        WriteRegistrationRecord(definition.InstallDir, record);
        WriteRegistryString(hklm, key, "DisplayName", definition.ProductName);
        WriteRegistryString(hklm, key, "DisplayVersion", DisplayVersion(definition));
        WriteRegistryString(hklm, key, "Publisher", kPublisher);
        WriteRegistryString(hklm, key, "InstallLocation", definition.InstallDir);
        WriteRegistryString(hklm, key, "UninstallString", UninstallCommand(definition));
        WriteRegistryString(hklm, key, "QuietUninstallString", UninstallCommand(definition) + " /S");
        WriteRegistryDword(hklm, key, "EstimatedSize", KilobytesOf(placedFiles));
        WriteRegistryDword(hklm, key, "NoModify", 1);
        WriteRegistryDword(hklm, key, "NoRepair", 1);
    } catch (const Exception&) {
        // Without the entry the product is installed all the same; its shortcuts uninstall it.
    }
}

}  // namespace qz
