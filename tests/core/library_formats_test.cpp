#include "common/code_page.h"
#include "fontconv/font_decode.h"
#include "fontconv/font_module.h"
#include "fontconv/module_decode.h"
#include "libfonts/bdf.h"
#include "libfonts/font_format.h"
#include "libfonts/font_preview.h"
#include "libfonts/gfxfont.h"
#include "libfonts/library_font.h"
#include "libfonts/lvgl_font.h"
#include "libfonts/u8g2_font.h"
#include "sfg/sfg_bdf.h"
#include "sfg/sfg_font.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include <fstream>
#include <sstream>

using namespace glyphmill;
using namespace glyphmill::libfonts;
using glyphmill::test::runCommand;
using glyphmill::test::TempDir;

namespace {

struct Fixture {
    std::string name;
    fontmodel::Font font;
    std::string codePage; // for the 8-bit formats
};

fontmodel::Font rendered(const std::u16string& text, int pixels, int widthMode = fontconv::kWidthTighest) {
    render::TextRenderer renderer({"DejaVu Sans", pixels, 0});
    fontconv::FontModuleRequest request;
    request.faceName = "DejaVu Sans";
    request.sizeText = std::to_string(pixels) + "px";
    request.text = text;
    request.settings.WidthMode = widthMode;
    return fontconv::renderFont(request, renderer);
}

// A hand-drawn font of the codes, each glyph a pattern of its own (the space blank).
sfg::SfgFont drawn(int first, int last, int width, int height, const std::vector<int>& empty = {}) {
    sfg::SfgFont f = sfg::BuildEmptyFont(first, last, width, height, false, u"", "Hand");
    for (int code = first; code <= last; ++code) {
        sfg::SfgGlyph& g = f.tbmp_buf[static_cast<size_t>(code - first)];
        if (code == 32 || std::find(empty.begin(), empty.end(), code) != empty.end())
            continue;
        const int w = code % 3 == 0 ? std::max(1, width - 2) : width; // some narrower
        g.pixels = MonoImage(w, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < w; ++x)
                g.pixels.setInk(x, y, ((x * 7 + y * 13 + code * 5) % 11) < 4);
        g.marker = '.';
    }
    f.proportional = sfg::isProportional(f);
    return f;
}

std::u16string ascii() {
    std::u16string s;
    for (char16_t c = 0x21; c <= 0x7E; ++c)
        s += c;
    return s;
}

const std::u16string kPolish = u"ĄąĆćĘęŁłŃńÓóŚśŹźŻż";

// The table of fonts every format is checked over: both font paths; ASCII; ASCII with the
// Polish letters; a set with gaps; a tall and a wide glyph; glyphs without ink.
const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = [] {
        std::vector<Fixture> f;
        f.push_back({"rendered ASCII", rendered(ascii(), 16), ""});
        f.push_back({"rendered Polish", rendered(ascii() + kPolish, 16), "windows-1250"});
        f.push_back({"rendered gaps", rendered(u"AZaz09~", 13, fontconv::kWidthFixed), ""});
        f.push_back({"rendered tall and wide", rendered(u"W|\u00A0", 120), ""});
        f.push_back({"drawn ASCII", sfg::toFont(drawn(32, 126, 5, 7)), ""});
        sfg::SfgFont polish = drawn(32, 255, 6, 9, {127, 129, 131, 136, 144, 152});
        f.push_back({"drawn Polish", sfg::toFont(polish), "windows-1250"});
        f.push_back({"drawn gaps", sfg::toFont(drawn(48, 90, 8, 12, {50, 51, 52, 70, 71})), ""});
        fontmodel::Font big = sfg::toFont(drawn(32, 36, 64, 64));
        big.ascent = 52; // a descent set in the export window
        f.push_back({"drawn tall and wide", big, ""});
        return f;
    }();
    return all;
}

// What a decoded font must equal: the model as a library sees it.
void expectSameGlyphs(const LibraryFont& expected, const LibraryFont& actual, const std::string& what) {
    ASSERT_EQ(expected.glyphs.size(), actual.glyphs.size()) << what;
    for (size_t i = 0; i < expected.glyphs.size(); ++i) {
        const LibraryGlyph& e = expected.glyphs[i];
        const LibraryGlyph& a = actual.glyphs[i];
        EXPECT_EQ(e.code, a.code) << what;
        EXPECT_EQ(e.advance, a.advance) << what << " U+" << std::hex << unsigned(e.code);
        EXPECT_EQ(e.xOffset, a.xOffset) << what << " U+" << std::hex << unsigned(e.code);
        EXPECT_EQ(e.yOffset, a.yOffset) << what << " U+" << std::hex << unsigned(e.code);
        EXPECT_TRUE(e.ink == a.ink) << what << " U+" << std::hex << unsigned(e.code);
        EXPECT_TRUE(e.levels == a.levels) << what << " U+" << std::hex << unsigned(e.code);
    }
}

std::string bdftopcfMessages(const TempDir& dir, const std::string& name, const std::string& bdf) {
    std::ofstream(dir / (name + ".bdf"), std::ios::binary) << bdf;
    return runCommand("bdftopcf -o '" + (dir / (name + ".pcf")).string() + "' '" +
                      (dir / (name + ".bdf")).string() + "' 2>&1; echo rc=$?");
}

} // namespace

// The model as a library sees it: ink boxes placed from the pen on the baseline, the face's
// own advances, the space added; a hand-drawn font's codes read as Windows-1250.
TEST(LibraryFont, PlacesGlyphsOnTheBaselineWithTheirOwnAdvances) {
    fontmodel::Font font;
    font.name = "T";
    font.height = 5;
    font.ascent = 4;
    font.spaceAdvance = 3;
    MonoImage box(3, 5);
    box.setInk(1, 1, true);
    box.setInk(2, 4, true);
    font.glyphs.push_back({U'A', 3, box, true, -1, 5});
    const LibraryFont lib = libraryFont(font).font;
    EXPECT_EQ(lib.ascent, 4);
    EXPECT_EQ(lib.descent, 1);
    ASSERT_EQ(lib.glyphs.size(), 2u);
    EXPECT_EQ(lib.glyphs[0].code, U' ');
    EXPECT_EQ(lib.glyphs[0].advance, 3);
    EXPECT_EQ(lib.glyphs[0].ink.width(), 0);
    const LibraryGlyph& a = lib.glyphs[1];
    EXPECT_EQ(a.advance, 5);
    EXPECT_EQ(a.xOffset, 0); // bearing -1 + first ink column 1
    EXPECT_EQ(a.yOffset, -3); // row 1, the baseline under row 3
    EXPECT_EQ(a.ink.width(), 2);
    EXPECT_EQ(a.ink.height(), 4);

    sfg::SfgFont hand = sfg::BuildEmptyFont(0xB9, 0xB9, 4, 5, false, u"");
    hand.tbmp_buf[0].pixels.setInk(0, 0, true);
    hand.tbmp_buf[0].marker = '.';
    const LibraryFont fromHand = libraryFont(sfg::toFont(hand)).font;
    ASSERT_NE(fromHand.find(U'ą'), nullptr);
    EXPECT_EQ(fromHand.find(U'ą')->advance, 4);
    EXPECT_EQ(fromHand.find(U'ą')->yOffset, -5); // baseline under the bottom row
    EXPECT_EQ(fromHand.find(U' ')->advance, 4);  // the cell's width
}

// The rendered font's model carries where the face puts each glyph: drawn from the library
// view, a word matches the face's own line (the renderer drawing the text with its advances).
TEST(LibraryFont, RenderedGlyphsStandWhereTheFaceDrawsThem) {
    const std::u16string text = u"Hxg,";
    render::TextRenderer renderer({"DejaVu Sans", 24, 0});
    fontconv::FontModuleRequest request;
    request.faceName = "DejaVu Sans";
    request.text = text;
    request.settings.WidthMode = fontconv::kWidthFixed;
    const LibraryFont lib = libraryFont(fontconv::renderFont(request, renderer)).font;
    const MonoImage line = drawLine(lib, U"Hxg,", 4);
    MonoImage face(line.width(), renderer.lineHeight() + 8);
    renderer.drawText(face, text, 4, 0);
    // The library line's row 0 is the cell's top: the face's row (ascender - ascent).
    const int shift = renderer.ascender() - lib.ascent;
    for (int y = 0; y < line.height(); ++y)
        for (int x = 0; x < line.width(); ++x)
            ASSERT_EQ(line.ink(x, y), face.ink(x, y + shift)) << x << "," << y;
}

