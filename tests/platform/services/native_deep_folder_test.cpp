// Deep folders on the native backend: EnsureDirectory makes a path of many
// levels below the deepest folder that exists, finding that folder without
// regard to letter case and making the rest as written. The depths stay
// within the host's limit on a whole path (PATH_MAX), which the backend's
// calls on full host paths are bound by.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScratchFolder.h"
#include "platform/services/FileSystem.h"

namespace qz {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

// count levels of name, joined with separator.
std::string Levels(const std::string& name, int count, char separator) {
    std::string path;
    for (int i = 0; i < count; ++i) {
        if (i > 0) path += separator;
        path += name;
    }
    return path;
}

// The number of entries of a host folder.
size_t EntriesOf(const fs::path& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

// The number of entries below a host folder, at any depth.
size_t AllEntriesBelow(const fs::path& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(folder)) ++count;
    return count;
}

TEST(NativeDeepFolder, ManyLevelsAreMadeAtOnceAndHoldAFile) {
    ScratchFolder folder;
    const int depth = 1500;  // 3,000 bytes of names below the scratch folder
    const std::string deep = folder.Path(Levels("d", depth, '\\'));
    ASSERT_TRUE(EnsureDirectory(deep));
    EXPECT_TRUE(DirectoryIsThere(deep));
    EXPECT_TRUE(EnsureDirectory(deep)) << "a second time: it is there";
    const fs::path host = folder.Host() / Levels("d", depth, '/');
    EXPECT_TRUE(fs::is_directory(host));
    ASSERT_TRUE(test::WriteWholeFile(deep + "\\bottom.txt", "the bottom"));
    EXPECT_EQ(test::ReadWholeFile(deep + "\\bottom.txt"), "the bottom");
    EXPECT_TRUE(fs::is_regular_file(host / "bottom.txt"));
    // One folder per level and the file: nothing made beside the path.
    EXPECT_EQ(AllEntriesBelow(folder.Host()), static_cast<size_t>(depth) + 1);
}

TEST(NativeDeepFolder, TheExistingPartIsFoundInAnyCaseAndTheRestMadeAsWritten) {
    ScratchFolder folder;
    fs::create_directories(folder.Host() / "Top" / "Middle");
    const std::string below = Levels("New", 300, '\\');
    ASSERT_TRUE(EnsureDirectory(folder.Path("TOP\\middle\\" + below)));
    EXPECT_EQ(EntriesOf(folder.Host()), 1u) << "no second Top";
    EXPECT_EQ(EntriesOf(folder.Host() / "Top"), 1u) << "no second Middle";
    EXPECT_TRUE(fs::is_directory(folder.Host() / "Top" / "Middle" / Levels("New", 300, '/')));
    // Deeper again, in yet another case: the made part is found as well.
    ASSERT_TRUE(EnsureDirectory(folder.Path("top\\MIDDLE\\" + Levels("new", 300, '\\') + "\\" + below)));
    EXPECT_EQ(AllEntriesBelow(folder.Host()), 2u + 600u) << "Top, Middle and one New per level";
    EXPECT_TRUE(DirectoryIsThere(folder.Path("TOP\\MIDDLE\\" + Levels("NEW", 600, '\\'))));
}

TEST(NativeDeepFolder, AFileDeepDownStandsInTheWay) {
    ScratchFolder folder;
    const std::string upper = Levels("u", 200, '\\');
    ASSERT_TRUE(EnsureDirectory(folder.Path(upper)));
    ASSERT_TRUE(test::WriteWholeFile(folder.Path(upper + "\\file"), "x"));
    EXPECT_FALSE(EnsureDirectory(folder.Path(upper + "\\file\\" + Levels("v", 200, '\\'))));
    EXPECT_FALSE(EnsureDirectory(folder.Path(upper + "\\FILE\\v")));
    EXPECT_EQ(test::ReadWholeFile(folder.Path(upper + "\\file")), "x");
    EXPECT_EQ(EntriesOf(folder.Host() / Levels("u", 200, '/')), 1u);
}

TEST(NativeDeepFolder, DotsAndForwardSlashesAndATrailingSeparator) {
    ScratchFolder folder;
    // Each prefix as written is made, "p\q" too before ".." leaves it.
    ASSERT_TRUE(EnsureDirectory(folder.Path("p\\q\\..\\r\\.\\s")));
    EXPECT_TRUE(fs::is_directory(folder.Host() / "p" / "q"));
    EXPECT_TRUE(fs::is_directory(folder.Host() / "p" / "r" / "s"));
    ASSERT_TRUE(EnsureDirectory(folder.Path("m/n//o\\")));
    EXPECT_TRUE(fs::is_directory(folder.Host() / "m" / "n" / "o"));
    EXPECT_TRUE(DirectoryIsThere(folder.Path("M\\N\\O")));
}

}  // namespace
}  // namespace qz
