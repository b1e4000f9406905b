#include "install/AppsAndFeaturesEntry.h"

#include "install/ChangeJournal.h"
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

void RegisterUninstallEntry(TChangeJournal& changes, const SetupDefinition& definition, const std::vector<std::string>& placedFiles,
                            const std::vector<TAssociationKey>& associations) {
    TRegistrationRecord record;
    record.UninstallKey = std::string(kUninstallKeys) + "\\" + definition.ProductName;
    record.Associations = associations;
    const std::string& key = record.UninstallKey;
    constexpr RegistryRoot hklm = RegistryRoot::LocalMachine;
    try {
        if (changes.MakeRoomFor(RegistrationRecordPath(definition.InstallDir)))
            WriteRegistrationRecord(definition.InstallDir, record);
        changes.WriteValues(hklm, key,
                            {{"DisplayName", definition.ProductName, std::nullopt},
                             {"DisplayVersion", DisplayVersion(definition), std::nullopt},
                             {"Publisher", kPublisher, std::nullopt},
                             {"InstallLocation", definition.InstallDir, std::nullopt},
                             {"UninstallString", UninstallCommand(definition), std::nullopt},
                             {"QuietUninstallString", UninstallCommand(definition) + " /S", std::nullopt},
                             {"EstimatedSize", {}, KilobytesOf(placedFiles)},
                             {"NoModify", {}, 1u},
                             {"NoRepair", {}, 1u}});
    } catch (const EChangeJournal&) {
        throw;
    } catch (const Exception&) {
        // Without the entry the product is installed all the same; its shortcuts uninstall it.
    }
}

}  // namespace qz
