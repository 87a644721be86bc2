// Settings reads happen by the dozen at start-up and close; each one reads and parses the
// store file, so their cost is what a window pays to open.
#include "common/settings_store.h"
#include "common/vx_tools.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

struct BenchHome {
    BenchHome() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "gm-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        for (int i = 0; i < 60; ++i)
            glyphmill::RegWriteStr("value" + std::to_string(i), "some text " + std::to_string(i));
    }
    ~BenchHome() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

void BM_RegReadInt(benchmark::State& state) {
    BenchHome home;
    for (auto _ : state)
        benchmark::DoNotOptimize(glyphmill::RegReadInt("value30", 0));
}
BENCHMARK(BM_RegReadInt);

void BM_RegWriteInt(benchmark::State& state) {
    BenchHome home;
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(glyphmill::RegWriteInt("counter", ++i));
}
BENCHMARK(BM_RegWriteInt);

} // namespace