TEST(Bdf, EveryFixtureRoundTripsAndPassesBdftopcf) {
    TempDir dir;
    int n = 0;
    for (const Fixture& f : fixtures()) {
        const LibraryFont lib = libraryFont(f.font).font;
        const std::string text = writeBdf(lib);
        const BdfFont back = readBdf(text);
        EXPECT_EQ(back.registry, "ISO10646-1");
        EXPECT_EQ(back.font.ascent, lib.ascent) << f.name;
        EXPECT_EQ(back.font.descent, lib.descent) << f.name;
        expectSameGlyphs(lib, back.font, f.name);
        EXPECT_EQ(bdftopcfMessages(dir, "f" + std::to_string(n++), text), "rc=0\n") << f.name;
    }
}

// Two glyphs and the space written by hand from the format's description.
TEST(Bdf, TinyFontMatchesHandWrittenBytes) {
    LibraryFont font;
    font.name = "Tiny";
    font.pixelSize = 4;
    font.ascent = 3;
    font.descent = 1;
    MonoImage a(3, 3); // .#.  ###  #.#
    a.setInk(1, 0, true);
    for (int x = 0; x < 3; ++x)
        a.setInk(x, 1, true);
    a.setInk(0, 2, true);
    a.setInk(2, 2, true);
    MonoImage j(2, 2); // .# #.  below the baseline
    j.setInk(1, 0, true);
    j.setInk(0, 1, true);
    font.glyphs = {{U' ', 2, 0, 0, {}}, {U'A', 4, 0, -3, a}, {U'j', 3, 1, 0, j}};
    const std::string expected = "STARTFONT 2.1\n"
                                 "FONT -Glyphmill-Tiny-Medium-R-Normal--4-40-72-72-P-30-ISO10646-1\n"
                                 "SIZE 4 72 72\n"
                                 "FONTBOUNDINGBOX 3 5 0 -2\n"
                                 "STARTPROPERTIES 17\n"
                                 "FOUNDRY \"Glyphmill\"\n"
                                 "FAMILY_NAME \"Tiny\"\n"
                                 "WEIGHT_NAME \"Medium\"\n"
                                 "SLANT \"R\"\n"
                                 "SETWIDTH_NAME \"Normal\"\n"
                                 "ADD_STYLE_NAME \"\"\n"
                                 "PIXEL_SIZE 4\n"
                                 "POINT_SIZE 40\n"
                                 "RESOLUTION_X 72\n"
                                 "RESOLUTION_Y 72\n"
                                 "SPACING \"P\"\n"
                                 "AVERAGE_WIDTH 30\n"
                                 "CHARSET_REGISTRY \"ISO10646\"\n"
                                 "CHARSET_ENCODING \"1\"\n"
                                 "FONT_ASCENT 3\n"
                                 "FONT_DESCENT 1\n"
                                 "DEFAULT_CHAR 32\n"
                                 "ENDPROPERTIES\n"
                                 "CHARS 3\n"
                                 "STARTCHAR uni0020\nENCODING 32\nSWIDTH 500 0\nDWIDTH 2 0\n"
                                 "BBX 0 0 0 0\nBITMAP\nENDCHAR\n"
                                 "STARTCHAR uni0041\nENCODING 65\nSWIDTH 1000 0\nDWIDTH 4 0\n"
                                 "BBX 3 3 0 0\nBITMAP\n40\nE0\nA0\nENDCHAR\n"
                                 "STARTCHAR uni006A\nENCODING 106\nSWIDTH 750 0\nDWIDTH 3 0\n"
                                 "BBX 2 2 1 -2\nBITMAP\n40\n80\nENDCHAR\n"
                                 "ENDFONT\n";
    EXPECT_EQ(writeBdf(font), expected);
    EXPECT_EQ(readBdf(expected).font, font);
}

