// The command-line parse over long texts of many bare names ("a b.ext " repeated), from
// 10 KB to 10 MB, beside a copy of the same text into the buffer, which every parse
// iteration also makes because the parse writes into its input. Linear cost shows as a
// time per byte that stays the same from one size to the next (Google Benchmark's fitted
// complexity is printed after each family).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "cmdline/file_name_split.h"

namespace {

std::string ManyNames(std::size_t nBytes, bool bQuoted) {
    const std::string unit = bQuoted ? "\"a b.ext\" " : "a b.ext ";
    std::string text;
    text.reserve(nBytes + unit.size());
    while (text.size() + unit.size() <= nBytes) {
        text += unit;
    }
    return text;
}

void Run(benchmark::State& state, bool bParse, bool bQuoted) {
    const std::string text = ManyNames(static_cast<std::size_t>(state.range(0)), bQuoted);
    std::vector<char> buf(text.size() + 1);
    std::size_t nNames = 0;
    // Kept from one iteration to the next (short names need no memory of their own), so
    // that the parse is timed rather than the system's page faults for a new array.
    std::vector<std::string> names;
    for (auto _ : state) {
        std::memcpy(buf.data(), text.c_str(), text.size() + 1);
        if (bParse) {
            names.clear();
            zev::FileNameVector list(names, "ext");
            nNames = static_cast<std::size_t>(zev::ParseCommandLineFileNames(buf.data(), list));
        }
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
    state.counters["names"] = static_cast<double>(nNames);
}

void BM_CopyOnly(benchmark::State& s) {
    Run(s, false, false);
}
void BM_ParseBareNames(benchmark::State& s) {
    Run(s, true, false);
}
void BM_ParseQuotedNames(benchmark::State& s) {
    Run(s, true, true);
}

#define ZEV_SIZES                                                                                  \
    ->Arg(10 << 10)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_CopyOnly) ZEV_SIZES;
BENCHMARK(BM_ParseBareNames) ZEV_SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_ParseQuotedNames) ZEV_SIZES->Complexity(benchmark::oN);
#undef ZEV_SIZES

} // namespace
