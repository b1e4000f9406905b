// The cost of a deep name on the native backend: EnsureDirectory of a path of
// N levels that do not exist yet, and extracting one archive member stored at
// the bottom of N levels. Each level is one short name, so the time per
// iteration divided by N shows whether the work per level stays the same.
// Paths of the folders made stay below the host's limit on a whole path (4,096
// bytes); testing a member reads and selects its name without making folders,
// so that case goes on to 30,000 levels (60 KB of name).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchFolder.h"
#include "ZipWriter.h"
#include "archive/UnZipper.h"
#include "platform/services/FileSystem.h"

namespace qz {
namespace {

std::string Levels(int count, char separator) {
    std::string path;
    for (int i = 0; i < count; ++i) {
        if (i > 0) path += separator;
        path += 'a';
    }
    return path;
}

void BM_EnsureDeepDirectory(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    test::ScratchFolder folder;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string top = std::to_string(round++);
        const std::string path = folder.Path(top + "\\" + Levels(depth, '\\'));
        state.ResumeTiming();
        if (!EnsureDirectory(path)) state.SkipWithError("EnsureDirectory failed");
        state.PauseTiming();
        test::RemoveFolder(folder.Host() / top);
        state.ResumeTiming();
    }
    state.counters["levels"] = depth;
    state.SetComplexityN(depth);
}

// Writes an archive in folder of one member x at the bottom of depth levels.
std::string DeepArchive(const test::ScratchFolder& folder, int depth) {
    test::ZipWriter writer;
    writer.Add(test::Entry(Levels(depth, '/') + "/x", test::Bytes{'b', 'o', 't', 't', 'o', 'm'}));
    const test::Bytes bytes = writer.Build();
    const std::string archive = folder.HostPath("deep.zip");
    std::ofstream out(archive, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return archive;
}

// Sets zip to extract every member of archive below destination, folders
// recreated and files replaced.
void PrepareExtraction(TUnZipper& zip, const std::string& archive, const std::string& destination) {
    zip.SetZipName(archive);
    zip.SetDestDir(destination);
    zip.SetDoAll(true);
    zip.SetRecreateDirs(true);
    zip.SetOverwriteMode(TUZOverwriteMode::Always);
}

void BM_ExtractDeepMember(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    test::ScratchFolder folder(test::ScratchFolder::OnHost);
    const std::string archive = DeepArchive(folder, depth);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string top = std::to_string(round++);
        TUnZipper zip;
        PrepareExtraction(zip, archive, folder.HostPath(top));
        state.ResumeTiming();
        if (zip.UnZip() != 1) state.SkipWithError("the member was not extracted");
        state.PauseTiming();
        test::RemoveFolder(folder.Host() / top);
        state.ResumeTiming();
    }
    state.counters["levels"] = depth;
    state.SetComplexityN(depth);
}

// The same member extracted again over the folders the first run made: every
// level exists, and each is looked at on the way down before the file is
// written.
void BM_ExtractDeepMemberAgain(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    test::ScratchFolder folder(test::ScratchFolder::OnHost);
    const std::string archive = DeepArchive(folder, depth);
    for (auto _ : state) {
        TUnZipper zip;
        PrepareExtraction(zip, archive, folder.HostPath("out"));
        if (zip.UnZip() != 1) state.SkipWithError("the member was not extracted");
    }
    state.counters["levels"] = depth;
    state.SetComplexityN(depth);
}

// Opening the archive, selecting the member by a pattern of several stars and
// testing it: the whole cost of the name on the reader's side.
void BM_TestDeepMember(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    test::ScratchFolder folder(test::ScratchFolder::OnHost);
    const std::string archive = DeepArchive(folder, depth);
    for (auto _ : state) {
        TUnZipper zip;
        zip.SetZipName(archive);
        zip.SetTestOnly(true);
        zip.SetRecreateDirs(true);
        zip.SetFilesList({"*\\*\\*a*x"});
        if (zip.UnZip() != 1) state.SkipWithError("the member was not tested");
    }
    state.counters["levels"] = depth;
    state.SetComplexityN(depth);
}

BENCHMARK(BM_EnsureDeepDirectory)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ExtractDeepMember)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ExtractDeepMemberAgain)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TestDeepMember)->Arg(2000)->Arg(7500)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace qz

BENCHMARK_MAIN();
