// TChangeJournal: the record of what one installation run changes on the
// machine, kept so that the machine ends either as it was before the run or
// fully installed, whatever happens to the run.
//
// Before each change the journal appends one record to its file in the
// destination's UNINST directory and has it reach the disk; only then is the
// change made. Placed files go in groups: their records are announced, reach
// the disk together, and then their changes are made, so that a record may
// stand for a change that was never made (the rollback passes over it). A file that is replaced or removed is first renamed aside, on
// its own volume and in its own directory, under a name no other file has;
// the rename never copies, so a file in use fails it. At the successful end
// Commit marks the journal committed, removes the set-aside copies and the
// scratch trees, and deletes the journal. Rollback (an abort, or the recovery
// of a run that never reached its end) undoes the records in reverse order.
//
// The journal file is text, one record a line ending with CR LF; fields are
// separated by TAB and a backslash escapes TAB, CR, LF and itself. Every
// record ends with the field "$": a line torn by a crash lacks it and is
// ignored, as its change was never made. The records:
//   QZCHANGES 1  <destination>              the header
//   U  <dir>                   the UNINST directory was created for the journal
//   D  <dir>                   a directory is about to be created
//   T  <dir>                   a scratch tree (the staging area) is about to be created
//   N  <file>                  a file is about to be created where there was none
//   A  <file> <aside> <attrs>  a file is about to be renamed aside (attributes in hex)
//   M  <from> <to>             a set-aside copy is about to be moved on (kept for the uninstaller)
//   K  <root> <key>            a registry key is about to be created (with what it holds:
//                              the values set below it later have no records of their own)
//   V  <root> <key> <name> <kind> <old>  a registry value is about to be set; kind
//                              "-" (absent), "S" (text) or "D" (DWORD, decimal)
//   C                          the run is committed
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/services/DiskAppendFile.h"
#include "platform/services/Exceptions.h"
#include "platform/services/Registry.h"

namespace qz {

// Raised when a record cannot be written: the change it announces is not
// made, and the run ends through the data-copy error and the rollback.
QZ_DECLARE_EXCEPTION(EChangeJournal, Exception);

// The exit status of a test build stopped at a crash point.
inline constexpr int kCrashExitCode = 86;

// The journal file of a destination.
std::string ChangeJournalPath(const std::string& installDir);

// What undoing or finishing a journal left as it was: one line a thing.
struct TJournalReplay {
    bool committed = false;
    std::vector<std::string> left;
};

// A registry value for TChangeJournal::WriteValues: a DWORD when number is
// set, else the text.
struct TRegistryValue {
    std::string name;
    std::string text;
    std::optional<uint32_t> number;
};

class TChangeJournal {
public:
    TChangeJournal() = default;
    TChangeJournal(const TChangeJournal&) = delete;
    TChangeJournal& operator=(const TChangeJournal&) = delete;

    // Starts the journal of a run into installDir: creates UNINST when it is
    // missing and writes the header. False when the journal cannot be written.
    bool Begin(const std::string& installDir);
    bool Active() const { return !path_.empty(); }

    // The missing directories of dir, from the outermost, each recorded and
    // created; true when dir exists afterwards.
    bool CreateDirectories(const std::string& dir);
    // A staging directory that a rollback or the commit removes with all in it.
    bool CreateScratchTree(const std::string& dir);
    // Makes room for a new file at path: an existing one is set aside (false
    // when that rename fails, as for a file in use), a missing one recorded.
    bool MakeRoomFor(const std::string& path);
    // Sets the file aside; its set-aside name, empty when the rename failed.
    std::string SetAside(const std::string& path);
    // Records announced for a group of changes, none of which is made before
    // WriteAnnounced has had them reach the disk; a record written alone
    // (by every other call here) takes the announced ones with it.
    void AnnounceDirectory(const std::string& dir);
    void AnnounceNewFile(const std::string& path);
    // The set-aside name chosen for the file at path, which has the given
    // attributes; the record of the rename is announced.
    std::string AnnounceAside(const std::string& path, uint32_t attributes);
    // Writes the announced records and has them reach the disk; raises
    // EChangeJournal when that fails (the records are dropped).
    void WriteAnnounced();
    // In the test builds a crash point: after each change of a group is made.
    void ChangeMade();
    // Moves a set-aside copy on (into the uninstaller's backup); false on failure.
    bool MoveAsideCopy(const std::string& from, const std::string& to);
    // Registry writes with the earlier state recorded; raise as the registry calls do.
    void WriteString(RegistryRoot root, const std::string& key, const std::string& name, const std::string& value);
    void WriteDword(RegistryRoot root, const std::string& key, const std::string& name, uint32_t value);
    // Several values of one key, their earlier states recorded in one write
    // to the disk before any is set.
    void WriteValues(RegistryRoot root, const std::string& key, const std::vector<TRegistryValue>& values);

    // The successful end; what could not be cleaned away.
    TJournalReplay Commit();
    // Undoes the run; what could not be put back.
    TJournalReplay Rollback();

private:
    void Append(const std::vector<std::string>& fields);
    void Announce(const std::vector<std::string>& fields);
    void AnnounceKey(RegistryRoot root, const std::string& key);
    void AnnounceValue(RegistryRoot root, const std::string& key, const std::string& name);
    bool InCreatedKey(RegistryRoot root, const std::string& key) const;

    std::string path_;
    // The journal file, open from Begin to the commit or the rollback.
    TDiskAppendFile file_;
    // Announced records not yet written.
    std::string announced_;
    int asideCount_ = 0;
    // The keys recorded as created by the run (root, backslash, key in upper
    // case): a rollback deletes them with everything below.
    std::unordered_set<std::string> createdKeys_;
};

// Finishes or undoes the journal left in installDir by a run that did not
// reach its end: committed journals are completed, others rolled back.
// found is false when there is no journal.
struct TRecovery {
    bool found = false;
    TJournalReplay replay;
};
TRecovery RecoverInterruptedRun(const std::string& installDir);

}  // namespace qz
