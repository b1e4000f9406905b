// Starting a program: it runs in the working directory given, with the
// parameters given, and the caller does not wait for it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ScratchFolder.h"
#include "platform/services/FileSystem.h"
#include "platform/services/Shell.h"

namespace qz {
namespace {

// The started program runs on its own: wait (up to a limit) for its output.
std::string WaitForFile(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
        text = test::ReadWholeFile(path);
        if (!text.empty() && text.back() == '\n') {
            // Complete once it stops growing.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (test::ReadWholeFile(path) == text) return text;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return text;
}

TEST(ProcessStart, RunsInTheWorkingDirectoryWithTheParameters) {
    test::ScratchFolder folder;
    const std::string work = folder.Path("work dir");
    ASSERT_TRUE(EnsureDirectory(work));
    ASSERT_TRUE(StartProgram(QZ_ECHO_ARGS, "-l ru \"two words\" C:\\path\\", work, ShowMode::Normal));
    EXPECT_EQ(WaitForFile(folder.Path("work dir\\args.txt")), "-l\nru\ntwo words\nC:\\path\\\n");
}

TEST(ProcessStart, WithoutParametersAndFailures) {
    test::ScratchFolder folder;
    ASSERT_TRUE(StartProgram(QZ_ECHO_ARGS, "", folder.Path(), ShowMode::Hidden));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!FileIsThere(folder.Path("args.txt")) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(FileIsThere(folder.Path("args.txt")));
    EXPECT_FALSE(StartProgram(folder.Path("no-such-program.exe"), "", folder.Path(), ShowMode::Normal));
}

}  // namespace
}  // namespace qz
