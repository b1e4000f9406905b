/*
 * Keeps a registry in memory as a list of keys with their values, and converts it from and to
 * REGEDIT4 text. Load fills the list, the read and write methods work on that list alone, and Save
 * puts the result of Text on disk, so a change lasts only if Save follows. Data stays in the
 * spelling of the file and is decoded when it is read, which lets kinds of data that have no
 * reader here pass through a load and a save. Key and value names are matched without regard to
 * case.
 */
#include "platform/services/native/RegistryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <fstream>
#include <sstream>

#include "platform/services/CodePage.h"
#include "platform/services/StringList.h"

namespace qz::native {
namespace {

// Puts a backslash before each backslash and quote, so C:\a becomes "C:\\a" with its quotes;
// Unquote undoes this.
std::string Quote(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Reads a quoted text starting at text[pos] (at the opening quote); pos ends
// after the closing quote. False when it is not a complete quoted text.
bool Unquote(const std::string& text, size_t& pos, std::string& result) {
    if (pos >= text.size() || text[pos] != '"') return false;
    result.clear();
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] == '"') {
            ++pos;
            return true;
        }
        // A backslash makes the next character literal, so an escaped quote does not end the text.
        if (text[pos] == '\\' && pos + 1 < text.size()) ++pos;
        result += text[pos];
    }
    return false;
}

// The backslash right after the key's length keeps HKEY_LOCAL_MACHINE\Software from counting as
// below HKEY_LOCAL_MACHINE\Soft. A key is not below itself.
bool IsBelow(const std::string& path, const std::string& key) {
    return path.size() > key.size() && path[key.size()] == '\\' && SameTextIgnoreCase(path.substr(0, key.size()), key);
}

// The file a save writes before renaming it over the registry.
std::string SavePath(const std::string& hostPath) { return hostPath + ".new"; }

}  // namespace

bool RegistryFile::Load(const std::string& hostPath) {
    keys_.clear();
    std::ifstream file(hostPath, std::ios::binary);
    // A registry file that does not exist yet counts as an empty registry, not as a failure.
    if (!file) return true;
    std::stringstream content;
    content << file.rdbuf();
    if (file.bad()) return false;
    TStringList lines;
    lines.SetText(content.str());
    if (lines.Count() == 0) return true;
    if (lines[0] != "REGEDIT4") return false;
    // Points into keys_, whose growth can move the keys; it is therefore set anew after each
    // push_back.
    Key* current = nullptr;
    std::string pending;
    for (int i = 1; i < lines.Count(); ++i) {
        std::string line = pending + lines[i];
        pending.clear();
        if (!line.empty() && line.back() == '\\' && line.find('=') != std::string::npos && line.front() != '[') {
            pending = line.substr(0, line.size() - 1);  // continued on the next line
            continue;
        }
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // The last "]" ends the path, so a key name may hold one itself: [a]b] gives a]b.
            const std::string path = line.substr(1, line.rfind(']') - 1);
            // A "[-key]" section deletes; such keys are not part of this registry.
            current = path.empty() || path[0] == '-' ? nullptr : FindKey(path);
            // A section that appears twice is merged into the key already present.
            if (current == nullptr && !path.empty() && path[0] != '-') {
                keys_.push_back({path, {}});
                current = &keys_.back();
            }
            continue;
        }
        // Value lines before the first section or under a deleting section have no key and are
        // skipped.
        if (current != nullptr) ParseValueLine(line, *current);
    }
    return true;
}

