// TIniFile::ReadString natively: the file is parsed on every read, as
// GetPrivateProfileStringA reads the file as it is on disk.
#include "platform/services/CodePage.h"
#include "platform/services/Exceptions.h"
#include "platform/services/IniFile.h"
#include "platform/services/StringList.h"

namespace qz {
namespace {

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string TrimRight(const std::string& text) {
    const size_t last = text.find_last_not_of(" \t");
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// A value in matching single or double quotes loses them.
std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// True for a section line "[name]", whose name is then stored.
bool SectionName(const std::string& line, std::string& name) {
    if (line.empty() || line[0] != '[') return false;
    const size_t close = line.find(']');
    name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return true;
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    TStringList lines;
    try {
        lines.LoadFromFile(fileName_);
    } catch (const Exception&) {
        return TrimRight(defaultValue).substr(0, kMaxValueLength);
    }
    bool inSection = false;
    for (const std::string& raw : lines.Lines()) {
        const std::string line = Trim(raw);
        std::string name;
        if (SectionName(line, name)) {
            inSection = SameTextIgnoreCase(name, section);
            continue;
        }
        if (!inSection || line.empty()) continue;
        const size_t equals = line.find('=');
        if (!SameTextIgnoreCase(TrimRight(line.substr(0, equals)), key)) continue;
        const std::string value = equals == std::string::npos ? std::string() : Trim(line.substr(equals + 1));
        return Unquote(value).substr(0, kMaxValueLength);
    }
    return TrimRight(defaultValue).substr(0, kMaxValueLength);
}

}  // namespace qz