// Malformed files are refused with the line that is wrong; the limits hold whatever the
// file claims.
TEST(Bdf, MalformedFilesAreRefusedWithTheirLine) {
    const std::string head = "STARTFONT 2.1\nSTARTPROPERTIES 2\nCHARSET_REGISTRY \"ISO10646\"\n"
                             "CHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 1\n"; // lines 1-6
    struct Case {
        const char* name;
        std::string text;
        const char* message; // part of the message
    };
    const Case cases[] = {
        {"not BDF", "hello\n", "line 1: not a BDF font"},
        {"no ENDFONT", head, "line 6: the file ends without ENDFONT"},
        {"bad number", head + "STARTCHAR a\nENCODING x\n", "line 8: \"x\" is not a number"},
        {"no BBX", head + "STARTCHAR a\nENCODING 65\nDWIDTH 1 0\nBITMAP\n", "line 10: the glyph that starts on line 7 has no BBX"},
        {"short row", head + "STARTCHAR a\nENCODING 65\nDWIDTH 9 0\nBBX 9 1 0 0\nBITMAP\nFF\nENDCHAR\nENDFONT\n",
         "line 12: \"FF\" is not a row of 4 hexadecimal digits"},
        {"too few rows", head + "STARTCHAR a\nENCODING 65\nDWIDTH 1 0\nBBX 1 2 0 0\nBITMAP\n80\nENDCHAR\n",
         "line 13: the BITMAP has 1 of its 2 rows"},
        {"huge box", head + "STARTCHAR a\nENCODING 65\nDWIDTH 1 0\nBBX 100000 1 0 0\n", "line 10: BBX 100000 is out of range"},
        {"properties short", "STARTFONT 2.1\nSTARTPROPERTIES 3\nA 1\nENDPROPERTIES\n", "line 4: ENDPROPERTIES after 1 of 3"},
        {"ends in glyph", head + "STARTCHAR a\nENCODING 65\n", "line 8: the file ends inside the glyph that starts on line 7"},
        {"code too large", head + "STARTCHAR a\nENCODING 2000000\n", "line 8: ENCODING 2000000 is out of range"},
    };
    for (const Case& c : cases) {
        try {
            readBdf(c.text);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const LibraryFontError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // Every glyph box at the largest side still stops at the pixel budget.
    std::string many = head;
    for (int i = 0; i < 80; ++i)
        many += "STARTCHAR a\nENCODING " + std::to_string(65 + i) + "\nDWIDTH 1 0\nBBX 1024 1024 0 0\nBITMAP\n";
    EXPECT_THROW(readBdf(many), LibraryFontError);
    // Another character set is refused naming it; an 8-bit set is mapped.
    std::string jis = "STARTFONT 2.1\nSTARTPROPERTIES 2\nCHARSET_REGISTRY \"JISX0208.1983\"\n"
                      "CHARSET_ENCODING \"0\"\nENDPROPERTIES\nCHARS 0\nENDFONT\n";
    try {
        readBdf(jis);
        ADD_FAILURE() << "JIS accepted";
    } catch (const LibraryFontError& e) {
        EXPECT_NE(std::string(e.what()).find("JISX0208.1983-0"), std::string::npos) << e.what();
    }
    const std::string latin2 = "STARTFONT 2.1\nSTARTPROPERTIES 2\nCHARSET_REGISTRY \"ISO8859\"\n"
                               "CHARSET_ENCODING \"2\"\nENDPROPERTIES\nCHARS 1\nSTARTCHAR aogonek\n"
                               "ENCODING 177\nDWIDTH 2 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n";
    const BdfFont l2 = readBdf(latin2);
    ASSERT_EQ(l2.font.glyphs.size(), 1u);
    EXPECT_EQ(l2.font.glyphs[0].code, U'ą');
}

// The bitmap fonts Debian ships read (misc-fixed through pcf2bdf), the cell and the glyphs
// as the font has them, and what they write again passes bdftopcf.
TEST(Bdf, ReadsTheMiscFixedFonts) {
    TempDir dir;
    const std::filesystem::path misc = "/usr/share/fonts/X11/misc";
    for (const char* name : {"6x13.pcf.gz", "5x7.pcf.gz", "10x20-ISO8859-2.pcf.gz", "9x15B.pcf.gz"}) {
        const std::filesystem::path pcf = misc / name;
        ASSERT_TRUE(std::filesystem::exists(pcf)) << pcf;
        const std::string bdf = runCommand("pcf2bdf '" + pcf.string() + "'");
        const BdfFont font = readBdf(bdf);
        EXPECT_GT(font.font.glyphs.size(), 150u) << name;
        EXPECT_EQ(font.family, "Fixed");
        ASSERT_NE(font.font.find(U'A'), nullptr) << name;
        EXPECT_GT(font.font.find(U'A')->ink.height(), 4);
        if (std::string(name).find("8859-2") != std::string::npos) {
            EXPECT_NE(font.font.find(U'ł'), nullptr);
        }
        const std::string again = writeBdf(font.font);
        EXPECT_EQ(readBdf(again).font.glyphs, font.font.glyphs) << name;
        EXPECT_EQ(bdftopcfMessages(dir, name, again), "rc=0\n") << name;
    }
}

// A .bdf or .pcf given as the font file is read by FreeType's drivers; a font of an 8-bit
// character set (ISO8859-2 here) through its set's table, as FreeType maps no Unicode for it.
// Either draws the same pixels as the project's own BDF reader gives, glyph for glyph, with the
// same advances.
TEST(Bdf, TheRendererAndTheReaderDrawTheSameLine) {
    TempDir dir;
    const std::u32string sample = U"Hxg,AQ|@ 09\u00e9\u0142";
    for (const auto& [name, pixels, fromPcf] : {std::tuple{"6x13.pcf.gz", 13, false},
                                                std::tuple{"10x20-ISO8859-2.pcf.gz", 20, false},
                                                std::tuple{"10x20-ISO8859-2.pcf.gz", 20, true}}) {
        const std::filesystem::path pcf = std::filesystem::path("/usr/share/fonts/X11/misc") / name;
        const std::filesystem::path bdf = dir / (std::string(name) + ".bdf");
        std::ofstream(bdf) << runCommand("pcf2bdf '" + pcf.string() + "'");
        const BdfFont read = readBdf(*readWholeFile(bdf));
        std::u32string text;
        for (char32_t c : sample)
            if (c == U' ' || read.font.find(c))
                text += c;
        render::TextRenderer renderer({"", pixels, 0, (fromPcf ? pcf : bdf).string(), 0});
        fontconv::FontModuleRequest request;
        request.faceName = read.family;
        for (char32_t c : text)
            if (c != U' ')
                request.text += static_cast<char16_t>(c);
        request.settings.WidthMode = fontconv::kWidthTighest;
        const LibraryFont rendered = libraryFont(fontconv::renderFont(request, renderer)).font;
        for (char32_t c : text)
            if (c != U' ') {
                ASSERT_NE(rendered.find(c), nullptr) << name << " " << static_cast<unsigned>(c);
                EXPECT_EQ(rendered.find(c)->advance, read.font.find(c)->advance) << name << " " << static_cast<unsigned>(c);
            }
        const MonoImage a = drawLine(rendered, text, 2), b = drawLine(read.font, text, 2);
        // The same ink, wherever each puts its line cell: compare from the baseline.
        const int shift = read.font.ascent - rendered.ascent;
        int inked = 0;
        for (int y = -2; y < b.height() + 2; ++y)
            for (int x = 0; x < std::max(a.width(), b.width()); ++x) {
                ASSERT_EQ(a.ink(x, y - shift), b.ink(x, y)) << name << " at " << x << "," << y;
                inked += b.ink(x, y);
            }
        EXPECT_GT(inked, 50) << name;
    }
}

// Into a hand-drawn font: Windows-1250 codes, each glyph at its offset from the baseline in a
// cell of ascent + descent rows; export -> import -> export is stable.
TEST(Bdf, HandDrawnFontsRoundTripThroughBdf) {
    for (const Fixture& f : fixtures()) {
        if (f.font.codeSpace != fontmodel::CodeSpace::Byte)
            continue;
        const LibraryFont lib = libraryFont(f.font).font;
        const BdfFont read = readBdf(writeBdf(lib));
        const sfg::LibraryImport imported = sfg::fontFromLibrary(read.font, "Hand");
        EXPECT_TRUE(imported.skipped.empty()) << f.name;
        EXPECT_TRUE(imported.clipped.empty()) << f.name;
        // The same defined glyphs, pixel for pixel.
        const fontmodel::Font back = sfg::toFont(imported.font);
        for (const fontmodel::Glyph& g : f.font.glyphs) {
            const fontmodel::Glyph* b = back.find(g.code);
            if (!g.defined) {
                EXPECT_TRUE(!b || !b->defined) << f.name << " " << unsigned(g.code);
                continue;
            }
            ASSERT_NE(b, nullptr) << f.name << " " << unsigned(g.code);
            EXPECT_TRUE(b->defined);
            EXPECT_EQ(b->pixels, g.pixels) << f.name << " " << unsigned(g.code);
        }
        fontmodel::Font backWithDescent = back;
        backWithDescent.ascent = f.font.ascent;
        EXPECT_EQ(writeBdf(libraryFont(backWithDescent).font), writeBdf(lib)) << f.name;
    }
    // Into a range of an existing font: only its codes, the rest named.
    sfg::SfgFont target = sfg::BuildEmptyFont(65, 66, 4, 6, false, u"");
    LibraryFont lib;
    lib.ascent = 5;
    lib.descent = 1;
    MonoImage dot(1, 1);
    dot.setInk(0, 0, true);
    lib.glyphs = {{U'A', 3, 1, -1, dot}, {U'Z', 3, 0, 0, dot}};
    const sfg::LibraryImport into = sfg::importIntoFont(target, lib);
    EXPECT_EQ(into.imported, 1);
    EXPECT_TRUE(into.skipped.empty());
    EXPECT_EQ(into.outsideRange, 1);
    EXPECT_TRUE(into.font.tbmp_buf[0].pixels.ink(1, 4));
    EXPECT_EQ(into.font.tbmp_buf[0].marker, '.');
    EXPECT_EQ(into.font.tbmp_buf[0].width(), 3);
}

namespace {

// The declarations of Adafruit GFX's gfxfont.h, written from the library's documentation.
constexpr const char* kGfxFontShim = R"(#pragma once
#include <stdint.h>
#ifdef __AVR__
#include <avr/pgmspace.h>
#else
#define PROGMEM
#endif
typedef struct {
  uint16_t bitmapOffset;
  uint8_t width;
  uint8_t height;
  uint8_t xAdvance;
  int8_t xOffset;
  int8_t yOffset;
} GFXglyph;
typedef struct {
  uint8_t *bitmap;
  GFXglyph *glyph;
  uint16_t first;
  uint16_t last;
  uint8_t yAdvance;
} GFXfont;
)";

// Prints the pixels a string of codes lights, walked as Adafruit_GFX::write() and drawChar()
// walk a glyph: the cursor on the baseline, bits running on across the rows.
constexpr const char* kGfxDraw = R"(#include "gfxfont.h"
#include "font.h"
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    const GFXfont* f = &TestFont;
    int cursor = 0;
    for (int a = 1; a < argc; ++a) {
        unsigned c = (unsigned)strtoul(argv[a], 0, 10);
        if (c < f->first || c > f->last) continue;
        const GFXglyph* g = &f->glyph[c - f->first];
        const uint8_t* bitmap = f->bitmap;
        unsigned bo = g->bitmapOffset;
        uint8_t bits = 0, bit = 0;
        for (int yy = 0; yy < g->height; ++yy)
            for (int xx = 0; xx < g->width; ++xx) {
                if (!(bit++ & 7)) bits = bitmap[bo++];
                if (bits & 0x80) printf("%d,%d\n", cursor + g->xOffset + xx, g->yOffset + yy);
                bits <<= 1;
            }
        cursor += g->xAdvance;
    }
    printf("end %d %d\n", cursor, f->yAdvance);
    return 0;
}
)";

// The same pixels from the model (rows `rowShift` lower: 1 for GFX, whose cursor row is the
// row just above the model's baseline).
std::string expectedPixels(const LibraryFont& lib, const std::u32string& text, int rowShift = 0) {
    std::ostringstream out;
    int cursor = 0;
    for (char32_t c : text) {
        const LibraryGlyph* g = lib.find(c);
        if (!g)
            continue;
        for (int y = 0; y < g->ink.height(); ++y)
            for (int x = 0; x < g->ink.width(); ++x)
                if (g->ink.ink(x, y))
                    out << cursor + g->xOffset + x << "," << g->yOffset + y + rowShift << "\n";
        cursor += g->advance;
    }
    out << "end " << cursor << " " << lib.lineHeight() << "\n";
    return out.str();
}

