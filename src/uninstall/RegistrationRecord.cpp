#include "uninstall/RegistrationRecord.h"

#include "platform/services/AsciiText.h"
#include "platform/services/Exceptions.h"
#include "platform/services/FileSystem.h"
#include "platform/services/StringList.h"

namespace qz {

namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
        fields.push_back(line.substr(start, bar - start));
    fields.push_back(line.substr(start));
    return fields;
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/|") == std::string::npos &&
           name.find_first_not_of(". ") != std::string::npos;
}

}  // namespace

std::string RegistrationRecordPath(const std::string& installDir) { return installDir + "\\UNINST\\REGISTRY.TXT"; }

TRegistrationRecord ReadRegistrationRecord(const std::string& installDir) {
    TRegistrationRecord record;
    const std::string path = RegistrationRecordPath(installDir);
    if (!FileIsThere(path)) return record;
    TStringList lines;
    try {
        lines.LoadFromFile(path);
    } catch (const Exception&) {
        return record;
    }
    for (const std::string& line : lines.Lines()) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() == 2 && f[0] == "uninstall") record.UninstallKey = f[1];
        if (f.size() != 5 || f[0] != "assoc" || (f[2] != "0" && f[2] != "1") || (f[3] != "0" && f[3] != "1")) continue;
        TAssociationKey key{f[1], f[2] == "1", std::nullopt};
        if (f[3] == "1") key.Default = f[4];
        record.Associations.push_back(key);
    }
    return record;
}

void WriteRegistrationRecord(const std::string& installDir, const TRegistrationRecord& record) {
    TStringList lines;
    if (!record.UninstallKey.empty()) lines.Add("uninstall|" + record.UninstallKey);
    for (const TAssociationKey& key : record.Associations)
        lines.Add("assoc|" + key.Key + "|" + (key.Existed ? "1" : "0") + "|" + (key.Default ? "1|" + *key.Default : "0|"));
    lines.SaveToFile(RegistrationRecordPath(installDir));
}

std::vector<std::string> AssociationKeys(const std::string& ext) {
    return {"." + ext, ext, ext + "\\DefaultIcon", ext + "\\Shell", ext + "\\Shell\\Open", ext + "\\Shell\\Open\\command"};
}

bool IsAssociationKey(const std::string& key) {
    const std::string upper = UpperAscii(key);
    if (!key.empty() && key[0] == '.') return IsPlainName(key.substr(1));
    for (const char* suffix : {"", "\\DEFAULTICON", "\\SHELL", "\\SHELL\\OPEN", "\\SHELL\\OPEN\\COMMAND"}) {
        const std::string tail = suffix;
        if (upper.size() > tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0 &&
            IsPlainName(key.substr(0, key.size() - tail.size())))
            return true;
    }
    return false;
}

}  // namespace qz
