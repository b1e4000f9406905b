#include "install/DestinationChecks.h"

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
    if (!definition.OldVersionDir.empty() && DirectoryIsThere(definition.OldVersionDir))
        return refuse(definition.OldVersionMessage, true);
    std::string dir = destination;
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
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