LibraryFont byteCoded(const LibraryFont& lib, const std::string& codePage) {
    if (codePage.empty())
        return lib;
    const auto page = glyphmill::findCodePage(codePage);
    LibraryFont out = lib;
    for (LibraryGlyph& g : out.glyphs)
        g.code = *page->byteOf(static_cast<char16_t>(g.code));
    std::sort(out.glyphs.begin(), out.glyphs.end(),
              [](const LibraryGlyph& a, const LibraryGlyph& b) { return a.code < b.code; });
    return out;
}

} // namespace

// Every fixture written, decoded by the project's decoder and compared with the model;
// compiled with gcc and g++ (warnings as errors) and avr-gcc; drawn by a host program the way
// the library walks a glyph.
TEST(GfxFont, EveryFixtureDecodesCompilesAndDraws) {
    TempDir dir;
    std::ofstream(dir / "gfxfont.h") << kGfxFontShim;
    std::ofstream(dir / "draw.c") << kGfxDraw;
    for (const Fixture& f : fixtures()) {
        const LibraryFont lib = libraryFont(f.font).font;
        GfxOptions options;
        options.name = "TestFont";
        options.codePage = f.codePage;
        const GfxFontOutput out = writeGfxFont(lib, options);
        const GfxDecoded back = decodeGfxFont(out.text);
        const LibraryFont coded = byteCoded(lib, f.codePage);
        expectSameGlyphs(coded, back.font, f.name);
        EXPECT_EQ(back.yAdvance, lib.lineHeight());
        EXPECT_EQ(out.flashBytes, back.bitmap.size() + back.records.size() * 7 + 9) << f.name;
        EXPECT_NE(out.text.find("// Flash: "), std::string::npos);

        std::ofstream(dir / "font.h", std::ios::binary) << out.text;
        const std::string d = dir.path().string();
        for (const std::string compiler : {"gcc -x c", "g++ -x c++"}) {
            const std::string messages = runCommand(
                "cd '" + d + "' && " + compiler + " -std=" + (compiler[0] == 'g' && compiler[1] == 'c' ? "c99" : "c++17") +
                " -Wall -Wextra -Werror -o draw draw.c 2>&1; echo rc=$?");
            ASSERT_EQ(messages, "rc=0\n") << f.name << " " << compiler;
        }
        std::u32string text;
        std::string args;
        for (const LibraryGlyph& g : coded.glyphs) {
            text += g.code;
            args += " " + std::to_string(static_cast<unsigned>(g.code));
        }
        EXPECT_EQ(runCommand("'" + d + "/draw'" + args), expectedPixels(coded, text, 1)) << f.name;
        std::ofstream(dir / "avr.c") << "#include \"gfxfont.h\"\n#include \"font.h\"\n"
                                        "const GFXfont* use(void) { return &TestFont; }\n";
        EXPECT_EQ(runCommand("cd '" + d + "' && avr-gcc -mmcu=atmega328p -Os -Wall -Wextra -Werror -c avr.c 2>&1; echo rc=$?"),
                  "rc=0\n")
            << f.name;
    }
}

// Two glyphs and the space written by hand from the format's description: bits not padded
// between rows, each glyph from a new byte, a gap record between codes.
TEST(GfxFont, TinyFontMatchesHandWrittenBytes) {
    LibraryFont font;
    font.name = "Tiny";
    font.pixelSize = 4;
    font.ascent = 3;
    font.descent = 1;
    MonoImage a(3, 3); // .#.  ###  #.#  -> 010 111 101 -> 0101 1110 1(000 0000) = 0x5E 0x80
    a.setInk(1, 0, true);
    for (int x = 0; x < 3; ++x)
        a.setInk(x, 1, true);
    a.setInk(0, 2, true);
    a.setInk(2, 2, true);
    MonoImage c(2, 2); // #. .#  -> 1001 -> 0x90
    c.setInk(0, 0, true);
    c.setInk(1, 1, true);
    font.glyphs = {{U' ', 2, 0, 0, {}}, {U'!', 4, 0, -3, a}, {U'#', 3, 1, -1, c}};
    GfxOptions options;
    options.name = "Tiny4px";
    const std::string expected =
        "// Tiny 4 px: an Adafruit GFX font (GFXfont), made by Glyphmill\n"
        "// Codes 0x20-0x23, 4 records; the characters' own codes (Latin-1).\n"
        "// Flash: 40 bytes (bits 3, glyph records 4 x 7, font record 9 on AVR).\n"
        "// Include it after Adafruit_GFX.h.\n"
        "\n"
        "const uint8_t Tiny4pxBitmaps[] PROGMEM = {\n"
        "  0x5E, 0x80, 0x90\n"
        "};\n"
        "\n"
        "const GFXglyph Tiny4pxGlyphs[] PROGMEM = {\n"
        "  {     0,   0,   0,   2,    0,    0 },  // 0x20 ' '\n"
        "  {     0,   3,   3,   4,    0,   -2 },  // 0x21 '!'\n"
        "  {     2,   0,   0,   0,    0,    0 },  // 0x22 (none)\n"
        "  {     2,   2,   2,   3,    1,    0 }   // 0x23 '#'\n"
        "};\n"
        "\n"
        "const GFXfont Tiny4px PROGMEM = {\n"
        "  (uint8_t  *)Tiny4pxBitmaps,\n"
        "  (GFXglyph *)Tiny4pxGlyphs,\n"
        "  0x20, 0x23, 4 };\n";
    EXPECT_EQ(writeGfxFont(font, options).text, expected);
    const GfxDecoded d = decodeGfxFont(expected);
    EXPECT_EQ(d.bitmap, (std::vector<std::uint8_t>{0x5E, 0x80, 0x90}));
    EXPECT_EQ(d.font.glyphs, font.glyphs);
}

// A glyph written by hand in the stock fonts' convention (yOffset = 1 - top: the bottom row on
// the cursor's row) decodes to the rows the BDF of that glyph gives; the writer writes it so.
TEST(GfxFont, TheStockBaselineConvention) {
    const std::string gfx = "const uint8_t FBitmaps[] PROGMEM = { 0x5E, 0x80 };\n"
                            "const GFXglyph FGlyphs[] PROGMEM = {\n"
                            "  { 0, 3, 3, 4, 0, -2 } }; // 'A': three rows, the last on the cursor row\n"
                            "const GFXfont F PROGMEM = { (uint8_t *)FBitmaps, (GFXglyph *)FGlyphs, 0x41, 0x41, 4 };\n";
    const std::string bdf = "STARTFONT 2.1\nFONT f\nSIZE 4 75 75\nFONTBOUNDINGBOX 3 3 0 0\nSTARTPROPERTIES 4\n"
                            "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nFONT_ASCENT 3\nFONT_DESCENT 1\n"
                            "ENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 4 0\n"
                            "BBX 3 3 0 0\nBITMAP\n40\nE0\nA0\nENDCHAR\nENDFONT\n";
    const LibraryFont fromGfx = decodeGfxFont(gfx).font;
    const LibraryFont fromBdf = readBdf(bdf).font;
    ASSERT_EQ(fromGfx.glyphs.size(), 1u);
    ASSERT_NE(fromBdf.find(U'A'), nullptr);
    EXPECT_EQ(fromGfx.glyphs[0].yOffset, fromBdf.find(U'A')->yOffset);
    EXPECT_EQ(fromGfx.glyphs[0].ink, fromBdf.find(U'A')->ink);
    EXPECT_EQ(fromGfx.ascent, 3);
    GfxOptions options;
    options.name = "F";
    EXPECT_NE(writeGfxFont(fromBdf, options).text.find("{     0,   3,   3,   4,    0,   -2 }"), std::string::npos);
}

