// The one message that reports the outcome of a finished installation run:
// success, or the files and shortcuts that failed with the problems paragraph.
#pragma once
#include <string>

namespace qz {

struct SetupDefinition;
struct TRunState;

// A failure list turned into its paragraph: fmt + "\r\n" formatted with the
// list without its trailing comma and blank; empty for an empty list.
std::string FailureParagraph(const std::string& fmt, const std::string& list);

// Turns the three failure lists of the run into their paragraphs, in place,
// once the finishing sequence has written the uninstall log.
void MakeFailureParagraphs(const SetupDefinition& definition, TRunState& state);

// The concatenation of the four failure paragraphs; empty when nothing failed.
std::string Problems(const TRunState& state);

// The final message that ends the finishing sequence, from the paragraphs of
// MakeFailureParagraphs. finishProgramRuns: the finishing program is set,
// present and enabled, so the success message announces it.
std::string ComposeFinalMessage(const SetupDefinition& definition, const TRunState& state,
                                bool finishProgramRuns);

// The program group's name as the messages show it: without its leading
// backslash, at most 100 characters.
std::string GroupDisplayName(const SetupDefinition& definition);

}  // namespace qz
