#include "gui/ParagraphJoin.h"

namespace qz {
namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool StartsParagraph(const std::string& line) {
    if (line.empty()) return true;
    const std::string trimmed = TrimBlanks(line);
    if (!trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '*')) return true;
    std::string head = trimmed.substr(0, 9);
    for (char& c : head)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return head == "COPYRIGHT";
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlankOrControl(text[first])) ++first;
    while (last > first && IsBlankOrControl(text[last - 1])) --last;
    return text.substr(first, last - first);
}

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
            paragraph += " " + TrimBlanks(line);
        }
    }
    if (!paragraph.empty()) shown.push_back(paragraph);
    return shown;
}

}  // namespace qz