// What the 8-bit fields cannot hold is refused before a line is written, naming the field;
// characters past the codes are named with the way out.
TEST(GfxFont, RefusesWhatTheFieldsCannotHold) {
    auto refusal = [](const LibraryFont& font, const GfxOptions& options) {
        try {
            writeGfxFont(font, options);
        } catch (const LibraryFontError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    LibraryFont font;
    font.ascent = 10;
    font.descent = 2;
    font.glyphs = {{U'A', 300, 0, -5, MonoImage(3, 3)}};
    font.glyphs[0].ink.setInk(0, 0, true);
    EXPECT_NE(refusal(font, {}).find("has an advance of 300; a GFXglyph holds 0 to 255"), std::string::npos);
    font.glyphs[0].advance = 3;
    font.glyphs[0].yOffset = -200;
    EXPECT_NE(refusal(font, {}).find("y offset of -199"), std::string::npos); // 1 - top
    font.glyphs[0].yOffset = -3;
    font.descent = 250;
    EXPECT_NE(refusal(font, {}).find("8-bit yAdvance"), std::string::npos);
    font.descent = 2;
    font.glyphs.push_back({U'ł', 3, 0, -3, font.glyphs[0].ink});
    EXPECT_NE(refusal(font, {}).find("ł (U+0142)"), std::string::npos);
    GfxOptions latin2;
    latin2.codePage = "iso-8859-2";
    EXPECT_EQ(refusal(font, latin2), "accepted");
    GfxOptions wide;
    wide.wideRange = true;
    const GfxFontOutput w = writeGfxFont(font, wide);
    EXPECT_NE(w.text.find("a 16-bit Unicode range"), std::string::npos);
    EXPECT_EQ(w.last, 0x142u);
    // Bits past the 16-bit offset.
    LibraryFont big;
    big.ascent = 200;
    for (char32_t c = 0x21; c < 0x21 + 20; ++c) {
        MonoImage ink(200, 200);
        ink.setInk(0, 0, true);
        ink.setInk(199, 199, true);
        big.glyphs.push_back({c, 200, 0, -100, ink});
    }
    EXPECT_NE(refusal(big, {}).find("65,535 bytes"), std::string::npos);
}

// The module's own text read back by its decoder, for every layout: each glyph's pixels and
// width as the font model holds them, by the module's codes.
TEST(ModuleText, EveryLayoutDecodesToTheModel) {
    struct Layout {
        const char* name;
        fontconv::Orientation orientation;
        bool ranges, cropped, rle, split;
        const char* codePage;
    };
    const Layout layouts[] = {
        {"rows", fontconv::Orientation::Horizontal, false, false, false, false, ""},
        {"columns", fontconv::Orientation::Vertical, false, false, false, false, ""},
        {"ranges", fontconv::Orientation::Horizontal, true, false, false, false, ""},
        {"cropped columns", fontconv::Orientation::Vertical, false, true, false, false, ""},
        {"ranges cropped rle split", fontconv::Orientation::Horizontal, true, true, true, true, ""},
        {"rle", fontconv::Orientation::Horizontal, false, false, true, false, ""},
        {"code page", fontconv::Orientation::Horizontal, false, false, false, false, "windows-1250"},
        {"code page ranges columns", fontconv::Orientation::Vertical, true, false, false, false, "iso-8859-2"},
    };
    render::TextRenderer renderer({"DejaVu Sans", 16, 0});
    for (const Layout& l : layouts) {
        fontconv::FontModuleRequest request;
        request.faceName = "DejaVu Sans";
        request.sizeText = "16px";
        request.text = u"Ag|~" + kPolish;
        request.orientation = l.orientation;
        request.settings.WidthMode = fontconv::kWidthTighest;
        request.settings.RangesLayout = l.ranges;
        request.settings.HeightMode = l.cropped ? 1 : 0;
        request.settings.Compressed = l.rle;
        request.settings.SplitArrays = l.split;
        request.settings.CodePage = l.codePage;
        request.dateTime = "D";
        const fontconv::FontModule module = fontconv::renderFontModule(request, renderer);
        const fontconv::DecodedModule back = fontconv::decodeModuleText(
            fontconv::joinLines(module.sourceLines), fontconv::joinLines(module.headerLines));
        EXPECT_EQ(back.codePage, l.codePage) << l.name;
        EXPECT_EQ(back.interspacePixels, request.settings.InterspacePixels);
        const fontmodel::Font model = fontconv::renderFont(request, renderer);
        ASSERT_EQ(back.font.glyphs.size(), model.glyphs.size()) << l.name;
        const auto page = glyphmill::findCodePage(l.codePage);
        for (const fontmodel::Glyph& g : model.glyphs) {
            const char32_t code = page ? *page->byteOf(static_cast<char16_t>(g.code)) : g.code;
            const fontmodel::Glyph* d = back.font.find(code);
            ASSERT_NE(d, nullptr) << l.name << " " << unsigned(g.code);
            EXPECT_EQ(d->advance, g.advance) << l.name;
            EXPECT_EQ(d->pixels, g.pixels) << l.name << " " << unsigned(g.code);
        }
    }
    // A text that is no module, or whose table points past its bits, is refused.
    EXPECT_THROW(fontconv::decodeModuleText("int x = 1;", ""), fontconv::DecodeError);
}

// The preview draws, from the written bytes decoded by each format's decoder, the line the
// model draws: BDF and GFXfont from the pen on the baseline, the module cell by cell.
TEST(FirmwarePreview, EveryFormatDrawsTheModelsLine) {
    for (const Fixture& f : fixtures()) {
        const LibraryFont lib = libraryFont(f.font).font;
        LibraryWriteOptions options;
        options.codePage = f.codePage;
        std::u32string sample;
        for (const LibraryGlyph& g : lib.glyphs)
            sample += g.code;
        sample += U'\u4E00'; // in no font: drawn as nothing
        for (const FontFormat format : {FontFormat::Bdf, FontFormat::GfxFont, FontFormat::Lvgl, FontFormat::U8g2}) {
            if (format == FontFormat::U8g2 && f.name.find("tall") != std::string::npos)
                continue; // past u8g2's 255-byte glyph record
            const LibraryOutput written = writeLibraryFormat(format, f.font, options);
            const PreviewLine line = previewLine(decodeWritten(format, written.text, options), sample);
            EXPECT_EQ(line.picture, drawLine(lib, sample, 2)) << f.name << " " << formatKey(format);
            EXPECT_EQ(line.missing, U"\u4E00");
        }
    }
    // The module: each glyph's cell at the pen, the pen moved by its width and the interspace.
    render::TextRenderer renderer({"DejaVu Sans", 16, 0});
    fontconv::FontModuleRequest request;
    request.faceName = "DejaVu Sans";
    request.sizeText = "16px";
    request.text = u"AVj";
    request.dateTime = "D";
    const fontconv::FontModule module = fontconv::renderFontModule(request, renderer);
    const FirmwareFont decoded = firmwareFontOfModule(
        fontconv::decodeModuleText(fontconv::joinLines(module.sourceLines), fontconv::joinLines(module.headerLines)),
        module.flashBytes);
    EXPECT_EQ(decoded.flashBytes, module.flashBytes);
    const fontmodel::Font model = fontconv::renderFont(request, renderer);
    const MonoImage line = previewLine(decoded, U"VA j").picture;
    const int inter = request.settings.InterspacePixels;
    int pen = 2;
    for (char32_t c : std::u32string(U"VA j")) {
        if (c == U' ') {
            pen += request.settings.SpacePixels;
            continue;
        }
        const fontmodel::Glyph* g = model.find(c);
        for (int y = 0; y < model.height; ++y)
            for (int x = 0; x < g->advance; ++x)
                EXPECT_EQ(line.ink(pen + x, y), g->pixels.ink(x, y)) << char(c) << " " << x << "," << y;
        pen += g->advance + inter;
    }
}

namespace {

// Prints the pixels a string of codes lights, found and walked as LVGL's fmt_txt code finds
// and walks a glyph: the first map whose range holds the code decides, a sparse map by its
// sorted list; the bits run on across rows; the box's bottom ofs_y above the baseline.
constexpr const char* kLvglDraw = R"(#include "lvgl.h"
#include <stdio.h>
#include <stdlib.h>
LV_FONT_DECLARE(TestFont)
#ifdef __cplusplus
extern "C" {
#endif
bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t* f, lv_font_glyph_dsc_t* d, uint32_t a, uint32_t b) {
    (void)f; (void)d; (void)a; (void)b; return false;
}
#if LVGL_VERSION_MAJOR == 8
const uint8_t* lv_font_get_bitmap_fmt_txt(const lv_font_t* f, uint32_t a) { (void)f; (void)a; return NULL; }
#else
const void* lv_font_get_bitmap_fmt_txt(lv_font_glyph_dsc_t* d, lv_draw_buf_t* b) { (void)d; (void)b; return NULL; }
#endif
#ifdef __cplusplus
}
#endif
static unsigned glyphId(const lv_font_fmt_txt_dsc_t* f, uint32_t letter) {
    for (unsigned i = 0; i < f->cmap_num; ++i) {
        const lv_font_fmt_txt_cmap_t* m = &f->cmaps[i];
        uint32_t rcp = letter - m->range_start;
        if (rcp >= m->range_length) continue;
        if (m->type == LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY) return m->glyph_id_start + rcp;
        if (m->type == LV_FONT_FMT_TXT_CMAP_SPARSE_TINY) {
            int lo = 0, hi = (int)m->list_length - 1;
            while (lo <= hi) {
                int mid = (lo + hi) / 2;
                if (m->unicode_list[mid] == rcp) return m->glyph_id_start + (unsigned)mid;
                if (m->unicode_list[mid] < rcp) lo = mid + 1; else hi = mid - 1;
            }
        }
        return 0;
    }
    return 0;
}
int main(int argc, char** argv) {
    const lv_font_fmt_txt_dsc_t* f = (const lv_font_fmt_txt_dsc_t*)TestFont.dsc;
    int cursor = 0;
    for (int a = 1; a < argc; ++a) {
        unsigned id = glyphId(f, (uint32_t)strtoul(argv[a], 0, 10));
        if (id == 0) continue;
        const lv_font_fmt_txt_glyph_dsc_t* g = &f->glyph_dsc[id];
        unsigned long bit = (unsigned long)g->bitmap_index * 8;
        const unsigned bpp = f->bpp, mask = (1u << bpp) - 1;
        for (int y = 0; y < g->box_h; ++y)
            for (int x = 0; x < g->box_w; ++x, bit += bpp) {
                unsigned level = (f->glyph_bitmap[bit / 8] >> (8 - bpp - bit % 8)) & mask;
                if (level && bpp == 1)
                    printf("%d,%d\n", cursor + g->ofs_x + x, -(g->ofs_y + g->box_h) + y);
                else if (level)
                    printf("%d,%d:%u\n", cursor + g->ofs_x + x, -(g->ofs_y + g->box_h) + y, level);
            }
        cursor += g->adv_w >> 4;
    }
    printf("end %d %d\n", cursor, (int)TestFont.line_height);
    return 0;
}
)";

} // namespace