// Expects a line that is not empty, which Load ensures. "@" leaves the name empty, the mark of a
// key's default value. A name given twice keeps its first place and takes the later data.
bool RegistryFile::ParseValueLine(const std::string& line, Key& key) {
    std::string name;
    size_t pos = 0;
    if (line[0] == '@') {
        pos = 1;
    } else if (!Unquote(line, pos, name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != '=') return false;
    const std::string data = line.substr(pos + 1);
    for (Value& value : key.values) {
        if (SameTextIgnoreCase(value.name, name)) {
            value.data = data;
            return true;
        }
    }
    key.values.push_back({name, data});
    return true;
}

// The output depends only on the keys, the values and their order, so comparing two results shows
// whether a change had any effect.
std::string RegistryFile::Text() const {
    std::string text = "REGEDIT4\r\n";
    for (const Key& key : keys_) {
        text += "\r\n[" + key.path + "]\r\n";
        for (const Value& value : key.values) {
            text += (value.name.empty() ? std::string("@") : Quote(value.name)) + "=" + value.data + "\r\n";
        }
    }
    return text;
}

bool RegistryFile::Save(const std::string& hostPath) const {
    // An empty registry is stored as no file at all, which Load reads back as empty. A file
    // already absent is a success too.
    if (keys_.empty()) return std::remove(hostPath.c_str()) == 0 || errno == ENOENT;
    const std::string temporary = SavePath(hostPath);
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << Text();
        // Flushing before the check brings out write errors that would otherwise show only when
        // the stream closes.
        file.flush();
        if (!file) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The stream is closed by the end of its block before the rename, which replaces the old file
    // in one step: a reader finds the old text or the new, not half of one.
    return std::rename(temporary.c_str(), hostPath.c_str()) == 0;
}

void RegistryFile::DiscardUnfinishedSave(const std::string& hostPath) {
    std::remove(SavePath(hostPath).c_str());
}

// The pointer holds only until keys are added to or removed from keys_.
RegistryFile::Key* RegistryFile::FindKey(const std::string& path) {
    for (Key& key : keys_) {
        if (SameTextIgnoreCase(key.path, path)) return &key;
    }
    return nullptr;
}

const RegistryFile::Key* RegistryFile::FindKey(const std::string& path) const {
    return const_cast<RegistryFile*>(this)->FindKey(path);
}

// A key also exists through its subkeys: a file with only [A\B] has the key A as well.
bool RegistryFile::KeyExists(const std::string& key) const {
    for (const Key& present : keys_) {
        if (SameTextIgnoreCase(present.path, key) || IsBelow(present.path, key)) return true;
    }
    return false;
}

std::optional<std::string> RegistryFile::ReadString(const std::string& key, const std::string& name) const {
    const Key* found = FindKey(key);
    if (found == nullptr) return std::nullopt;
    for (const Value& value : found->values) {
        if (!SameTextIgnoreCase(value.name, name)) continue;
        std::string text;
        size_t pos = 0;
        // Data that is not one quoted text to its very end, such as a dword, reads as no string.
        if (!Unquote(value.data, pos, text) || pos != value.data.size()) return std::nullopt;
        return text;
    }
    return std::nullopt;
}

void RegistryFile::WriteString(const std::string& key, const std::string& name, const std::string& value) {
    WriteData(key, name, Quote(value));
}

std::optional<uint32_t> RegistryFile::ReadDword(const std::string& key, const std::string& name) const {
    const Key* found = FindKey(key);
    if (found == nullptr) return std::nullopt;
    constexpr std::string_view kPrefix = "dword:";
    for (const Value& value : found->values) {
        if (!SameTextIgnoreCase(value.name, name)) continue;
        // Exactly eight hex digits must follow the prefix, so the number cannot overflow 32 bits:
        // dword:0000001f gives 1 * 16 + 15 = 31.
        if (value.data.size() != kPrefix.size() + 8 || value.data.compare(0, kPrefix.size(), kPrefix) != 0)
            return std::nullopt;
        uint32_t number = 0;
        for (size_t i = kPrefix.size(); i < value.data.size(); ++i) {
            const char c = value.data[i];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return std::nullopt;
            number = number * 16 + static_cast<uint32_t>(digit);
        }
        return number;
    }
    return std::nullopt;
}

void RegistryFile::WriteDword(const std::string& key, const std::string& name, uint32_t value) {
    // The text takes 6 + 8 characters and a closing zero, 15 of the 16 bytes.
    char data[16];
    std::snprintf(data, sizeof data, "dword:%08x", value);
    WriteData(key, name, data);
}

// The subkeys go too; one left behind would make KeyExists still find the deleted key.
void RegistryFile::DeleteKey(const std::string& key) {
    std::erase_if(keys_, [&](const Key& present) {
        return SameTextIgnoreCase(present.path, key) || IsBelow(present.path, key);
    });
}

// The key stays even when its last value goes; a missing key or value changes nothing.
void RegistryFile::DeleteValue(const std::string& key, const std::string& name) {
    Key* found = FindKey(key);
    if (found == nullptr) return;
    std::erase_if(found->values, [&](const Value& value) { return SameTextIgnoreCase(value.name, name); });
}

// A missing key is added at the end without entries for its parents, which KeyExists finds through
// it. An existing value keeps its place and the spelling of its name, and its data is replaced
// whatever kind it was.
void RegistryFile::WriteData(const std::string& key, const std::string& name, const std::string& data) {
    Key* found = FindKey(key);
    if (found == nullptr) {
        keys_.push_back({key, {}});
        found = &keys_.back();
    }
    for (Value& present : found->values) {
        if (SameTextIgnoreCase(present.name, name)) {
            present.data = data;
            return;
        }
    }
    found->values.push_back({name, data});
}

}  // namespace qz::native
