#include "gui/ParagraphJoin.h"

#include "platform/services/AsciiText.h"

namespace qz {
namespace {

bool StartsParagraph(const std::string& line) {
    if (line.empty()) return true;
    const std::string trimmed = TrimSpaceAndControls(line);
    if (!trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '*')) return true;
    return UpperAscii(trimmed.substr(0, 9)) == "COPYRIGHT";
}

}  // namespace

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> JoinParagraphs(const std::vector<std::string>& lines) {
    std::vector<std::string> shown;
    std::string paragraph;
    for (const std::string& line : lines) {
        if (StartsParagraph(line)) {
            if (!paragraph.empty()) shown.push_back(paragraph);
            if (line.empty()) shown.emplace_back();
            paragraph = line;
        } else if (paragraph.empty()) {
            paragraph = line;
        } else {
            paragraph += " " + TrimSpaceAndControls(line);
        }
    }
    if (!paragraph.empty()) shown.push_back(paragraph);
    return shown;
}

}  // namespace qz