// Every fixture written as an LVGL font, decoded and compared with the model; compiled as C
// and as C++ against LVGL 8.3, 9.2 and 9.3 (warnings as errors) and drawn by a host program
// the way LVGL finds and walks a glyph.
TEST(LvglFont, EveryFixtureDecodesCompilesForThreeVersionsAndDraws) {
    TempDir dir;
    std::ofstream(dir / "draw.c") << kLvglDraw;
    const std::string shims = std::string(GLYPHMILL_TEST_DATA) + "/lvgl";
    for (const Fixture& f : fixtures()) {
        const LibraryFont lib = libraryFont(f.font).font;
        LvglOptions options;
        options.name = "TestFont";
        const LvglFontOutput out = writeLvglFont(lib, options);
        const LibraryFont back = decodeLvglFont(out.text);
        expectSameGlyphs(lib, back, f.name);
        EXPECT_EQ(back.ascent, lib.ascent);
        EXPECT_EQ(back.descent, lib.descent);
        std::ofstream(dir / "font.c", std::ios::binary) << out.text;
        std::u32string text;
        std::string args;
        for (const LibraryGlyph& g : lib.glyphs) {
            text += g.code;
            args += " " + std::to_string(static_cast<unsigned>(g.code));
        }
        const std::string d = dir.path().string();
        for (const char* version : {"v8.3", "v9.2", "v9.3"}) {
            for (const std::string compiler : {"gcc -std=c99 -x c", "g++ -std=c++20 -x c++"}) {
                const std::string build = "cd '" + d + "' && " + compiler + " -Wall -Wextra -Werror -DLV_LVGL_H_INCLUDE_SIMPLE -I'" +
                                          shims + "/" + version + "' font.c draw.c -o draw 2>&1; echo rc=$?";
                ASSERT_EQ(runCommand(build), "rc=0\n") << f.name << " " << version << " " << compiler;
                EXPECT_EQ(runCommand("'" + d + "/draw'" + args), expectedPixels(lib, text))
                    << f.name << " " << version << " " << compiler;
            }
        }
    }
}

// Three glyphs written by hand from the format's description: id 0 reserved, adv_w in 1/16
// pixel, ofs_y the box's bottom above the baseline, the bits run on across rows, one map for
// the run of two codes and the single code its own range.
TEST(LvglFont, TinyFontMatchesHandWrittenTables) {
    LibraryFont font;
    font.name = "Tiny";
    font.pixelSize = 4;
    font.ascent = 3;
    font.descent = 1;
    MonoImage a(3, 3); // .#. ### #.# -> 010 111 101 -> 0x5E 0x80
    a.setInk(1, 0, true);
    for (int x = 0; x < 3; ++x)
        a.setInk(x, 1, true);
    a.setInk(0, 2, true);
    a.setInk(2, 2, true);
    MonoImage j(2, 2); // .# #. -> 0110 -> 0x60
    j.setInk(1, 0, true);
    j.setInk(0, 1, true);
    font.glyphs = {{U' ', 2, 0, 0, {}}, {U'!', 4, 0, -3, a}, {U'j', 3, 1, 0, j}};
    LvglOptions options;
    options.name = "Tiny4px";
    const std::string text = writeLvglFont(font, options).text;
    auto has = [&](const std::string& piece) {
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    };
    has("static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {\n"
        "    /* U+0021 \"!\" */\n    0x5E, 0x80,\n\n    /* U+006A \"j\" */\n    0x60,\n\n};");
    has("    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0} /* id 0 reserved */,\n"
        "    {.bitmap_index = 0, .adv_w = 32, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0} /* U+0020 */,\n"
        "    {.bitmap_index = 0, .adv_w = 64, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0} /* U+0021 */,\n"
        "    {.bitmap_index = 2, .adv_w = 48, .box_w = 2, .box_h = 2, .ofs_x = 1, .ofs_y = -2} /* U+006A */\n};");
    has("static const uint16_t unicode_list_0[] = {\n    0, 1, 74\n};");
    has("    {.range_start = 32, .range_length = 75, .glyph_id_start = 1, .unicode_list = unicode_list_0, "
        ".glyph_id_ofs_list = NULL, .list_length = 3, .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY}\n};");
    has("    .line_height = 4,\n    .base_line = 1,");
    has("#if LVGL_VERSION_MAJOR == 8\n    .cache = &cache,\n#endif");
    has("#if LV_VERSION_CHECK(9, 3, 0)\n    .static_bitmap = 0,\n#endif");
    has("#if LV_VERSION_CHECK(8, 2, 0) || LVGL_VERSION_MAJOR >= 9\n    .fallback = NULL,\n#endif");
    EXPECT_EQ(decodeLvglFont(text).glyphs, font.glyphs);
}

namespace {

// The u8g2 shim: what a u8g2 font file needs of u8g2.h.
constexpr const char* kU8g2Shim = R"(#pragma once
#include <stdint.h>
#ifdef __AVR__
#include <avr/pgmspace.h>
#define U8G2_FONT_SECTION(name) __attribute__((section(".progmem." name)))
#else
#define U8G2_FONT_SECTION(name)
#endif
)";

