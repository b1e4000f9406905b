// A fresh temporary directory for one test, removed afterwards, with its path
// as the programs see it (a Windows path; natively the host's root is Z:).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace qz::test {

class TempDir {
public:
    TempDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("qzsetup-") + info->test_suite_name() + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        host_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(host_);
        std::filesystem::create_directories(host_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(host_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Host() const { return host_; }
    // The directory, or a name inside it, as a Windows path.
    std::string Path(const std::string& name = "") const { return WindowsPath(name.empty() ? host_ : host_ / name); }

    // Writes a file (bytes as given) and returns its Windows path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const auto file = host_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return WindowsPath(file);
    }

    static std::string WindowsPath(const std::filesystem::path& host) {
#ifdef _WIN32
        return host.string();
#else
        std::string path = "Z:" + host.string();
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
#endif
    }

private:
    std::filesystem::path host_;
};

}  // namespace qz::test
