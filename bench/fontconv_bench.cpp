// Preview refresh against the floor: a bare FreeType loop that renders each glyph of the
// set once. The refresh must stay within 1.5 times the bare loop.
#include "fontconv/font_codegen.h"
#include "fontconv/glyph_rasterizer.h"
#include "render/text_renderer.h"

#include <benchmark/benchmark.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace {

constexpr int kPixels = 96; // 72 pt at 96 DPI

std::u16string charset() {
    std::u16string s;
    for (char16_t c = 33; c <= 255; ++c)
        s += c;
    return s;
}

std::string dejaVuFile() {
    glyphmill::render::TextRenderer r({"DejaVu Sans", kPixels, 0});
    return r.matchedFile();
}

void BM_BareFreeTypeLoop(benchmark::State& state) {
    const std::string file = dejaVuFile();
    const std::u16string set = charset();
    for (auto _ : state) {
        FT_Library lib;
        FT_Init_FreeType(&lib);
        FT_Face face;
        FT_New_Face(lib, file.c_str(), 0, &face);
        FT_Set_Pixel_Sizes(face, 0, kPixels);
        for (char16_t ch : set) {
            FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
}
BENCHMARK(BM_BareFreeTypeLoop)->Unit(benchmark::kMillisecond);

void BM_RenderGlyphImages(benchmark::State& state) {
    const std::u16string set = charset();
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

} // namespace

namespace {
void BM_TextRendererOpen(benchmark::State& state) {
    for (auto _ : state) {
        glyphmill::render::TextRenderer renderer({"DejaVu Sans", kPixels, 0});
        benchmark::DoNotOptimize(renderer.lineHeight());
    }
}
BENCHMARK(BM_TextRendererOpen)->Unit(benchmark::kMillisecond);
} // namespace

// The command-line case: ASCII 33-126 at 54 pt (72 px).
namespace {
std::u16string ascii() {
    std::u16string s;
    for (char16_t c = 33; c <= 126; ++c)
        s += c;
    return s;
}

void BM_BareFreeTypeLoopAscii72(benchmark::State& state) {
    const std::string file = dejaVuFile();
    const std::u16string set = ascii();
    for (auto _ : state) {
        FT_Library lib;
        FT_Init_FreeType(&lib);
        FT_Face face;
        FT_New_Face(lib, file.c_str(), 0, &face);
        FT_Set_Pixel_Sizes(face, 0, 72);
        for (char16_t ch : set) {
            FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
}
BENCHMARK(BM_BareFreeTypeLoopAscii72)->Unit(benchmark::kMillisecond);

void BM_RenderAndGenerateAscii72(benchmark::State& state) {
    const std::u16string set = ascii();
    for (auto _ : state) {
        glyphmill::render::TextRenderer renderer({"DejaVu Sans", 72, 0});
        auto r = glyphmill::fontconv::RenderGlyphImages(renderer, set, "DejaVu Sans", "54", 0, 0);
        glyphmill::fontconv::FontModuleInput in;
        in.faceName = "DejaVu Sans";
        in.sizeText = "54";
        in.glyphSet = set;
        for (auto& e : r->strip.entries)
            in.stripImages.push_back(std::move(e.image));
        in.glyphWidths = glyphmill::fontconv::measureGlyphWidths(renderer, set, 0);
        in.CharHeight = r->range.CharHeight;
        auto m = glyphmill::fontconv::GenerujKodC(in);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_RenderAndGenerateAscii72)->Unit(benchmark::kMillisecond);
} // namespace
