// The destination checks before a run, on real folders, without any window:
// each refusal in its order with its text, the old-components question and
// its answer, and the destination made the definition's InstallDir.
#include "install/DestinationChecks.h"

#include <gtest/gtest.h>

#include "InstallScratch.h"
#include "setup/TextFormat.h"
#include "install/RunState.h"
#include "install/PlaceFile.h"

namespace qz {
namespace {

using test::DosDate;
using test::InstallScratch;
using Lines = std::vector<std::string>;

// Writes down every refusal and question; answers the question as told.
class RecordingDestinationClient : public TDestinationClient {
public:
    explicit RecordingDestinationClient(bool acceptOldComponents = true) : accept_(acceptOldComponents) {}
    void ShowRefusalWarning(const std::string& text) override { lines.push_back("warning: " + text); }
    void ShowRefusalError(const std::string& text) override { lines.push_back("error: " + text); }
    bool ConfirmOldComponents(const std::string& text) override {
        lines.push_back("question: " + text);
        return accept_;
    }
    void ShowRecovery(const std::string& text, bool complete) override {
        lines.push_back(std::string(complete ? "recovered: " : "recovered in part: ") + text);
    }
    Lines lines;

private:
    bool accept_;
};

class DestinationChecks : public testing::Test {
protected:
    DestinationChecks() { m.d.RequiredFileCount = 0; }
    InstallScratch m;
    RecordingDestinationClient client;
};

TEST_F(DestinationChecks, AMissingDestinationIsCreatedAndAcceptedWithoutAWord) {
    const std::string dir = m.folder.Path("new\\QZ4");
    EXPECT_TRUE(AcceptDestination(m.d, dir + "\\", client));
    EXPECT_EQ(m.d.InstallDir, dir);  // without its trailing backslash
    EXPECT_TRUE(DirectoryIsThere(dir));
    EXPECT_FALSE(FileIsThere(dir + "\\$$tfile$.tmp"));
    EXPECT_TRUE(client.lines.empty());
}

TEST_F(DestinationChecks, AnOldVersionRefusesBeforeAnythingElse) {
    m.d.OldVersionDir = m.folder.Path("setup");
    m.d.OldVersionMessage = "remove the old version first";
    const std::string before = m.d.InstallDir;
    EXPECT_FALSE(AcceptDestination(m.d, m.folder.Path("elsewhere"), client));
    EXPECT_EQ(client.lines, Lines{"warning: remove the old version first"});
    EXPECT_EQ(m.d.InstallDir, before);
    EXPECT_FALSE(DirectoryIsThere(m.folder.Path("elsewhere")));
}

TEST_F(DestinationChecks, AMissingBaseProductNamesTheDestinationAndCreatesNothing) {
    m.d.RequiredFileCount = 1;  // results.dat
    m.d.BaseMissingMessage = "no base product in %InstallDir%";
    const std::string dir = m.folder.Path("Other");
    EXPECT_FALSE(AcceptDestination(m.d, dir, client));
    EXPECT_EQ(client.lines, Lines{"error: no base product in " + dir});
    EXPECT_FALSE(DirectoryIsThere(dir));
    InstallScratch::Make(dir + "\\results.dat", "base");
    client.lines.clear();
    EXPECT_TRUE(AcceptDestination(m.d, dir, client));
    EXPECT_TRUE(client.lines.empty());
}

TEST_F(DestinationChecks, ADestinationThatCannotBeCreatedIsRefused) {
    InstallScratch::Make(m.folder.Path("file"), "a file, not a directory");
    const std::string dir = m.folder.Path("file\\sub");
    EXPECT_FALSE(AcceptDestination(m.d, dir, client));
    EXPECT_EQ(client.lines, Lines{"error: Could not create the \"" + dir + "\" directory. Choose other directory."});
}

struct OldComponentsCase {
    int year;               // of the system's qz4.dll; 0: none there
    bool accept;            // the user's answer, when asked
    bool asked;
    bool accepted;
};

class OldComponents : public testing::TestWithParam<OldComponentsCase> {};

TEST_P(OldComponents, AskedOnlyForALibraryFrom2005OrEarlier) {
    const OldComponentsCase& c = GetParam();
    InstallScratch m;
    m.d.RequiredFileCount = 0;
    if (c.year != 0) InstallScratch::Make(m.System("qz4.dll"), "library", DosDate(c.year, 12, 31));
    RecordingDestinationClient client(c.accept);
    EXPECT_EQ(AcceptDestination(m.d, m.d.InstallDir, client), c.accepted);
    EXPECT_EQ(client.lines, c.asked ? Lines{"question: " + m.d.MsgOldComponents} : Lines{});
    EXPECT_EQ(m.Read(m.System("qz4.dll")), c.year != 0 ? "library" : "<none>");  // never touched here
}

INSTANTIATE_TEST_SUITE_P(Cases, OldComponents,
                         testing::Values(OldComponentsCase{0, false, false, true},
                                         OldComponentsCase{2006, false, false, true},
                                         OldComponentsCase{2005, false, true, false},
                                         OldComponentsCase{2005, true, true, true},
                                         OldComponentsCase{1999, true, true, true}));

// An interrupted run into the destination is rolled back before any check,
// with its one message; the checks then go on as always.
TEST(DestinationRecovery, AnInterruptedRunIsRolledBackFirstWithOneMessage) {
    for (const char* language : {"en", "ru"}) {
        InstallScratch m(language);
        m.d.RequiredFileCount = 0;
        m.Make(m.Install("base.dll"), "base product");
        TRunState run;
        ASSERT_TRUE(m.Changes().Begin(m.d.InstallDir));
        m.Make(m.Staged("base.dll"), "add-on");
        PlaceFile(m.Placement(run), "base.dll");
        m.KillRun();  // the run ends here, its journal left behind
        m.d.OldVersionDir = m.d.InstallDir;  // a check that refuses: it comes after the recovery
        RecordingDestinationClient client;
        EXPECT_FALSE(AcceptDestination(m.d, m.d.InstallDir, client));
        ASSERT_EQ(client.lines.size(), 2u);
        const std::string expected =
            std::string(language) == "en"
                ? "recovered: The previous installation into " + m.d.InstallDir +
                      " was interrupted; the files it changed have been restored."
                : "recovered: " + FormatText(m.d.FmtRecovered, {m.d.InstallDir});
        EXPECT_EQ(client.lines[0], expected);
        EXPECT_EQ(m.Read(m.Install("base.dll")), "base product");
        client.lines.clear();
        AcceptDestination(m.d, m.d.InstallDir, client);
        EXPECT_EQ(client.lines.size(), 1u);  // recovered once only
    }
}

}  // namespace
}  // namespace qz