// Prints the pixels a string of codes lights, each glyph found and drawn as u8g2 finds and
// draws it: codes up to 255 from the header's start of "A" or "a" record by record, the others
// through the Unicode jump table; the fields and runs read lowest bit first, the signed ones
// offset by half their range, runs wrapping at the glyph's width, a pair repeated while a 1
// follows it.
constexpr const char* kU8g2Draw = R"(#include "u8g2.h"
#include "font.c"
#include <stdio.h>
#include <stdlib.h>
static const uint8_t* ptr; static unsigned bitPos;
static unsigned bits(unsigned cnt) {
    unsigned val = 0, i;
    for (i = 0; i < cnt; ++i) {
        val |= (unsigned)((*ptr >> bitPos) & 1u) << i;
        if (++bitPos == 8) { bitPos = 0; ++ptr; }
    }
    return val;
}
static int sbits(unsigned cnt) { return (int)bits(cnt) - (1 << (cnt - 1)); }
static unsigned word(const uint8_t* p) { return ((unsigned)p[0] << 8) | p[1]; }
static const uint8_t* glyph(const uint8_t* f, unsigned enc) {
    const uint8_t* p = f + 23;
    if (enc <= 255) {
        if (enc >= 'a') p += word(f + 19); else if (enc >= 'A') p += word(f + 17);
        for (;;) {
            if (p[1] == 0) return 0;
            if (p[0] == enc) return p + 2;
            p += p[1];
        }
    } else {
        const uint8_t* table = p + word(f + 21);
        unsigned e;
        p = table;
        do { p += word(table); e = word(table + 2); table += 4; } while (e < enc);
        for (;;) {
            e = word(p);
            if (e == 0) return 0;
            if (e == enc) return p + 3;
            p += p[2];
        }
    }
}
int main(int argc, char** argv) {
    const uint8_t* f = TestFont;
    int cursor = 0;
    for (int a = 1; a < argc; ++a) {
        const uint8_t* g = glyph(f, (unsigned)strtoul(argv[a], 0, 10));
        if (!g) continue;
        ptr = g; bitPos = 0;
        unsigned w = bits(f[4]), h = bits(f[5]);
        int x = sbits(f[6]), y = sbits(f[7]), d = sbits(f[8]);
        if (w > 0) {
            unsigned lx = 0, ly = 0;
            while (ly < h) {
                unsigned zeros = bits(f[2]), ones = bits(f[3]);
                do {
                    unsigned k;
                    for (k = 0; k < zeros + ones; ++k) {
                        if (k >= zeros) printf("%d,%d\n", cursor + x + (int)lx, -(int)(h + y) + (int)ly);
                        if (++lx == w) { lx = 0; ++ly; }
                    }
                } while (bits(1));
            }
        }
        cursor += d;
    }
    printf("end %d\n", cursor);
    return 0;
}
)";

std::string expectedU8g2Pixels(const LibraryFont& lib, const std::u32string& text) {
    std::string all = expectedPixels(lib, text);
    all.erase(all.rfind("end "));
    int cursor = 0;
    for (char32_t c : text)
        if (const LibraryGlyph* g = lib.find(c))
            cursor += g->advance;
    return all + "end " + std::to_string(cursor) + "\n";
}

} // namespace

// Every fixture written as a u8g2 font, decoded and compared with the model; compiled with
// gcc, g++ and avr-gcc; its string walked by a host program as u8g2 finds and draws glyphs.
TEST(U8g2Font, EveryFixtureDecodesCompilesAndDraws) {
    TempDir dir;
    std::ofstream(dir / "u8g2.h") << kU8g2Shim;
    std::ofstream(dir / "draw.c") << kU8g2Draw;
    for (const Fixture& f : fixtures()) {
        const LibraryFont lib = libraryFont(f.font).font;
        U8g2Options options;
        options.name = "TestFont";
        U8g2FontOutput out;
        try {
            out = writeU8g2Font(lib, options);
        } catch (const LibraryFontError& e) {
            // The tall and wide fixtures pass the 255-byte glyph record: refused, named.
            EXPECT_NE(f.name.find("tall"), std::string::npos) << f.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("at most 255"), std::string::npos) << e.what();
            continue;
        }
        expectSameGlyphs(lib, decodeU8g2Font(out.text), f.name);
        EXPECT_EQ(decodeU8g2Bytes(out.bytes).glyphs, decodeU8g2Font(out.text).glyphs);
        std::ofstream(dir / "font.c", std::ios::binary) << out.text;
        std::u32string text;
        std::string args;
        for (const LibraryGlyph& g : lib.glyphs) {
            text += g.code;
            args += " " + std::to_string(static_cast<unsigned>(g.code));
        }
        const std::string d = dir.path().string();
        for (const std::string compiler : {"gcc -std=c99 -x c", "g++ -std=c++17 -x c++"}) {
            ASSERT_EQ(runCommand("cd '" + d + "' && " + compiler + " -Wall -Wextra -Werror -I. draw.c -o draw 2>&1; echo rc=$?"),
                      "rc=0\n")
                << f.name << " " << compiler;
            EXPECT_EQ(runCommand("'" + d + "/draw'" + args), expectedU8g2Pixels(lib, text)) << f.name << " " << compiler;
        }
        std::ofstream(dir / "avr.c") << "#include \"u8g2.h\"\n#include \"font.c\"\nconst uint8_t* use(void) { return TestFont; }\n";
        EXPECT_EQ(runCommand("cd '" + d + "' && avr-gcc -mmcu=atmega328p -Os -Wall -Wextra -Werror -I. -c avr.c 2>&1; echo rc=$?"),
                  "rc=0\n")
            << f.name;
    }
}

// Two glyphs written by hand from the format's description: the header's field widths and
// start positions, each field lowest bit first, the run pair with its repeat bit, the empty
// Unicode part (a jump table of one entry, 0xFFFF, then the end).
TEST(U8g2Font, TinyFontMatchesHandWrittenBytes) {
    LibraryFont font;
    font.name = "Tiny";
    MonoImage bar(1, 2);
    bar.setInk(0, 0, true);
    bar.setInk(0, 1, true);
    font.glyphs = {{U' ', 2, 0, 0, {}}, {U'I', 2, 0, -2, bar}};
    const std::vector<std::uint8_t> expected = {
        2, 0, 1, 1, 1, 2, 1, 1, 3, // count, mode, run widths 1 and 1, w 1, h 2, x 1, y 1, advance 3 bits
        1, 2, 0, 0,                // the font box
        0, 0, 0, 0,                // no "A", "g" or "(": no reference heights
        0, 3, 0, 7, 0, 9,          // "A" starts at 3 (the "I"), "a" at the end (7), Unicode at 9
        0x20, 3, 0xD8,             // space: w 0, h 0, x 0+1, y 0+1, advance 2+4
        0x49, 4, 0xDD, 0x06,       // I: w 1, h 2, x 1, y 1, advance 6; runs 0 and 1, repeated once, then 0
        0, 0,                      // the end of the 8-bit part
        0, 4, 0xFF, 0xFF,          // the jump table: its one entry
        0, 0,                      // the end of the Unicode part
    };
    const U8g2FontOutput out = writeU8g2Font(font, {"Tiny", ""});
    EXPECT_EQ(out.bytes, expected);
    EXPECT_EQ(decodeU8g2Bytes(expected).glyphs, font.glyphs);
    EXPECT_NE(out.text.find("const uint8_t Tiny[38] U8G2_FONT_SECTION(\"Tiny\") =\n"), std::string::npos) << out.text;
}

