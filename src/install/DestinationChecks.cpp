#include "install/DestinationChecks.h"

#include "install/RunMacros.h"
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
    if (!definition.OldVersionDir.empty() && DirectoryIsThere(definition.OldVersionDir)) {
        client.ShowRefusalWarning(definition.OldVersionMessage);
        return false;
    }
    std::string dir = destination;
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    definition.InstallDir = dir;

    if (!BaseProductPresent(definition)) {
        client.ShowRefusalError(ExpandInstallDir(definition, definition.BaseMissingMessage));
        return false;
    }
    if (!DirectoryIsThere(dir)) EnsureDirectory(dir);
    if (!DirectoryIsThere(dir)) {
        client.ShowRefusalError(FormatText(definition.FmtCannotCreateDir, {dir, definition.ProductNounGen}));
        return false;
    }
    if (!CheckDestinationWritable(dir)) {
        client.ShowRefusalError(FormatText(definition.FmtReadOnlyDir, {dir, definition.ProductNounGen}));
        return false;
    }
    return CheckOldComponents(definition, client);
}

}  // namespace qz
