// The remembered entries of folders searched without regard to case: an entry
// that the listing saw and whose event came after it (a name made while the
// folder was listed, or one replaced by a rename) is one entry, so that its
// removal leaves no trace of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ScratchFolder.h"
#include "platform/services/native/FolderEntries.h"

namespace qz {
namespace {

void MakeHostFile(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

TEST(NativeFolderEntries, ANameReplacedByARenameAndThenRemovedIsGone) {
    test::ScratchFolder folder;
    const std::filesystem::path dir = folder.HostRoot();
    MakeHostFile(dir / "Target.txt");
    MakeHostFile(dir / "new.txt");
    bool searched = false;
    EXPECT_EQ(native::FindEntryIgnoringCase(dir.string(), "TARGET.TXT", searched), "Target.txt");
    ASSERT_TRUE(searched);
    // The rename reports the name as moved in although the folder has it already.
    std::filesystem::rename(dir / "new.txt", dir / "Target.txt");
    EXPECT_EQ(native::FindEntryIgnoringCase(dir.string(), "target.txt", searched), "Target.txt");
    std::filesystem::remove(dir / "Target.txt");
    EXPECT_EQ(native::FindEntryIgnoringCase(dir.string(), "target.txt", searched), std::nullopt);
    EXPECT_EQ(native::FindEntryIgnoringCase(dir.string(), "NEW.TXT", searched), std::nullopt);
}

}  // namespace
}  // namespace qz
