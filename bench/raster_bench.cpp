/*
 * Times two common/raster operations: stretching a square black raster to four times its side (64
 * to 256, 320 to 1280), and inverting a 1024 x 768 raster.
 */
#include "common/raster.h"

#include <benchmark/benchmark.h>

namespace {

void BM_StretchBitmap(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    glyphmill::Raster source(size, size, glyphmill::kBlack);
    for (auto _ : state) {
        // A fresh copy in each iteration, so every stretch starts from the original side.
        glyphmill::Raster r = source;
        glyphmill::StretchBitmap(r, size * 4, size * 4);
        benchmark::DoNotOptimize(r.bytes().data());
    }
}
BENCHMARK(BM_StretchBitmap)->Arg(64)->Arg(320);

void BM_InvertBitmap(benchmark::State& state) {
    glyphmill::Raster r(1024, 768);
    for (auto _ : state)
        benchmark::DoNotOptimize(glyphmill::InvertBitmap(r).bytes().data());
}
BENCHMARK(BM_InvertBitmap);

} // namespace
