// The installation's entry in Apps & Features and its record for the
// uninstaller: at the end of a successful run the key
// HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\<ProductName> with
// the values Windows shows and uses to uninstall, and UNINST\REGISTRY.TXT,
// which also keeps what the association keys held before the run wrote them.
#pragma once
#include <string>
#include <vector>

#include "uninstall/RegistrationRecord.h"

namespace qz {

class TChangeJournal;
struct SetupDefinition;

// The state of every key the definition's associations write, read before
// they are written; keys recorded by an earlier installation keep their
// earlier state (the state before the add-on was ever installed).
std::vector<TAssociationKey> AssociationsBefore(const SetupDefinition& definition);

// The shortcuts' command: the uninstaller in double quotes and its argument.
std::string UninstallCommand(const SetupDefinition& definition);

// Writes the key (DisplayName, DisplayVersion, Publisher, InstallLocation,
// UninstallString, QuietUninstallString, EstimatedSize in KB of the files
// placed, NoModify, NoRepair) and the record with the associations given.
// Each change is recorded in the change journal first. Errors other than the
// journal's are ignored: the product is installed without its entry then.
void RegisterUninstallEntry(TChangeJournal& changes, const SetupDefinition& definition, const std::vector<std::string>& placedFiles,
                            const std::vector<TAssociationKey>& associations);

}  // namespace qz