// Coverage in levels: round(v * (2^n - 1) / 255), at the boundaries of each level.
TEST(GreyGlyphs, CoverageIsQuantisedToTheNearestLevel) {
    struct Case {
        int coverage, bits, level;
    };
    const Case cases[] = {
        {0, 2, 0},   {42, 2, 0},  {43, 2, 1},  {127, 2, 1}, {128, 2, 2}, {212, 2, 2},
        {213, 2, 3}, {255, 2, 3}, {0, 4, 0},   {8, 4, 0},   {9, 4, 1},   {25, 4, 1},
        {26, 4, 2},  {246, 4, 14}, {247, 4, 15}, {255, 4, 15}, {-5, 4, 0}, {300, 2, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::quantizeCoverage(c.coverage, c.bits), c.level) << c.coverage << " in " << c.bits << " bits";
}

namespace {

fontmodel::Font greyFont(const std::u16string& text, int pixels, int bits) {
    render::TextRenderer renderer({"DejaVu Sans", pixels, 0});
    fontconv::FontModuleRequest request;
    request.faceName = "DejaVu Sans";
    request.text = text;
    request.settings.BitsPerPixel = bits;
    return fontconv::renderGreyFont(request, renderer);
}

// The pixels and levels a string lights, from the model, as the LVGL walk prints them.
std::string expectedLevels(const LibraryFont& lib, const std::u32string& text) {
    std::ostringstream out;
    int cursor = 0;
    for (char32_t c : text) {
        const LibraryGlyph* g = lib.find(c);
        if (!g)
            continue;
        for (int y = 0; y < g->ink.height(); ++y)
            for (int x = 0; x < g->ink.width(); ++x)
                if (const int level = g->level(x, y))
                    out << cursor + g->xOffset + x << "," << g->yOffset + y << ":" << level << "\n";
        cursor += g->advance;
    }
    out << "end " << cursor << " " << lib.lineHeight() << "\n";
    return out.str();
}

} // namespace

// Anti-aliased fonts: each glyph's levels the renderer's coverage quantised, placed from the
// pen on the baseline; written as LVGL at 2 and 4 bits a pixel, decoded back level for level,
// compiled for LVGL 8 and 9 and walked as LVGL walks a glyph; the other formats refuse them.
TEST(GreyGlyphs, LvglWritesTwoAndFourBitsAndTheOthersRefuse) {
    TempDir dir;
    std::ofstream(dir / "draw.c") << kLvglDraw;
    const std::string shims = std::string(GLYPHMILL_TEST_DATA) + "/lvgl";
    render::TextRenderer renderer({"DejaVu Sans", 20, 0});
    for (const int bits : {2, 4}) {
        const fontmodel::Font font = greyFont(u"Ag\u0105W.", 20, bits);
        EXPECT_EQ(font.bitsPerPixel, bits);
        // The model holds the renderer's levels where the renderer put them.
        const render::GreyGlyph g = renderer.greyGlyph(u'g', bits);
        const fontmodel::Glyph* model = font.find(U'g');
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->penAdvance, g.advance);
        EXPECT_EQ(model->bearing, g.left);
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c)
                ASSERT_EQ(model->levels[static_cast<size_t>(font.baseline() - g.top + r) * model->pixels.width() + c], g.at(c, r));
        EXPECT_TRUE(std::any_of(model->levels.begin(), model->levels.end(), [&](std::uint8_t v) { return v > 0 && v < (1 << bits) - 1; }))
            << "no level between paper and ink";
        for (const fontmodel::Glyph& glyph : font.glyphs) // the ink is every level above paper
            ASSERT_EQ(glyph.pixels, fontmodel::glyphPicture(glyph, bits).ink()) << char(glyph.code);

        const LibraryFont lib = libraryFont(font).font;
        LvglOptions options;
        options.name = "TestFont";
        const LvglFontOutput out = writeLvglFont(lib, options);
        EXPECT_NE(out.text.find(".bpp = " + std::to_string(bits) + ","), std::string::npos);
        const LibraryFont back = decodeLvglFont(out.text);
        EXPECT_EQ(back.bitsPerPixel, bits);
        expectSameGlyphs(lib, back, "grey " + std::to_string(bits));
        std::ofstream(dir / "font.c", std::ios::binary) << out.text;
        std::u32string text;
        std::string args;
        for (const LibraryGlyph& lg : lib.glyphs) {
            text += lg.code;
            args += " " + std::to_string(static_cast<unsigned>(lg.code));
        }
        const std::string d = dir.path().string();
        for (const char* version : {"v8.3", "v9.3"}) {
            ASSERT_EQ(runCommand("cd '" + d + "' && gcc -std=c99 -x c -Wall -Wextra -Werror -DLV_LVGL_H_INCLUDE_SIMPLE -I'" + shims + "/" +
                                 version + "' font.c draw.c -o draw 2>&1; echo rc=$?"),
                      "rc=0\n");
            EXPECT_EQ(runCommand("'" + d + "/draw'" + args), expectedLevels(lib, text)) << version;
        }
        for (const FontFormat format : {FontFormat::Bdf, FontFormat::GfxFont, FontFormat::U8g2}) {
            try {
                writeLibraryFormat(format, font, {});
                ADD_FAILURE() << formatKey(format) << " took a grey font";
            } catch (const LibraryFontError& e) {
                EXPECT_NE(std::string(e.what()).find("LVGL takes anti-aliased glyphs"), std::string::npos) << e.what();
            }
        }
        // The preview blends the levels: coverage in proportion to each level.
        const PreviewLine line = previewLine(decodeWritten(FontFormat::Lvgl, out.text, {}), U"Ag");
        ASSERT_EQ(line.coverage.size(), static_cast<size_t>(line.picture.width()) * line.picture.height());
        for (int y = 0; y < line.picture.height(); ++y)
            for (int x = 0; x < line.picture.width(); ++x)
                EXPECT_EQ(line.coverage[static_cast<size_t>(y) * line.picture.width() + x] > 0, line.picture.ink(x, y));
    }
}

namespace {

// A glyph's ink as points from the pen on the baseline (x right, y down).
using InkPoints = std::set<std::pair<int, int>>;

InkPoints inkOf(const LibraryGlyph& g) {
    InkPoints points;
    for (int y = 0; y < g.ink.height(); ++y)
        for (int x = 0; x < g.ink.width(); ++x)
            if (g.ink.ink(x, y))
                points.insert({g.xOffset + x, g.yOffset + y});
    return points;
}

InkPoints inkOf(const render::GlyphBitmap& g) {
    InkPoints points;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.width; ++c)
            if (g.at(c, r))
                points.insert({g.left + c, r - g.top});
    return points;
}

// The points moved so the leftmost is in column 0 (a module's cell starts at its ink).
InkPoints fromLeft(const InkPoints& points) {
    if (points.empty())
        return points;
    int left = points.begin()->first;
    for (const auto& p : points)
        left = std::min(left, p.first);
    InkPoints out;
    for (const auto& [x, y] : points)
        out.insert({x - left, y});
    return out;
}

} // namespace

// Every format, decoded back by its own decoder, holds the glyphs FreeType draws, whole: also
// those that rise above the face's ascender (a capital with two accents) at large sizes.
TEST(LibraryFont, EveryFormatHoldsWhatTheFaceDraws) {
    std::u16string text;
    for (char16_t c = 0x21; c <= 0x7E; ++c)
        text += c;
    for (char16_t c = 0xA0; c <= 0x24F; ++c)
        text += c;
    for (const int px : {16, 24, 48}) {
        render::TextRenderer renderer({"DejaVu Sans", px, 0});
        fontconv::FontModuleRequest request;
        request.faceName = "DejaVu Sans";
        request.sizeText = std::to_string(px) + "px";
        request.text = text;
        request.dateTime = "D";
        request.settings.WidthMode = fontconv::kWidthTighest;
        const fontmodel::Font font = fontconv::renderFont(request, renderer);
        LibraryWriteOptions options;
        options.wideRange = true;
        for (const FontFormat format : {FontFormat::Bdf, FontFormat::GfxFont, FontFormat::Lvgl, FontFormat::U8g2}) {
            const LibraryOutput written = writeLibraryFormat(format, font, options);
            const LibraryFont back = decodeWritten(format, written.text, options).font;
            int tall = 0;
            for (char16_t c : text) {
                const render::GlyphBitmap& face = renderer.glyph(c);
                const LibraryGlyph* g = back.find(c);
                ASSERT_NE(g, nullptr) << formatKey(format) << " " << px << " U+" << std::hex << unsigned(c);
                ASSERT_EQ(inkOf(*g), inkOf(face)) << formatKey(format) << " " << px << " U+" << std::hex << unsigned(c);
                tall += face.hasInk && face.top > renderer.ascender();
            }
            if (px == 48) {
                EXPECT_GT(tall, 0) << "the set holds glyphs above the ascender";
            }
        }
        // The module: each glyph's cell from its ink's left column, the cell's rows the same
        // for every glyph (in parts, past one avr-gcc object).
        request.settings.SplitArrays = true;
        const fontconv::FontModule module = fontconv::renderFontModule(request, renderer);
        const FirmwareFont decoded = firmwareFontOfModule(
            fontconv::decodeModuleText(fontconv::joinLines(module.sourceLines), fontconv::joinLines(module.headerLines)),
            module.flashBytes);
        std::optional<int> rowShift;
        for (char16_t c : text) {
            const render::GlyphBitmap& face = renderer.glyph(c);
            const LibraryGlyph* g = decoded.font.find(c);
            ASSERT_NE(g, nullptr) << "module " << px << " U+" << std::hex << unsigned(c);
            InkPoints cell = fromLeft(inkOf(*g)), drawn = fromLeft(inkOf(face));
            if (drawn.empty()) {
                EXPECT_TRUE(cell.empty());
                continue;
            }
            if (!rowShift)
                rowShift = cell.begin()->second - drawn.begin()->second;
            InkPoints shifted;
            for (const auto& [x, y] : drawn)
                shifted.insert({x, y + *rowShift});
            ASSERT_EQ(cell, shifted) << "module " << px << " U+" << std::hex << unsigned(c);
        }
    }
}
