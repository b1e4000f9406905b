// The external corpus of ZIP archives made by other tools, with its table of
// expected members (expected.tsv). The build finds it beside the checkout
// (../shared/corpus/external) or where the cache variable QZ_CORPUS_DIR says,
// and passes its place as QZ_CORPUS_DIR (empty when it found none). Tests
// that read it begin with QZ_REQUIRE_CORPUS(): where the corpus is absent
// (a clone without the shared material) they are reported as skipped.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

namespace qz::test {

inline std::string CorpusDir() { return QZ_CORPUS_DIR; }

inline bool HaveCorpus() {
    static const bool have = [] {
        std::error_code error;
        return !CorpusDir().empty() && std::filesystem::exists(std::filesystem::path(CorpusDir()) / "expected.tsv", error);
    }();
    return have;
}

// A file of the corpus.
inline std::string CorpusPath(const std::string& file) { return (std::filesystem::path(CorpusDir()) / file).string(); }

}  // namespace qz::test

// In a GoogleTest test: skips the test, with the reason, where the corpus is absent.
#define QZ_REQUIRE_CORPUS() \
    if (::qz::test::HaveCorpus()) { \
    } else \
        GTEST_SKIP() << "skipped: corpus not found"
