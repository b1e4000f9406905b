#include "install/DestinationChecks.h"

#include "install/ChangeJournal.h"
#include "install/RunMacros.h"
#include "install/SetupJournal.h"
#include "platform/services/Exceptions.h"
#include "platform/services/FileStream.h"
#include "platform/services/FileSystem.h"
#include "setup/SetupDefinition.h"
#include "setup/TextFormat.h"

namespace qz {

namespace {

constexpr int kLastOldComponentsYear = 2005;

// Year of a DOS date-time: 1980 + the top seven bits.
int DosYear(int32_t dosDateTime) { return 1980 + static_cast<int>((static_cast<uint32_t>(dosDateTime) >> 25) & 0x7F); }

}  // namespace

bool BaseProductPresent(const SetupDefinition& definition) {
    for (int i = 0; i < definition.RequiredFileCount; ++i)
        if (!FileIsThere(definition.InstallDir + '\\' + definition.RequiredFiles[i])) return false;
    return true;
}

bool CheckDestinationWritable(const std::string& Dir) {
    const std::string probe = Dir + "\\$$tfile$.tmp";
    try {
        TFileStream file(probe, fmCreate);
    } catch (const Exception&) {
        return false;
    }
    DeleteFileAt(probe);
    return true;
}

bool CheckOldComponents(const SetupDefinition& definition, TDestinationClient& client) {
    const std::string library = definition.SystemDir + "\\qz4.dll";
    if (!FileIsThere(library) || DosYear(FileDosDateTime(library)) > kLastOldComponentsYear) return true;
    return client.ConfirmOldComponents(definition.MsgOldComponents);
}

namespace {

std::string WithoutTrailingBackslash(std::string dir) {
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    return dir;
}

}  // namespace

bool RecoverDestination(const SetupDefinition& definition, const std::string& destination,
                        TDestinationClient& client, TSetupJournal& journal) {
    const std::string dir = WithoutTrailingBackslash(destination);
    if (dir.empty()) return false;
    const TRecovery recovery = RecoverInterruptedRun(dir);
    if (!recovery.found) return false;
    if (recovery.replay.committed && recovery.replay.left.empty()) {
        // The run was complete: only its set-aside copies and staging area went.
        journal.Note("An interrupted installation had been completed; what it left was cleaned away");
        return false;
    }
    std::string left;
    for (const std::string& item : recovery.replay.left) left += (left.empty() ? "" : "\r\n") + item;
    const std::string text = left.empty() ? FormatText(definition.FmtRecovered, {dir})
                                          : FormatText(definition.FmtRecoveryIncomplete, {dir, left});
    journal.Note(std::string(recovery.replay.committed ? "An interrupted installation was completed: "
                                                       : "An interrupted installation was rolled back: ") +
                 OneLine(text));
    client.ShowRecovery(text, left.empty());
    return true;
}

bool AcceptDestination(SetupDefinition& definition, const std::string& destination, TDestinationClient& client) {
    return AcceptDestination(definition, destination, client, NoJournal());
}

bool AcceptDestination(SetupDefinition& definition, const std::string& destination, TDestinationClient& client,
                       TSetupJournal& journal) {
    const auto refuse = [&](const std::string& text, bool warning) {
        journal.Note("Destination refused: " + OneLine(text));
        if (warning) client.ShowRefusalWarning(text);
        else client.ShowRefusalError(text);
        return false;
    };
    RecoverDestination(definition, destination, client, journal);
    if (!definition.OldVersionDir.empty() && DirectoryIsThere(definition.OldVersionDir))
        return refuse(definition.OldVersionMessage, true);
    const std::string dir = WithoutTrailingBackslash(destination);
    definition.InstallDir = dir;
    journal.Note("Destination: " + dir);

    if (!BaseProductPresent(definition)) return refuse(ExpandInstallDir(definition, definition.BaseMissingMessage), false);
    journal.Note("Check passed: the base product's " + std::to_string(definition.RequiredFileCount) +
                 " files are present");
    if (!DirectoryIsThere(dir)) EnsureDirectory(dir);
    if (!DirectoryIsThere(dir))
        return refuse(FormatText(definition.FmtCannotCreateDir, {dir, definition.ProductNounGen}), false);
    journal.Note("Check passed: the destination directory exists");
    if (!CheckDestinationWritable(dir))
        return refuse(FormatText(definition.FmtReadOnlyDir, {dir, definition.ProductNounGen}), false);
    journal.Note("Check passed: the destination directory can be written");
    const bool accepted = CheckOldComponents(definition, client);
    journal.Note(accepted ? "Check passed: no old system components, or their replacement accepted"
                          : "The replacement of the old system components was declined");
    return accepted;
}

}  // namespace qz
