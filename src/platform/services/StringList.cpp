#include "platform/services/StringList.h"

#include "platform/services/CodePage.h"
#include "platform/services/Exceptions.h"
#include "platform/services/FileStream.h"

namespace qz {

const std::string& TStringList::operator[](int index) const {
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return lines_[static_cast<size_t>(index)];
}

void TStringList::Set(int index, std::string line) {
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    lines_[static_cast<size_t>(index)] = std::move(line);
}

int TStringList::IndexOf(const std::string& text) const {
    for (int i = 0; i < Count(); ++i) {
        if (SameTextIgnoreCase(lines_[static_cast<size_t>(i)], text)) return i;
    }
    return -1;
}

void TStringList::SetText(const std::string& text) {
    lines_.clear();
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines_.push_back(text.substr(start));
            break;
        }
        lines_.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}

std::string TStringList::Text() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\r\n";
    return text;
}

void TStringList::LoadFromFile(const std::string& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    std::string text(static_cast<size_t>(stream.Size()), '\0');
    if (stream.Read(text.data(), static_cast<int32_t>(text.size())) != static_cast<int32_t>(text.size())) {
        throw EStreamError("Cannot read file \"" + fileName + "\".");
    }
    SetText(text);
}

void TStringList::SaveToFile(const std::string& fileName) const {
    TFileStream stream(fileName, fmCreate);
    const std::string text = Text();
    if (stream.Write(text.data(), static_cast<int32_t>(text.size())) != static_cast<int32_t>(text.size())) {
        throw EStreamError("Cannot write file \"" + fileName + "\".");
    }
}

}  // namespace qz
