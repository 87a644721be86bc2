// Readers of outside text scale with the length of their input: each is timed over a range
// of sizes and Google Benchmark fits the growth (the "BigO" line of its report).
#include "common/raster.h"
#include "common/settings_store.h"
#include "mono/hex_import.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// "Read HEX from C file": n values of C text.
void BM_HexImport(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < state.range(0); ++i)
        text += "0x5A, ";
    text += "0x01";
    glyphmill::Raster picture(128, 64);
    for (auto _ : state) {
        auto r = glyphmill::mono::hexImport(text, picture, "128", false, glyphmill::kWhite,
                                            glyphmill::kBlack);
        benchmark::DoNotOptimize(r.valuesPainted);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HexImport)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

// The settings store with n values under one key.
void BM_ParseSettingsOneKey(benchmark::State& state) {
    std::string text = "Glyphmill Settings 1\n[Software\\Glyphmill]\n";
    for (int i = 0; i < state.range(0); ++i)
        text += "\"value" + std::to_string(i) + "\"=dword:00000001\n";
    for (auto _ : state) {
        auto hive = glyphmill::parseSettings(text);
        benchmark::DoNotOptimize(hive);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseSettingsOneKey)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

// The settings store with n keys of one value each (every key is looked up as it is made).
void BM_ParseSettingsManyKeys(benchmark::State& state) {
    std::string text = "Glyphmill Settings 1\n[Software\\Glyphmill]\n";
    for (int i = 0; i < state.range(0); ++i)
        text += "[Software\\Glyphmill\\k" + std::to_string(i) + "]\n\"v\"=dword:00000001\n";
    for (auto _ : state) {
        auto hive = glyphmill::parseSettings(text);
        benchmark::DoNotOptimize(hive);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseSettingsManyKeys)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

// One key whose path is n levels deep (each level a parent that is looked up).
void BM_ParseSettingsDeepKey(benchmark::State& state) {
    std::string path = "Software\\Glyphmill";
    for (int i = 0; i < state.range(0); ++i)
        path += "\\d";
    const std::string text = "Glyphmill Settings 1\n[" + path + "]\n\"v\"=dword:00000001\n";
    for (auto _ : state) {
        auto hive = glyphmill::parseSettings(text);
        benchmark::DoNotOptimize(hive);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseSettingsDeepKey)->RangeMultiplier(4)->Range(1 << 6, 1 << 12)->Complexity();

} // namespace
