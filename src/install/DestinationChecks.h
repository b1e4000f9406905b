// The checks of a chosen destination before an installation run, in their
// fixed order: no old version to remove first, the base product present,
// the directory created and writable, and the old system components accepted.
// A refusal and the one question go through the caller's TDestinationClient.
#pragma once
#include <string>

namespace qz {

struct SetupDefinition;
class TSetupJournal;

class TDestinationClient {
public:
    virtual ~TDestinationClient() = default;
    // A refusal: the destination cannot be used; the user chooses again.
    virtual void ShowRefusalWarning(const std::string& text) = 0;
    virtual void ShowRefusalError(const std::string& text) = 0;
    // The old-components warning: true to go on with the installation.
    virtual bool ConfirmOldComponents(const std::string& text) = 0;
    // The one message of a recovered interrupted run; complete is false when
    // something could not be put back (the text lists it).
    virtual void ShowRecovery(const std::string& text, bool complete) = 0;
};

// True when every one of the definition's RequiredFiles is in InstallDir.
bool BaseProductPresent(const SetupDefinition& definition);

// Creates the probe file Dir + "\$$tfile$.tmp" (truncating one left over) and
// deletes it again; false when it cannot be created.
bool CheckDestinationWritable(const std::string& Dir);

// False only when the system's qz4.dll is dated 2005 or earlier and the user
// declines the old-components warning.
bool CheckOldComponents(const SetupDefinition& definition, TDestinationClient& client);

// Finishes or rolls back what an interrupted run left in destination (its
// change journal), before any check, and says so in one message; true when
// there was such a run (a run interrupted after its commit is completed
// without a message and does not count).
bool RecoverDestination(const SetupDefinition& definition, const std::string& destination,
                        TDestinationClient& client, TSetupJournal& journal);

// Makes destination (without a trailing backslash) the definition's
// InstallDir and checks it; true when the run may go on. Stops at the first
// refusal (one message) or at a declined old-components warning. An
// interrupted run into it is recovered first (RecoverDestination). Creates the
// destination directory when it is missing. Each check and its result is
// noted in the journal.
bool AcceptDestination(SetupDefinition& definition, const std::string& destination, TDestinationClient& client,
                       TSetupJournal& journal);
bool AcceptDestination(SetupDefinition& definition, const std::string& destination, TDestinationClient& client);

}  // namespace qz
