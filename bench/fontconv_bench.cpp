// Preview refresh against the floor: a bare FreeType loop that renders each glyph of the
// set once. The refresh (the font lookup included) should stay within 1.2 times the bare loop;
// run with --benchmark_enable_random_interleaving=true --benchmark_repetitions=10 to compare.
#include "fontconv/font_codegen.h"
#include "fontconv/font_module.h"
#include "fontconv/glyph_rasterizer.h"
#include "render/text_renderer.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace {

// 72 pt at 96 DPI is 72 × 96 / 72 = 96 pixels.
constexpr int kPixels = 96; // 72 pt at 96 DPI

// Builds the inclusive range from..to as one string: codes(33, 126) gives the 94 printable ASCII
// characters and codes(33, 255) gives 223.
std::u16string codes(char16_t from, char16_t to) {
    std::u16string s;
    for (char16_t c = from; c <= to; ++c)
        s += c;
    return s;
}

std::string dejaVuFile() {
    glyphmill::render::TextRenderer r({"DejaVu Sans", kPixels, 0});
    return r.matchedFile();
}

// Opens the face and renders every character of the set once, two-level.
void bareFreeTypeLoop(benchmark::State& state, const std::u16string& set, int pixels) {
    // The file is looked up once, outside the timed loop, so the bare loop pays only for FreeType
    // and not for the font lookup that the refresh includes.
    const std::string file = dejaVuFile();
    // Library and face are opened and closed in every iteration, just as the renderer is
    // constructed per iteration in the benchmarks this loop is compared with.
    for (auto _ : state) {
        FT_Library lib;
        FT_Init_FreeType(&lib);
        FT_Face face;
        FT_New_Face(lib, file.c_str(), 0, &face);
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
        for (char16_t ch : set) {
            FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
            // Keeps the rendered bitmap observable so the render calls cannot be dropped.
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
}

void BM_BareFreeTypeLoop(benchmark::State& state) {
    bareFreeTypeLoop(state, codes(33, 255), kPixels);
}
BENCHMARK(BM_BareFreeTypeLoop)->Unit(benchmark::kMillisecond);

void BM_RenderGlyphImages(benchmark::State& state) {
    const std::u16string set = codes(33, 255);
    // Argument 0 or 1 is passed as the width mode and also chooses the label.
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        glyphmill::render::TextRenderer renderer({"DejaVu Sans", kPixels, 0});
        auto result =
            glyphmill::fontconv::RenderGlyphImages(renderer, set, "DejaVu Sans", "72", 0, mode);
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(mode == 0 ? "Fixed" : "Tighest");
}
BENCHMARK(BM_RenderGlyphImages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TextRendererOpen(benchmark::State& state) {
    for (auto _ : state) {
        glyphmill::render::TextRenderer renderer({"DejaVu Sans", kPixels, 0});
        // Times only constructing the renderer; its line height is used so that the construction
        // is not dropped.
        benchmark::DoNotOptimize(renderer.lineHeight());
    }
}
BENCHMARK(BM_TextRendererOpen)->Unit(benchmark::kMillisecond);

// The command-line case: ASCII 33-126 at 54 pt (72 px).
void BM_BareFreeTypeLoopAscii72(benchmark::State& state) {
    // 54 pt at 96 DPI is 72 px, the same size BM_RenderAndGenerateAscii72 asks for.
    bareFreeTypeLoop(state, codes(33, 126), 72);
}
BENCHMARK(BM_BareFreeTypeLoopAscii72)->Unit(benchmark::kMillisecond);

void BM_RenderAndGenerateAscii72(benchmark::State& state) {
    const std::u16string set = codes(33, 126);
    for (auto _ : state) {
        glyphmill::render::TextRenderer renderer({"DejaVu Sans", 72, 0});
        glyphmill::fontconv::FontModuleRequest in;
        in.faceName = "DejaVu Sans";
        // The size text is in points and matches the 72 px renderer: 54 × 96 / 72 = 72.
        in.sizeText = "54";
        in.text = set;
        auto m = glyphmill::fontconv::renderFontModule(in, renderer);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_RenderAndGenerateAscii72)->Unit(benchmark::kMillisecond);

} // namespace
