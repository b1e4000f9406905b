// The setup log: a UTF-8 file with a byte-order mark and one dated line per
// note, unsafe characters escaped; messages on one line; and the bounded
// retries of a file in use when no one is at the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "ScratchFolder.h"
#include "install/SetupJournal.h"
#include "install/SetupLogFile.h"
#include "install/UnattendedRetry.h"
#include "platform/services/Exceptions.h"

namespace qz {
namespace {

std::string ReadHostFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct EscapeCase {
    std::string text, expected;
};

class Escape : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, ControlCharactersBecomeHexEscapes) { EXPECT_EQ(EscapeUnsafe(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Escape,
    testing::Values(EscapeCase{"C:\\Program Files\\QZ4\\a.txt", "C:\\Program Files\\QZ4\\a.txt"},
                    EscapeCase{"C:\\QZ4\\LIB\\xQZ4OMP_en.dll", "C:\\QZ4\\LIB\\xQZ4OMP_en.dll"},
                    EscapeCase{"evil\r\n2026-01-01 forged line", "evil<0D><0A>2026-01-01 forged line"},
                    EscapeCase{"bell\a and escape\x1B[31m", "bell<07> and escape<1B>[31m"},
                    EscapeCase{std::string("nul\0x", 5), "nul<00>x"}, EscapeCase{"tab\tdel\x7F", "tab<09>del<7F>"},
                    // The escape's own opening character is escaped too.
                    EscapeCase{"a<07>b", "a<3C>07>b"},
                    // Windows-1251 letters are text, not control characters.
                    EscapeCase{"\xC7\xE0\xE4\xE0\xF7\xED\xE8\xEA", "\xC7\xE0\xE4\xE0\xF7\xED\xE8\xEA"}));

TEST(OneLineText, LineBreaksBecomeSlashes) {
    EXPECT_EQ(OneLine("a\r\nb\nc\rd"), "a / b / c / d");
    EXPECT_EQ(OneLine("plain"), "plain");
}

TEST(SetupLogFile, Utf8WithBomAndOneDatedLinePerNote) {
    test::ScratchFolder folder;
    {
        TSetupLogFile log(folder.Path("setup.log"));
        log.Note("Placed: C:\\QZ4\\a.txt");
        log.Note("member\r\nforged");
    }
    const std::string bytes = ReadHostFile(folder.HostPath("setup.log"));
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // Each line: "YYYY-MM-DD hh:mm:ss", two spaces, the text, CR LF.
    const std::string stamp = "0000-00-00 00:00:00  ";
    const auto stamped = [&stamp](const std::string& line) {
        if (line.size() < stamp.size()) return false;
        for (size_t i = 0; i < stamp.size(); ++i) {
            const bool digit = line[i] >= '0' && line[i] <= '9';
            if (stamp[i] == '0' ? !digit : line[i] != stamp[i]) return false;
        }
        return true;
    };
    std::string rest = bytes.substr(3);
    std::vector<std::string> texts;
    for (size_t end = rest.find("\r\n"); end != std::string::npos; end = rest.find("\r\n")) {
        const std::string line = rest.substr(0, end);
        if (!stamped(line) || line.find_first_of("\r\n") != std::string::npos) break;
        texts.push_back(line.substr(stamp.size()));
        rest = rest.substr(end + 2);
    }
    EXPECT_EQ(rest, "");
    EXPECT_EQ(texts, (std::vector<std::string>{"Placed: C:\\QZ4\\a.txt", "member<0D><0A>forged"}));
}

TEST(SetupLogFile, UncreatableFileRaisesNamingIt) {
    test::ScratchFolder folder;
    const std::string path = folder.Path("missing\\dir\\setup.log");
    try {
        TSetupLogFile log(path);
        FAIL() << "no error for " << path;
    } catch (const Exception& error) {
        EXPECT_NE(error.Message().find("setup.log"), std::string::npos) << error.Message();
    }
}

TEST(UnattendedRetry, BoundedTriesPerFileThenGoOn) {
    TUnattendedRetry retry(3, std::chrono::milliseconds(0));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(retry.TryAgain("a in use")) << i;
    EXPECT_FALSE(retry.TryAgain("a in use"));
    // The next file in use gets its own tries.
    EXPECT_TRUE(retry.TryAgain("b in use"));
}

TEST(UnattendedRetry, PausesBetweenTries) {
    TUnattendedRetry retry(2, std::chrono::milliseconds(30));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(retry.TryAgain("q"));
    EXPECT_TRUE(retry.TryAgain("q"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    EXPECT_FALSE(retry.TryAgain("q"));
}

TEST(UnattendedRetry, DefaultsAreFiveTriesASecondApart) {
    EXPECT_EQ(TUnattendedRetry::kTries, 5);
    EXPECT_EQ(TUnattendedRetry::kPause, std::chrono::milliseconds(1000));
}

}  // namespace
}  // namespace qz
