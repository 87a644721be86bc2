// Writing a font in each format from the same rendered model: the module (the program's own
// layout), BDF and Adafruit GFX, for ASCII at 16, 48 and 120 px and for U+0020..U+024F at
// 48 px. The model is rendered once outside the timed loop: these times are the writers'.
#include "fontconv/font_codegen.h"
#include "fontconv/font_module.h"
#include "libfonts/font_format.h"
#include "render/text_renderer.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

using namespace glyphmill;

std::u16string range(char16_t from, char16_t to) {
    std::u16string s;
    for (char16_t c = from; c <= to; ++c)
        s += c;
    return s;
}

struct Case {
    fontconv::FontModuleRequest request;
    fontmodel::Font font;
};

// The set: 0 ASCII, 1 U+0020..U+024F.
const Case& model(int set, int pixels) {
    static std::map<std::pair<int, int>, Case> cache;
    auto [it, added] = cache.try_emplace({set, pixels});
    if (added) {
        render::TextRenderer renderer({"DejaVu Sans", pixels, 0});
        Case& c = it->second;
        c.request.faceName = "DejaVu Sans";
        c.request.sizeText = std::to_string(pixels) + "px";
        c.request.text = set == 0 ? range(0x21, 0x7E) : range(0x21, 0x24F);
        c.request.settings.WidthMode = fontconv::kWidthTighest;
        // The large sizes pass avr-gcc's largest object: the module is written in parts.
        c.request.settings.SplitArrays = true;
        c.request.dateTime = "D";
        c.font = fontconv::renderFont(c.request, renderer);
    }
    return it->second;
}

void writeModule(benchmark::State& state) {
    const Case& c = model(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        fontconv::FontModuleInput in;
        in.faceName = c.request.faceName;
        in.sizeText = c.request.sizeText;
        in.settings = c.request.settings;
        in.dateTime = "D";
        in.font = c.font;
        in.CharHeight = c.font.height;
        benchmark::DoNotOptimize(fontconv::GenerujKodC(std::move(in)));
    }
}

void writeLibrary(benchmark::State& state, libfonts::FontFormat format) {
    const int set = static_cast<int>(state.range(0));
    const Case& c = model(set, static_cast<int>(state.range(1)));
    libfonts::LibraryWriteOptions options;
    options.wideRange = set == 1; // past U+00FF a GFX font needs its 16-bit codes
    for (auto _ : state)
        benchmark::DoNotOptimize(libfonts::writeLibraryFormat(format, c.font, options));
}

void BM_WriteModule(benchmark::State& state) {
    writeModule(state);
}
void BM_WriteBdf(benchmark::State& state) {
    writeLibrary(state, libfonts::FontFormat::Bdf);
}
void BM_WriteGfxFont(benchmark::State& state) {
    writeLibrary(state, libfonts::FontFormat::GfxFont);
}

#define FONT_SIZES ->Args({0, 16})->Args({0, 48})->Args({0, 120})->Args({1, 48})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_WriteModule) FONT_SIZES;
BENCHMARK(BM_WriteBdf) FONT_SIZES;
BENCHMARK(BM_WriteGfxFont) FONT_SIZES;

} // namespace

namespace {

// Rendering ASCII into the font model at 1 bit a pixel (the strip's measures and cuts) and
// anti-aliased at 2 and 4: grey is to cost at most 1.5 times the 1-bit rendering.
void BM_RenderFont(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const int pixels = static_cast<int>(state.range(1));
    fontconv::FontModuleRequest request;
    request.faceName = "DejaVu Sans";
    request.text = range(0x21, 0x7E);
    request.settings.WidthMode = fontconv::kWidthTighest;
    request.settings.BitsPerPixel = bits;
    for (auto _ : state) {
        render::TextRenderer renderer({"DejaVu Sans", pixels, 0});
        benchmark::DoNotOptimize(bits == 1 ? fontconv::renderFont(request, renderer)
                                           : fontconv::renderGreyFont(request, renderer));
    }
}
BENCHMARK(BM_RenderFont)
    ->ArgsProduct({{1, 2, 4}, {16, 48, 120}})
    ->Unit(benchmark::kMillisecond);

} // namespace
