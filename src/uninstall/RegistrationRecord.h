// What an installation registered in the registry, kept for the uninstaller
// in UNINST\REGISTRY.TXT (system code page, one entry a line): the
// Apps & Features key it made, and for every association key it wrote what
// was there before, so that uninstalling gives the earlier state back. The
// file is outside input to the uninstaller: it checks every entry before
// acting on it.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qz {

// The Apps & Features entries under HKEY_LOCAL_MACHINE.
inline constexpr const char* kUninstallKeys = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// One key under HKEY_CLASSES_ROOT as it was before the installation wrote it.
struct TAssociationKey {
    std::string Key;
    bool Existed = false;
    std::optional<std::string> Default;  // its default text value, if it had one
};

struct TRegistrationRecord {
    std::string UninstallKey;  // below HKEY_LOCAL_MACHINE; empty when none was made
    std::vector<TAssociationKey> Associations;  // in the order they were written
};

std::string RegistrationRecordPath(const std::string& installDir);

// The record; empty when the file is absent or unreadable. Malformed lines are left out.
TRegistrationRecord ReadRegistrationRecord(const std::string& installDir);
// Raises qz::Exception naming the file and the reason on failure.
void WriteRegistrationRecord(const std::string& installDir, const TRegistrationRecord& record);

// The six keys an association of ext writes, in the order it writes them.
std::vector<std::string> AssociationKeys(const std::string& ext);
// True when key is one of the six keys of some extension (a plain name, no
// empty part): the only keys the uninstaller touches under HKEY_CLASSES_ROOT.
bool IsAssociationKey(const std::string& key);

}  // namespace qz
