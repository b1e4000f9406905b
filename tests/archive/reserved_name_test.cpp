// Names Windows does not create as given are skipped as unsafe
// (srUnsafeName): device names (CON, NUL, AUX, PRN, COM1-9, LPT1-9), also
// with an extension and in any letter case, as a file or as a folder, and
// names ending in a dot or a space. Names that only look like them pass.
#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"
#include "archive/UnZipper.h"

namespace qz {
namespace {

// Extracts one member of that name; whether it was skipped as unsafe.
bool SkippedAsUnsafe(const std::string& name) {
    test::TempDir dir;
    test::ZipWriter w;
    w.Add(test::Entry(name, test::ToBytes("data")));
    test::WriteFile(dir / "r.zip", w.Build());
    TUnZipper zip;
    zip.SetZipName(dir / "r.zip");
    zip.SetDestDir(dir / "out");
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    bool unsafe = false;
    zip.OnSkippingFile = [&](TUnZipper&, TSkipReason reason, const std::string&, int) {
        unsafe = reason == TSkipReason::srUnsafeName;
    };
    const int count = zip.UnZip();
    EXPECT_EQ(count, unsafe ? 0 : 1) << name;
    return unsafe;
}

TEST(ReservedNames, DeviceNamesAndTrailingDotsOrSpacesAreSkipped) {
    for (const char* name : {"CON", "nul", "Aux.txt", "prn.tar.gz", "COM1", "com9.log", "LPT1", "lpt9.x",
                             "CON .txt", "dir/NUL", "nul/inside.txt", "trailing.", "trailing ", "dir./a.txt",
                             "dir /a.txt"}) {
        EXPECT_TRUE(SkippedAsUnsafe(name)) << name;
    }
}

TEST(ReservedNames, LookAlikesPass) {
    for (const char* name : {"CONSOLE", "nul2.txt", "COM0", "COM10", "LPT", "aux_", "x.con", "a.b.txt",
                             "dir/config.sys"}) {
        EXPECT_FALSE(SkippedAsUnsafe(name)) << name;
    }
}

}  // namespace
}  // namespace qz
