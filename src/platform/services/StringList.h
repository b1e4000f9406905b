// TStringList: a list of 8-bit text lines that loads from and saves to a file.
// A CR, an LF or a CR LF ends a line when loading; every line is written with
// CR LF. Files that cannot be read or written raise EFOpenError/EFCreateError.
#pragma once
#include <string>
#include <vector>

namespace qz {

class TStringList {
public:
    int Count() const { return static_cast<int>(lines_.size()); }
    // Raises EListError for an index out of range.
    const std::string& operator[](int index) const;
    void Set(int index, std::string line);
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    void Clear() { lines_.clear(); }
    // Index of the first line equal to text without regard to case, or -1.
    int IndexOf(const std::string& text) const;

    // The lines of text (replacing the list) and the text of the lines.
    void SetText(const std::string& text);
    std::string Text() const;

    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

}  // namespace qz
