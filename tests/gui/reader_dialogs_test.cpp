// The archive reader's dialogs as the setup program installs them: the
// overwrite question, the unknown-method box and the cancelled "?" choices of
// the archive and the destination, answered from a script natively. The
// archives are built in memory and given to the reader as streams.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "archive/Crc32.h"
#include "archive/UnZipper.h"
#include "gui/ReaderDialogs.h"
#include "platform/services/MemoryStream.h"
#include "platform/ui/Script.h"

namespace qz {
namespace {

// Answers the next dialogs from lines of an answer file; checks that every
// answer was used.
class ScriptedAnswers {
public:
    explicit ScriptedAnswers(const std::string& lines) { Script::Active().LoadText(lines, "reader_dialogs_test"); }
    ~ScriptedAnswers() {
        EXPECT_EQ(Script::Active().Next(), nullptr) << "a scripted dialog did not appear";
        Script::Active().LoadText("", "none");
    }
};

struct StoredMember {
    std::string name;
    std::string data;
    uint16_t method = 0;  // the data is stored as it is whatever the method says
};

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A ZIP archive of uncompressed members: local headers with their data, the
// central directory and the end record.
std::vector<uint8_t> StoredArchive(const std::vector<StoredMember>& members) {
    std::vector<uint8_t> out, central;
    for (const StoredMember& m : members) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(m.data.data());
        const uint32_t crc = ~Crc32Update(0xFFFFFFFFu, bytes, m.data.size());
        const auto offset = static_cast<uint32_t>(out.size());
        const auto size = static_cast<uint32_t>(m.data.size());
        auto common = [&](std::vector<uint8_t>& to) {
            Put16(to, 0);                   // flags
            Put16(to, m.method);
            Put32(to, 0x3A6E63D6);          // DOS date-time
            Put32(to, crc);
            Put32(to, size);
            Put32(to, size);
            Put16(to, static_cast<uint32_t>(m.name.size()));
            Put16(to, 0);                   // extra field
        };
        Put32(out, 0x04034b50);
        Put16(out, 20);
        common(out);
        out.insert(out.end(), m.name.begin(), m.name.end());
        out.insert(out.end(), m.data.begin(), m.data.end());
        Put32(central, 0x02014b50);
        Put16(central, 20);
        Put16(central, 20);
        common(central);
        Put16(central, 0);                  // comment
        Put16(central, 0);                  // disk
        Put16(central, 0);                  // internal attributes
        Put32(central, 0x20);               // external attributes: archive
        Put32(central, offset);
        central.insert(central.end(), m.name.begin(), m.name.end());
    }
    const auto centralOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(members.size()));
    Put16(out, static_cast<uint32_t>(members.size()));
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);
    return out;
}

class ReaderDialogs : public ::testing::Test {
protected:
    test::TempDir dir;
    TUnZipper zip;
    std::vector<std::string> ended;

    void Prepare(const std::vector<StoredMember>& members) {
        InstallReaderDialogs(zip);
        zip.OnEndUnZip = [this](TUnZipper&, int, const std::string& name) { ended.push_back(name); };
        zip.OpenArchiveStream(std::make_unique<TMemoryStream>(StoredArchive(members)), "a.zip");
        zip.SetDestDir(dir.Path("out"));
        zip.SetDoAll(true);
        zip.SetRecreateDirs(true);
    }
    std::filesystem::path Out(const std::string& name) const { return dir.Host() / "out" / name; }
    std::string Content(const std::string& name) const {
        std::ifstream in(Out(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

#ifndef _WIN32  // the dialogs are answered from a script natively; on Windows they are real windows
TEST_F(ReaderDialogs, OverwritePromptAsksWithAMessageBoxOrTheHandler) {
    Prepare({{"a.txt", "new"}});
    dir.Write("out/a.txt", "old");
    {
        ScriptedAnswers answers("No\tReplace existing file a.txt?\n");
        EXPECT_EQ(zip.UnZip(), 0);
    }
    EXPECT_EQ(Content("a.txt"), "old");
    {
        ScriptedAnswers answers("Yes\tReplace existing file a.txt?\n");
        EXPECT_EQ(zip.UnZip(), 1);
    }
    EXPECT_EQ(Content("a.txt"), "new");

    int asked = 0;
    zip.OnPromptForOverwrite = [&](TUnZipper&, bool& overwrite, int index, std::string& name) {
        ++asked;
        EXPECT_FALSE(overwrite);
        EXPECT_EQ(index, 0);
        name = dir.Path("out\\renamed.txt");
        overwrite = true;
    };
    EXPECT_EQ(zip.UnZip(), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Content("renamed.txt"), "new");
}

TEST_F(ReaderDialogs, AnUnknownMethodShowsItsBoxAndIsSkippedAlsoWhenTheStoredCrcIsZero) {
    Prepare({{"m9.bin", "xyz", 9}, {"zero.bin", "", 9}});
    {
        ScriptedAnswers answers("OK\tUnknown Compression Method\nOK\tUnknown Compression Method\n");
        EXPECT_EQ(zip.UnZip(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(Out("m9.bin")));
    EXPECT_FALSE(std::filesystem::exists(Out("zero.bin")));
    EXPECT_EQ(ended.size(), 0u);
}

TEST_F(ReaderDialogs, CancelledDialogsOfZipNameAndDestDir) {
    InstallReaderDialogs(zip);
    ScriptedAnswers answers("Cancel\nCancel\n");
    try {
        zip.SetZipName("C:\\nowhere\\?");
        FAIL();
    } catch (const EUserCanceled& e) {
        EXPECT_EQ(e.Message(), "User canceled setting zip file name.");
    }
    EXPECT_EQ(zip.ZipName(), "");
    zip.SetDestDir("C:\\kept");
    try {
        zip.SetDestDir("?");
        FAIL();
    } catch (const EUserCanceled& e) {
        EXPECT_EQ(e.Message(), "User canceled Set Desination Directory");
    }
    EXPECT_EQ(zip.DestDir(), "C:\\kept");
}
#endif

}  // namespace
}  // namespace qz
