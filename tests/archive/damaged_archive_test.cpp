// Damaged input never crashes or hangs the reader: every truncation of a small
// archive and a table of falsified fields each end in a directory or in one of
// the reader's exceptions, also when the members are then extracted. The
// archives are read from memory.
#include <gtest/gtest.h>

#include <functional>

#include "ArchiveTestSupport.h"
#include "ReadWholeArchive.h"
#include "archive/UnZipper.h"

namespace qz {
namespace {

using test::Bytes;
using test::Entry;
using test::ZipEntry;
using test::ZipWriter;

// Returns the writer along with the bytes because its recorded offsets tell the tests where to
// falsify a field. The members differ on purpose: one with a comment, one with a data descriptor,
// a directory and a plain file, so that damage and truncation meet different record layouts.
ZipWriter SmallArchive(Bytes& bytes) {
    ZipWriter w;
    ZipEntry first = Entry("docs/a.txt", test::ToBytes("alpha alpha alpha"));
    first.comment = "first";
    ZipEntry streamed = Entry("dd.bin", Bytes(40, 9));
    // Bit 3 of the flags marks a member whose sizes follow its data in a descriptor.
    streamed.flags = 0x0008;
    w.Add(first);
    w.Add(streamed);
    w.Add(Entry("docs/"));
    w.Add(Entry("z.txt", test::ToBytes("zz")));
    w.comment = "archive comment";
    bytes = w.Build();
    return w;
}

// Reads the directory of the archive, touches every accessor and tests every
// member. Fails the test for anything but a directory or one of the reader's
// exceptions.
void ReadAndTest(const Bytes& archive, TIncompleteZipMode mode) {
    // Returning normally counts as success as well, since some damage still leaves a readable
    // directory. The handler for Exception comes first, so the reader's own errors do not reach
    // the one for foreign exceptions.
    try {
        test::ReadWholeArchive(archive, mode);
    } catch (const Exception&) {
        // A reader's exception is a fine end for damaged input.
    } catch (const std::exception& e) {
        // Not a fatal failure, so the loops go on to the next length or damage, and the caller's
        // SCOPED_TRACE says which one failed.
        ADD_FAILURE() << "foreign exception: " << e.what();
    }
}

TEST(DamagedArchives, EveryTruncationEndsInADirectoryOrAnError) {
    Bytes bytes;
    SmallArchive(bytes);
    // Both ends are included: length 0 is an empty archive and the last round reads the undamaged
    // one.
    for (size_t length = 0; length <= bytes.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        // Both modes are run because they may treat a missing end record differently: as a sign of
        // further volumes, or as damage.
        ReadAndTest(cut, TIncompleteZipMode::izAssumeMulti);
        ReadAndTest(cut, TIncompleteZipMode::izAssumeBad);
    }
}

TEST(DamagedArchives, FalsifiedFieldsEndInADirectoryOrAnError) {
    Bytes original;
    const ZipWriter w = SmallArchive(original);
    // Offsets into the undamaged archive. They hold for each copy too, because the damages
    // overwrite bytes in place and do not insert or remove any.
    const size_t end = w.endRecordOffset;
    const size_t central = w.centralOffsets[0];
    const size_t central2 = w.centralOffsets[1];
    const size_t local = w.localOffsets[0];
    struct Damage {
        const char* what;
        // A std::function and not a plain function pointer, since the lambdas capture the offsets
        // above. They do so by reference, so those variables must outlive the table.
        std::function<void(Bytes&)> apply;
    };
    const Damage damages[] = {
        {"directory offset past the end", [&](Bytes& b) { test::PutLE32(b, end + 16, 0x7FFFFFF0); }},
        {"directory offset negative", [&](Bytes& b) { test::PutLE32(b, end + 16, 0xFFFFFFF0); }},
        {"directory offset into a member", [&](Bytes& b) { test::PutLE32(b, end + 16, 31); }},
        {"entry count 65535", [&](Bytes& b) { test::PutLE16(b, end + 10, 0xFFFF); }},
        {"entry count 0", [&](Bytes& b) { test::PutLE16(b, end + 10, 0); }},
        {"comment length past the end", [&](Bytes& b) { test::PutLE16(b, end + 20, 0xFFFF); }},
        {"claims to be volume 3 of a set", [&](Bytes& b) { test::PutLE16(b, end + 4, 2); }},
        {"directory on another volume", [&](Bytes& b) {
             // Volumes count from 0 here, so this is the second volume of a set whose directory
             // claims to lie on volume 7, after the last one.
             test::PutLE16(b, end + 4, 1);
             test::PutLE16(b, end + 6, 7);
         }},
        {"central name length 65535", [&](Bytes& b) { test::PutLE16(b, central + 28, 0xFFFF); }},
        {"central extra length 65535", [&](Bytes& b) { test::PutLE16(b, central + 30, 0xFFFF); }},
        {"central comment length 65535", [&](Bytes& b) { test::PutLE16(b, central + 32, 0xFFFF); }},
        {"central name length 0", [&](Bytes& b) { test::PutLE16(b, central + 28, 0); }},
        {"member on volume 9", [&](Bytes& b) { test::PutLE16(b, central + 34, 9); }},
        {"local header offset past the end", [&](Bytes& b) { test::PutLE32(b, central + 42, 0x7FFFFFFF); }},
        {"local header offset negative", [&](Bytes& b) { test::PutLE32(b, central + 42, 0x80000000u); }},
        {"duplicate local header offset", [&](Bytes& b) { test::PutLE32(b, central2 + 42, 0); }},
        {"compressed size huge", [&](Bytes& b) { test::PutLE32(b, central + 20, 0x7FFFFFFF); }},
        {"compressed size negative", [&](Bytes& b) { test::PutLE32(b, central + 20, 0xFFFFFFFF); }},
        {"uncompressed size negative", [&](Bytes& b) { test::PutLE32(b, central + 24, 0xFFFFFFFF); }},
        {"deflate method over stored data", [&](Bytes& b) { test::PutLE16(b, central + 10, 8); }},
        {"legacy methods over stored data", [&](Bytes& b) {
             // Gives the first two members methods 1 (shrunk) and 6 (imploded), so two of the old
             // decoders run over bytes that were not packed for them.
             test::PutLE16(b, central + 10, 1);
             test::PutLE16(b, central2 + 10, 6);
         }},
        {"encrypted flag on plain data", [&](Bytes& b) { test::PutLE16(b, central + 8, 1); }},
        {"local name length 65535", [&](Bytes& b) { test::PutLE16(b, local + 26, 0xFFFF); }},
        {"local extra length 65535", [&](Bytes& b) { test::PutLE16(b, local + 28, 0xFFFF); }},
        {"local signature gone", [&](Bytes& b) { b[local] = 'X'; }},
        {"central signature gone", [&](Bytes& b) { b[central2] = 'X'; }},
        {"scan: local compressed size lands back on the header", [&](Bytes& b) {
             // Offset 1 lies inside the first local header, where no central record can start.
             // With the directory unusable, the sizes in the local headers come to matter.
             test::PutLE32(b, end + 16, 1);
             // The first header takes 30 bytes and its name "docs/a.txt" 10, so the data begins at
             // 40. A size of -40 leads back to 40 - 40 = 0, the same header, and a scan that
             // trusted it would find this member again without end.
             test::PutLE32(b, local + 18, static_cast<uint32_t>(-40));
         }},
        {"scan: local compressed size negative", [&](Bytes& b) {
             test::PutLE32(b, end + 16, 1);
             // The lowest signed 32-bit value: added to the data's start it stays negative, and
             // its negation does not fit in 32 bits.
             test::PutLE32(b, local + 18, 0x80000000u);
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // A fresh copy for each case, so that damages do not add up and a failure belongs to the
        // one named in the trace.
        Bytes bytes = original;
        d.apply(bytes);
        ReadAndTest(bytes, TIncompleteZipMode::izAssumeMulti);
        ReadAndTest(bytes, TIncompleteZipMode::izAssumeBad);
    }
}

// This case uses a real file, unlike the others, because the name of the missing volume is derived
// from the archive's own: part.zip leads to part.001.
TEST(DamagedArchives, AnArchiveThatClaimsMoreVolumesEndsWithTheMissingVolume) {
    test::TempDir dir;
    Bytes bytes;
    const ZipWriter w = SmallArchive(bytes);
    // Number 1 makes this file the second volume, and the 0 in the next field puts the directory
    // on the first, which does not exist. The reader has to ask for that volume before it can list
    // any member.
    test::PutLE16(bytes, w.endRecordOffset + 4, 1);
    test::PutLE16(bytes, w.endRecordOffset + 6, 0);
    test::WriteFile(dir / "part.zip", bytes);
    TUnZipper zip;
    zip.SetZipName(dir / "part.zip");
    try {
        zip.OpenArchive();
        FAIL();
    } catch (const EIncompleteZip& e) {
        EXPECT_NE(e.Message().find("part.001\" does not exist"), std::string::npos) << e.Message();
    }
}

}  // namespace
}  // namespace qz
