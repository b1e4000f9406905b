#include "install/ChangeJournal.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "install/FileRoutines.h"
#include "install/PlacementRules.h"
#include "platform/services/AsciiText.h"
#include "platform/services/Exceptions.h"
#include "platform/services/FileSystem.h"
#include "platform/services/StringList.h"

namespace qz {

namespace {

constexpr const char* kHeader = "QZCHANGES 1";
constexpr const char* kEnd = "$";

using TRecord = std::vector<std::string>;

std::string Escaped(const std::string& field) {
    std::string out;
    for (const char c : field) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
    return out;
}

TRecord FieldsOf(const std::string& line) {
    TRecord fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            fields.back() += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The complete records of a journal file, without their end field; a torn
// last line is left out.
std::vector<TRecord> ReadRecords(const std::string& path) {
    TStringList lines;
    lines.LoadFromFile(path);
    std::vector<TRecord> records;
    for (const std::string& line : lines.Lines()) {
        TRecord fields = FieldsOf(line);
        if (fields.size() < 2 || fields.back() != kEnd) continue;
        fields.pop_back();
        records.push_back(std::move(fields));
    }
    return records;
}

#ifdef QZ_CRASH_POINTS
// The test builds' crash points: with QZ_CRASH_AT=N in the environment, the
// program ends at once, as if killed, at the Nth point; a point lies before
// and after every write of records and after each change of a group, so that
// each change is cut off both before it is made and once it is made.
void CrashPoint() {
    static const long target = [] {
        const char* value = std::getenv("QZ_CRASH_AT");
        return value == nullptr ? 0L : std::strtol(value, nullptr, 10);
    }();
    static long reached = 0;
    if (target > 0 && ++reached == target) std::_Exit(kCrashExitCode);
}
#else
void CrashPoint() {}
#endif

const char* RootName(RegistryRoot root) { return root == RegistryRoot::ClassesRoot ? "HKCR" : "HKLM"; }
RegistryRoot RootOf(const std::string& name) {
    return name == "HKCR" ? RegistryRoot::ClassesRoot : RegistryRoot::LocalMachine;
}

std::string ParentKey(const std::string& key) {
    const size_t slash = key.find_last_of('\\');
    return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

// Removes a file that may be read-only; true when it is gone.
bool RemoveFile(const std::string& path) {
    if (!FileIsThere(path)) return true;
    ClearReadOnly(path);
    return DeleteFileAt(path);
}

// Undoing one record; false when what it changed could not be put back.
bool Undo(const TRecord& r) {
    const std::string& kind = r[0];
    if (kind == "D" && r.size() == 2) return !DirectoryIsThere(r[1]) || RemoveEmptyDirectory(r[1]);
    if (kind == "T" && r.size() == 2) {
        DeleteTree(r[1]);
        return !DirectoryIsThere(r[1]);
    }
    if (kind == "N" && r.size() == 2) return RemoveFile(r[1]);
    if (kind == "A" && r.size() == 4) {
        const std::string& file = r[1];
        const std::string& aside = r[2];
        if (!FileIsThere(aside)) return true;  // the rename never happened
        if (!RemoveFile(file) || !RenameOnSameVolume(aside, file)) return false;
        SetFileAttributesOf(file, static_cast<uint32_t>(std::strtoul(r[3].c_str(), nullptr, 16)));
        return true;
    }
    if (kind == "M" && r.size() == 3) {
        if (FileIsThere(r[1]) || !FileIsThere(r[2])) return true;
        return MoveFileTo(r[2], r[1]);
    }
    try {
        if (kind == "K" && r.size() == 3) return DeleteRegistryKey(RootOf(r[1]), r[2]);
        if (kind == "V" && r.size() == 6) {
            const RegistryRoot root = RootOf(r[1]);
            if (r[4] == "S") WriteRegistryString(root, r[2], r[3], r[5]);
            else if (r[4] == "D") WriteRegistryDword(root, r[2], r[3], static_cast<uint32_t>(std::stoul(r[5])));
            else return DeleteRegistryValue(root, r[2], r[3]);
            return true;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;  // the header and records of no effect
}

std::string Describe(const TRecord& r) {
    std::string text = r[0] == "A" ? "the earlier version of " + r[1] + " (kept as " + r[2] + ")"
                     : r[0] == "K" || r[0] == "V" ? "the registry key " + r[2]
                     : r[0] == "M" ? "the earlier version of a file, kept as " + r[2]
                                   : r[1];
    return text;
}

TJournalReplay Replay(const std::string& path, bool forceRollback) {
    const std::vector<TRecord> records = ReadRecords(path);
    TJournalReplay result;
    for (const TRecord& r : records) result.committed = result.committed || r[0] == "C";
    result.committed = result.committed && !forceRollback;
    std::string uninstallDir;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const TRecord& r = *it;
        if (r[0] == "U" && r.size() == 2) uninstallDir = r[1];
        bool done = true;
        if (!result.committed) done = Undo(r);
        else if (r[0] == "A" && r.size() == 4) done = RemoveFile(r[2]);
        else if (r[0] == "T" && r.size() == 2) done = Undo(r);
        if (!done) result.left.push_back(Describe(r));
    }
    if (!DeleteFileAt(path)) result.left.push_back(path);
    else if (!result.committed && !uninstallDir.empty()) RemoveEmptyDirectory(uninstallDir);
    return result;
}

}  // namespace

std::string ChangeJournalPath(const std::string& installDir) { return installDir + "\\UNINST\\qzsetup.jnl"; }

bool TChangeJournal::Begin(const std::string& installDir) {
    path_.clear();
    announced_.clear();
    file_.Close();
    asideCount_ = 0;
    createdKeys_.clear();
    const std::string path = ChangeJournalPath(installDir);
    const std::string uninstallDir = DirectoryPart(path);
    const bool created = !DirectoryIsThere(uninstallDir) && CreateSingleDirectory(uninstallDir);
    std::string text = Escaped(kHeader) + '\t' + Escaped(installDir) + '\t' + kEnd + "\r\n";
    if (created) text += "U\t" + Escaped(uninstallDir) + '\t' + kEnd + "\r\n";
    if (FileIsThere(path) || !file_.Open(path) || !file_.Append(text) || !file_.Flush()) {
        file_.Close();
        return false;
    }
    path_ = path;
    return true;
}

void TChangeJournal::Announce(const TRecord& fields) {
    if (!Active()) return;
    for (const std::string& field : fields) announced_ += Escaped(field) + '\t';
    announced_ += std::string(kEnd) + "\r\n";
}

void TChangeJournal::WriteAnnounced() {
    if (!Active() || announced_.empty()) return;
    const std::string text = std::move(announced_);
    announced_.clear();
    CrashPoint();
    if (!file_.Append(text) || !file_.Flush())
        throw EChangeJournal("The change journal " + path_ + " could not be written; nothing more is changed.");
    CrashPoint();
}

void TChangeJournal::ChangeMade() { CrashPoint(); }

void TChangeJournal::Append(const TRecord& fields) {
    Announce(fields);
    WriteAnnounced();
}

void TChangeJournal::AnnounceDirectory(const std::string& dir) { Announce({"D", dir}); }

void TChangeJournal::AnnounceNewFile(const std::string& path) { Announce({"N", path}); }

std::string TChangeJournal::AnnounceAside(const std::string& path, uint32_t attributes) {
    std::string aside;
    do {
        aside = path + kAsideMark + std::to_string(++asideCount_);
    } while (GetFileAttributesOf(aside) != kInvalidFileAttributes);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", attributes);
    Announce({"A", path, aside, hex});
    return aside;
}

bool TChangeJournal::CreateDirectories(const std::string& dir) {
    std::vector<std::string> missing;
    for (std::string d = dir; !d.empty() && !DirectoryIsThere(d); d = DirectoryPart(d)) missing.push_back(d);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (it->size() <= 3) return false;  // a drive's root that is not there
        Append({"D", *it});
        if (!CreateSingleDirectory(*it)) break;
    }
    return DirectoryIsThere(dir);
}

bool TChangeJournal::CreateScratchTree(const std::string& dir) {
    if (DirectoryIsThere(dir)) {
        Append({"T", dir});  // a leftover staging area goes with this run's
        return true;
    }
    if (!CreateDirectories(DirectoryPart(dir))) return false;
    Append({"T", dir});
    return CreateSingleDirectory(dir);
}

bool TChangeJournal::MakeRoomFor(const std::string& path) {
    if (FileIsThere(path)) return !SetAside(path).empty();
    Append({"N", path});
    return true;
}

std::string TChangeJournal::SetAside(const std::string& path) {
    const std::string aside = AnnounceAside(path, GetFileAttributesOf(path));
    WriteAnnounced();
    return RenameOnSameVolume(path, aside) ? aside : std::string();
}

bool TChangeJournal::MoveAsideCopy(const std::string& from, const std::string& to) {
    Append({"M", from, to});
    return MoveFileTo(from, to);
}

void TChangeJournal::AnnounceKey(RegistryRoot root, const std::string& key) {
    if (RegistryKeyExists(root, key)) return;
    std::string outermost = key;
    for (std::string k = ParentKey(key); !k.empty() && !RegistryKeyExists(root, k); k = ParentKey(k)) outermost = k;
    Announce({"K", RootName(root), outermost});
    createdKeys_.insert(std::string(RootName(root)) + '\\' + UpperAscii(outermost));
}

// A key below one the run created goes with it: its values need no record.
bool TChangeJournal::InCreatedKey(RegistryRoot root, const std::string& key) const {
    for (std::string k = UpperAscii(key); !k.empty(); k = ParentKey(k))
        if (createdKeys_.count(std::string(RootName(root)) + '\\' + k) != 0) return true;
    return false;
}

void TChangeJournal::AnnounceValue(RegistryRoot root, const std::string& key, const std::string& name) {
    if (InCreatedKey(root, key)) return;
    if (!RegistryKeyExists(root, key)) return AnnounceKey(root, key);
    if (const std::optional<std::string> text = ReadRegistryString(root, key, name))
        return Announce({"V", RootName(root), key, name, "S", *text});
    if (const std::optional<uint32_t> number = ReadRegistryDword(root, key, name))
        return Announce({"V", RootName(root), key, name, "D", std::to_string(*number)});
    Announce({"V", RootName(root), key, name, "-", ""});
}

void TChangeJournal::WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                                 const std::string& value) {
    WriteValues(root, key, {{name, value, std::nullopt}});
}

void TChangeJournal::WriteDword(RegistryRoot root, const std::string& key, const std::string& name, uint32_t value) {
    WriteValues(root, key, {{name, std::string(), value}});
}

void TChangeJournal::WriteValues(RegistryRoot root, const std::string& key, const std::vector<TRegistryValue>& values) {
    for (const TRegistryValue& value : values) AnnounceValue(root, key, value.name);
    WriteAnnounced();
    for (const TRegistryValue& value : values) {
        if (value.number) WriteRegistryDword(root, key, value.name, *value.number);
        else WriteRegistryString(root, key, value.name, value.text);
    }
}

TJournalReplay TChangeJournal::Commit() {
    if (!Active()) return {true, {}};
    Append({"C"});
    const std::string path = path_;
    path_.clear();
    file_.Close();
    return Replay(path, false);
}

TJournalReplay TChangeJournal::Rollback() {
    if (!Active()) return {};
    const std::string path = path_;
    path_.clear();
    announced_.clear();
    file_.Close();
    return Replay(path, true);
}

TRecovery RecoverInterruptedRun(const std::string& installDir) {
    const std::string path = ChangeJournalPath(installDir);
    if (!FileIsThere(path)) return {};
    TRecovery recovery;
    recovery.found = true;
    try {
        recovery.replay = Replay(path, false);
    } catch (const Exception& error) {
        recovery.replay.left.push_back(error.Message());
    }
    return recovery;
}

}  // namespace qz
