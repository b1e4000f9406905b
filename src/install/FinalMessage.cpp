#include "install/FinalMessage.h"

#include "install/RunState.h"
#include "setup/SetupDefinition.h"
#include "setup/TextFormat.h"

namespace qz {

std::string FailureParagraph(const std::string& fmt, const std::string& list) {
    if (list.empty()) return std::string();
    const std::string items = list.size() >= 2 ? list.substr(0, list.size() - 2) : std::string();
    return FormatText(fmt + "\r\n", {items});
}

void MakeFailureParagraphs(const SetupDefinition& definition, TRunState& state) {
    state.NotUpdatedFiles = FailureParagraph(definition.FmtNotUpdated, state.NotUpdatedFiles);
    state.NotCreatedFiles = FailureParagraph(definition.FmtNotCreated, state.NotCreatedFiles);
    state.LinksNotCreated = FailureParagraph(definition.FmtLinksNotCreated, state.LinksNotCreated);
}

std::string Problems(const TRunState& state) {
    return state.NotUpdatedFiles + state.NotCreatedFiles + state.GroupError + state.LinksNotCreated;
}

std::string GroupDisplayName(const SetupDefinition& definition) {
    const std::string& group = definition.ProgramGroup;
    return group.empty() ? std::string() : group.substr(1, 100);
}

namespace {

std::string ShortcutsPlaced(const SetupDefinition& definition) {
    return FormatText(definition.FmtShortcutsPlaced,
                      {definition.ProductNounGen, definition.ProductName, GroupDisplayName(definition)});
}

bool ShortcutsAnnounced(const SetupDefinition& definition) {
    return definition.LinkCount > 0 && definition.StartMenu;
}

}  // namespace

std::string ComposeFinalMessage(const SetupDefinition& definition, const TRunState& state,
                                bool finishProgramRuns) {
    const std::vector<std::string> product{definition.ProductNounGen, definition.ProductName};
    if (Problems(state).empty()) {
        std::string message = FormatText(definition.FmtInstalledOk, product);
        if (ShortcutsAnnounced(definition)) message += "\r\n" + ShortcutsPlaced(definition);
        if (finishProgramRuns) message += definition.FinishNote;
        return message;
    }
    std::string message = FormatText(definition.FmtInstalled, product) + "\r\n";
    if (state.GroupError.empty()) {
        if (ShortcutsAnnounced(definition)) message += ShortcutsPlaced(definition) + "\r\n";
        message += state.NotUpdatedFiles + state.NotCreatedFiles + state.LinksNotCreated;
    } else {
        message += state.NotUpdatedFiles + state.NotCreatedFiles + state.GroupError;
    }
    message += FormatText(definition.FmtProblems, {definition.ProductNoun, definition.ProductName,
                                                   definition.ProductNounGen, definition.ProductName});
    return message;
}

}  // namespace qz
