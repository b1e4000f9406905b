// The native registry: a REGEDIT4 text file (ANSI, CR LF) holding keys with
// their values, as `wine regedit` imports it. Values of other types than text
// are kept as they are written but read as missing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz::native {

class RegistryFile {
public:
    // Reads the file at hostPath; a missing file is an empty registry. False
    // when the file exists but cannot be read or is not a REGEDIT4 file.
    bool Load(const std::string& hostPath);
    // Writes the file, replacing the old one only once the new one is complete;
    // a registry without keys is no file. False with errno set on failure.
    bool Save(const std::string& hostPath) const;
    // Removes what a save cut off before its rename left beside the file (a
    // process killed in between); the file itself is then still the one
    // before that save.
    static void DiscardUnfinishedSave(const std::string& hostPath);

    // key is a full path beginning with the root's name, e.g.
    // "HKEY_CLASSES_ROOT\.txt". A key exists when it or a key below it is present.
    bool KeyExists(const std::string& key) const;
    std::optional<std::string> ReadString(const std::string& key, const std::string& name) const;
    void WriteString(const std::string& key, const std::string& name, const std::string& value);
    std::optional<uint32_t> ReadDword(const std::string& key, const std::string& name) const;
    void WriteDword(const std::string& key, const std::string& name, uint32_t value);
    // The key with every key below it.
    void DeleteKey(const std::string& key);
    void DeleteValue(const std::string& key, const std::string& name);

    // The file's text.
    std::string Text() const;

private:
    struct Value {
        std::string name;  // empty for the default value
        std::string data;  // as written after "=", e.g. "\"text\"" or "dword:00000001"
    };
    struct Key {
        std::string path;
        std::vector<Value> values;
    };
    Key* FindKey(const std::string& path);
    const Key* FindKey(const std::string& path) const;
    bool ParseValueLine(const std::string& line, Key& key);
    void WriteData(const std::string& key, const std::string& name, const std::string& data);

    std::vector<Key> keys_;
};

}  // namespace qz::native
