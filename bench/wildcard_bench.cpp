// Cost of selecting members by wildcard: long member names against patterns
// with several stars, the shapes whose cost grew exponentially with the
// number of stars before the matcher went to a table over pattern item and
// text position. Bytes/s count name bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "archive/WildMatch.h"

namespace qz {
namespace {

// A deep path of about 60 KB ending in "name.doc", which "*/*/*.txt" misses
// only after trying every split.
std::string DeepName() {
    std::string name;
    while (name.size() < 60000) name += "dir/";
    return name + "name.doc";
}

void BM_WildcardDeepPath(benchmark::State& state) {
    const std::string name = DeepName();
    for (auto _ : state) benchmark::DoNotOptimize(MatchPattern("*/*/*.txt", name));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(name.size()));
}
BENCHMARK(BM_WildcardDeepPath)->Unit(benchmark::kMicrosecond);

void BM_WildcardRepeatedLetter(benchmark::State& state) {
    const std::string name(static_cast<size_t>(state.range(0)), 'a');
    for (auto _ : state) benchmark::DoNotOptimize(MatchPattern("*a*a*a*a*b", name));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WildcardRepeatedLetter)->Arg(20000)->Arg(60000)->Unit(benchmark::kMicrosecond);

// The common case for comparison: a short name and a one-star pattern.
void BM_WildcardShortName(benchmark::State& state) {
    const std::string name = "docs/readme.txt";
    for (auto _ : state) benchmark::DoNotOptimize(MatchPattern("*.TXT", name));
}
BENCHMARK(BM_WildcardShortName);

}  // namespace
}  // namespace qz

BENCHMARK_MAIN();
