// What a firmware does with a generated font module, done: the module is compiled into a small
// host program (with a stand-in for the AVR headers) that looks every character of the set up
// the way a driver does (index = code - startChar, in the module's code space) and prints the
// bitmap it finds; that must be the glyph as rendered.
#include "common/text.h"
#include "common/code_page.h"
#include "fontconv/font_decode.h"
#include "fontconv/font_module.h"
#include "fontconv/module_decode.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace glyphmill;
using namespace glyphmill::fontconv;
using glyphmill::test::TempDir;

namespace {

constexpr const char* kPgmspaceShim = R"(#pragma once
#include <stdint.h>
#define PROGMEM
#define pgm_read_byte(p) (*(const uint8_t*)(p))
)";

// Prints, for each code given, "code width" and then the glyph's rows as # and . (or "none"
// when the table has an empty entry there).
constexpr const char* kLookup = R"(#include "vx_fonts.h"
#include <stdio.h>
#include <stdlib.h>
extern const FONT_INFO FONT;
int main(int argc, char** argv) {
    const FONT_INFO* f = &FONT;
    for (int a = 1; a < argc; ++a) {
        const unsigned code = (unsigned)strtoul(argv[a], 0, 10);
        if (code < f->startChar) { printf("%u below start\n", code); continue; }
        const FONT_CHAR_INFO* d = &f->charInfo[code - f->startChar];
        const unsigned w = d->widthBits, h = f->heightPixels;
        if (w == 0) { printf("%u none\n", code); continue; }
        printf("%u %u\n", code, w);
        const uint8_t* bits = f->data + d->offset;
        for (unsigned y = 0; y < h; ++y) {
            for (unsigned x = 0; x < w; ++x) {
                int ink;
                if (f->bitOrientation == 1) /* rows, 8 pixels a byte, left one high */
                    ink = (pgm_read_byte(bits + y * ((w + 7) / 8) + x / 8) >> (7 - x % 8)) & 1;
                else /* columns, 8 pixels a byte, top one high */
                    ink = (pgm_read_byte(bits + x * ((h + 7) / 8) + y / 8) >>
                           (f->bitOrientation == 0 ? y % 8 : 7 - y % 8)) & 1; /* 0: top row in bit 0 */
                putchar(ink ? '#' : '.');
            }
            putchar('\n');
        }
    }
    return 0;
}
)";

// The same for a font in the ranges layout: the code's range found, then its descriptor.
constexpr const char* kRangesLookup = R"(#include "vx_fonts.h"
#include <stdio.h>
#include <stdlib.h>
extern const FONT_INFO_RANGES FONT;
static const FONT_CHAR_INFO* find(const FONT_INFO_RANGES* f, unsigned code) {
    for (unsigned r = 0; r < f->rangeCount; ++r) {
        const FONT_RANGE* range = &f->ranges[r];
        if (code >= range->firstCode && code < range->firstCode + range->count)
            return &f->charInfo[range->firstDescriptor + code - range->firstCode];
    }
    return 0;
}
int main(int argc, char** argv) {
    const FONT_INFO_RANGES* f = &FONT;
    for (int a = 1; a < argc; ++a) {
        const unsigned code = (unsigned)strtoul(argv[a], 0, 10);
        const FONT_CHAR_INFO* d = find(f, code);
        if (!d) { printf("%u not in a range\n", code); continue; }
        const unsigned w = d->widthBits, h = f->heightPixels;
        if (w == 0) { printf("%u none\n", code); continue; }
        printf("%u %u\n", code, w);
        const uint8_t* bits = f->data + d->offset;
        for (unsigned y = 0; y < h; ++y) {
            for (unsigned x = 0; x < w; ++x) {
                int ink;
                if (f->bitOrientation == 1)
                    ink = (pgm_read_byte(bits + y * ((w + 7) / 8) + x / 8) >> (7 - x % 8)) & 1;
                else
                    ink = (pgm_read_byte(bits + x * ((h + 7) / 8) + y / 8) >>
                           (f->bitOrientation == 0 ? y % 8 : 7 - y % 8)) & 1; /* 0: top row in bit 0 */
                putchar(ink ? '#' : '.');
            }
            putchar('\n');
        }
    }
    return 0;
}
)";

std::string run(const std::string& command) {
    return glyphmill::test::runCommand(command);
}

// What a string drawn with the generated drawString should look like: the rendered glyphs side
// by side (a character outside `set` as '?'), `space` pixels for a space, `interspace` after
// each glyph; the x after the string on the first line, then the rows.
std::string expectedDrawing(GlyphRasterizer& rasterizer, const CharRowRange& range,
                            std::u16string_view text, const GlyphSet& set, int mode, int cell,
                            int space, int interspace) {
    std::vector<std::string> rows(static_cast<size_t>(range.CharHeight));
    int x = 0;
    for (char16_t ch : text) {
        if (ch == u' ') {
            x += space;
        } else {
            if (set.find(ch) == std::u16string::npos)
                ch = u'?';
            const GlyphPlacement p = rasterizer.MeasureGlyph(ch, mode, cell);
            const MonoImage image = rasterizer.CutGlyphImage(ch, p, range);
            for (int y = 0; y < image.height(); ++y)
                for (int c = 0; c < image.width(); ++c)
                    rows[static_cast<size_t>(y)] += image.ink(c, y) ? '#' : '.';
            x += p.width() + interspace;
        }
        for (auto& r : rows)
            r.resize(static_cast<size_t>(x), '.');
    }
    std::string expected = std::to_string(x) + "\n";
    for (const auto& r : rows)
        expected += r + "\n";
    return expected;
}

// A folder with the stand-ins for the AVR headers and the C program `name`.
void writeShim(const TempDir& dir, const char* name, const char* program) {
    std::filesystem::create_directories(dir / "shim/avr");
    std::ofstream(dir / "shim/avr/io.h") << "#pragma once\n";
    std::ofstream(dir / "shim/avr/pgmspace.h") << kPgmspaceShim;
    std::ofstream(dir / name) << program;
}

// The glyphs as the generator is handed them: the same measures, cut the same way.
std::string renderedGlyphs(const FontModuleRequest& request, render::TextRenderer& renderer,
                           const std::vector<std::pair<unsigned, char16_t>>& codes) {
    GlyphRasterizer rasterizer(renderer, request.text);
    const GlyphSet set = BuildGlyphSet(request.text);
    const CharRowRange range = rasterizer.MeasureCharHeight(set);
    const int mode = request.settings.WidthMode;
    const int cell = isFixedWidth(mode) ? rasterizer.FixedCellWidth(set) : 0;
    std::ostringstream out;
    for (const auto& [code, ch] : codes) {
        const GlyphPlacement p = rasterizer.MeasureGlyph(ch, mode, cell);
        const MonoImage image = rasterizer.CutGlyphImage(ch, p, range);
        out << code << " " << p.width() << "\n";
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                out << (image.ink(x, y) ? '#' : '.');
            out << "\n";
        }
    }
    return out.str();
}

} // namespace

TEST(FirmwareLookup, EveryCharacterIsFoundInItsCodeSpace) {
    const std::u16string ascii = [] {
        std::u16string s;
        for (char16_t c = 0x21; c <= 0x7E; ++c)
            s += c;
        return s;
    }();
    struct Case {
        std::u16string text;
        std::string codes; // "" Unicode
        bool ranges = false;
    };
    const Case cases[] = {
        {ascii, ""},
        {u"ąę", "windows-1250"},
        {u"ąę", "iso-8859-2"},
        {ascii + u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż", ""},
        {ascii + u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż", "windows-1250"},
        {ascii + u"ÄÖÜäöüß", ""},
        {ascii + u"ÄÖÜäöüß", "windows-1252"},
        {u"ÄÖÜäöüß", ""}, // starts above 126, at or below 255: a number
        {ascii + u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё", "windows-1251"},
        {u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё", "koi8-r"},
        {u"Жж", "iso-8859-5"},
        // The ranges layout: any set of the Basic Multilingual Plane, in either code space.
        {ascii + u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż", "", true},
        {u"ąę", "", true},
        {u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяЁё€", "", true},
        {ascii + u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż", "windows-1250", true},
    };
    TempDir dir;
    writeShim(dir, "lookup.c", kLookup);
    std::ofstream(dir / "ranges_lookup.c") << kRangesLookup;
    render::TextRenderer renderer({"DejaVu Sans", 12, 0});
    int n = 0;
    for (const Case& c : cases) {
        for (const Orientation o : {Orientation::Horizontal, Orientation::Vertical, Orientation::PageColumns}) {
            FontModuleRequest request;
            request.faceName = "DejaVu Sans";
            request.sizeText = "12px";
            request.text = c.text;
            request.settings.CodePage = c.codes;
            request.settings.RangesLayout = c.ranges;
            request.settings.WidthMode = kWidthTighest;
            request.orientation = o;
            request.dateTime = "D";
            const FontModule module = renderFontModule(request, renderer);
            const std::filesystem::path folder = dir / ("m" + std::to_string(n++));
            std::filesystem::create_directories(folder);
            std::ofstream(folder / "font.c", std::ios::binary) << joinLines(module.sourceLines);
            std::ofstream(folder / "vx_fonts.h", std::ios::binary) << joinLines(module.headerLines);

            std::vector<std::pair<unsigned, char16_t>> codes; // module code, character
            std::string args;
            const auto page = findCodePage(c.codes);
            for (char16_t ch : BuildGlyphSet(c.text)) {
                const unsigned code = page ? *page->byteOf(ch) : ch;
                codes.emplace_back(code, ch);
                args += " " + std::to_string(code);
            }
            const std::string exe = (folder / "lookup").string();
            const std::string compiled =
                run("cc -std=c99 -Wall -Wextra -Werror -I " + (dir / "shim").string() + " -I " +
                    folder.string() + " -DFONT=" + module.names.RecordName + " " +
                    (dir / (c.ranges ? "ranges_lookup.c" : "lookup.c")).string() + " " +
                    (folder / "font.c").string() + " -o " +
                    exe + " 2>&1");
            ASSERT_EQ(compiled, "") << c.codes;
            EXPECT_EQ(run(exe + args), renderedGlyphs(request, renderer, codes))
                << (c.codes.empty() ? "unicode" : c.codes) << (c.ranges ? " ranges " : " ")
                << (o == Orientation::Horizontal ? "rows" : o == Orientation::Vertical ? "columns" : "page columns")
                << " set " << n;
        }
    }
}

// The binary font file (an SD card's), plain and in the ranges layout, read back the way a
// firmware reads it: every glyph of the set at its code, as rendered.
TEST(FirmwareLookup, BinaryFontFilesReadBackToTheRenderedGlyphs) {
    struct Case {
        std::u16string text;
        std::string codes;
        bool ranges;
    };
    const Case cases[] = {
        {u"ABCąęŁ", "windows-1250", false},
        {u"ABCąęŁ", "", true},
        {u"AЖжЯ€", "", true},
        {u"!~", "", false},
    };
    render::TextRenderer renderer({"DejaVu Sans", 12, 0});
    for (const Case& c : cases) {
        for (const Orientation o : {Orientation::Horizontal, Orientation::Vertical, Orientation::PageColumns}) {
            FontModuleRequest request;
            request.faceName = "DejaVu Sans";
            request.sizeText = "12px";
            request.text = c.text;
            request.settings.CodePage = c.codes;
            request.settings.RangesLayout = c.ranges;
            request.orientation = o;
            request.binary = true;
            request.dateTime = "D";
            const FontModule module = renderFontModule(request, renderer);
            ASSERT_FALSE(module.binaryFile.empty());
            EXPECT_EQ(module.binaryFile[0] == 0xFF && module.binaryFile[1] == 0xFF, c.ranges);
            const auto page = findCodePage(c.codes);
            std::vector<std::pair<unsigned, char16_t>> codes;
            for (char16_t ch : BuildGlyphSet(c.text))
                codes.emplace_back(page ? *page->byteOf(ch) : ch, ch);
            std::sort(codes.begin(), codes.end());
            const fontmodel::Font decoded = decodeBinaryFontFile(
                module.binaryFile, GlyphRasterizer(renderer, c.text)
                                       .MeasureCharHeight(BuildGlyphSet(c.text))
                                       .CharHeight,
                o, codes.front().first);
            std::ostringstream text;
            for (const fontmodel::Glyph& g : decoded.glyphs) {
                text << static_cast<unsigned>(g.code) << " " << g.advance << "\n";
                for (int y = 0; y < g.pixels.height(); ++y) {
                    for (int x = 0; x < g.pixels.width(); ++x)
                        text << (g.pixels.ink(x, y) ? '#' : '.');
                    text << "\n";
                }
            }
            EXPECT_EQ(text.str(), renderedGlyphs(request, renderer, codes))
                << (c.ranges ? "ranges " : "plain ") << c.codes;
            // The module as the preview reads it: its record from the C text, the glyphs from
            // the file; the same glyphs and spacing as the module made for flash.
            const DecodedModule card = decodeBinaryModule(joinLines(module.sourceLines),
                                                          joinLines(module.headerLines), module.binaryFile);
            request.binary = false;
            const FontModule flash = renderFontModule(request, renderer);
            const DecodedModule inFlash =
                decodeModuleText(joinLines(flash.sourceLines), joinLines(flash.headerLines));
            EXPECT_TRUE(card.font.glyphs == inFlash.font.glyphs) << (c.ranges ? "ranges " : "plain ") << c.codes;
            EXPECT_TRUE(card.font.glyphs == decoded.glyphs);
            EXPECT_EQ(card.font.height, inFlash.font.height);
            EXPECT_EQ(card.interspacePixels, inFlash.interspacePixels);
            EXPECT_EQ(card.spacePixels, inFlash.spacePixels);
            EXPECT_EQ(card.codePage, inFlash.codePage);
        }
    }
}

// A file whose fields point outside it is refused, never read past its end.
TEST(FirmwareLookup, BrokenBinaryFontFilesAreRefused) {
    const std::vector<std::vector<std::uint8_t>> files = {
        {},
        {0x05},
        {0x09, 0x00, 0x08, 0x00, 0x00},                   // the table runs past the end
        {0x05, 0x00, 0x08, 0x00, 0x00},                   // a glyph with no bitmap bytes
        {0xFF, 0xFF, 0x02, 0x00, 0x00},                   // an unknown version
        {0xFF, 0xFF, 0x01, 0x01, 0x00, 0x41, 0x00, 0x02, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00},
        // 65,535 ranges claimed by a file of a few bytes (once a list of four billion glyphs)
        {0xFF, 0xFF, 0x01, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
        // 65,535 glyphs in one range, three descriptor bytes there
        {0xFF, 0xFF, 0x01, 0x01, 0x00, 0x41, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00},
        // two ranges over the same codes and descriptor (written ranges never overlap)
        {0xFF, 0xFF, 0x01, 0x02, 0x00, 0x41, 0x00, 0x01, 0x00, 0x00, 0x00, 0x41, 0x00, 0x01, 0x00, 0x00, 0x00,
         0x00, 0x00, 0x00},
        // a range running past code 65535
        {0xFF, 0xFF, 0x01, 0x01, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    };
    for (const auto& file : files)
        EXPECT_THROW(decodeBinaryFontFile(file, 4, Orientation::Horizontal, 65), DecodeError)
            << file.size();
    // 21,844 descriptors of 255 x 4096 pixels, all on one bitmap: 22 billion pixels claimed by a
    // 196 KB file, refused once the glyphs pass what a real font holds.
    const unsigned count = 21844, data = 2 + 3 * count;
    std::vector<std::uint8_t> shared(data + 32 * 4096, 0xAA);
    shared[0] = data & 0xFF;
    shared[1] = data >> 8;
    for (unsigned k = 0; k < count; ++k) {
        shared[2 + 3 * k] = 255;
        shared[3 + 3 * k] = 0;
        shared[4 + 3 * k] = 0;
    }
    EXPECT_THROW(decodeBinaryFontFile(shared, 4096, Orientation::Horizontal, 32), DecodeError);
}

namespace {

// A module with the text drawing C, compiled with a host program that draws a UTF-8 string
// on a canvas and prints it: the returned x, then the rows up to it.
constexpr const char* kDraw = R"(#include "vx_fonts.h"
#include <stdio.h>
#include <string.h>
static char canvas[HEIGHT][2000];
static void setPixel(int x, int y, void* context) {
    (void)context;
    if (x >= 0 && x < 2000 && y >= 0 && y < HEIGHT)
        canvas[y][x] = '#';
}
int main(int argc, char** argv) {
    int end, y, x;
    (void)argc;
    memset(canvas, '.', sizeof canvas);
    end = DRAW(argv[1], 0, 0, '?', setPixel, 0);
    printf("%d\n", end);
    for (y = 0; y < HEIGHT; ++y) {
        for (x = 0; x < end; ++x)
            putchar(canvas[y][x]);
        putchar('\n');
    }
    return 0;
}
)";

// The UTF-8 reader alone: bytes given in hex, the codes read printed in hex.
constexpr const char* kUtf8 = R"(#include "vx_fonts.h"
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char** argv) {
    char bytes[64];
    const char* s = bytes;
    int n = 0, a;
    uint32_t code;
    for (a = 1; a < argc && n < 63; ++a)
        bytes[n++] = (char)strtoul(argv[a], 0, 16);
    bytes[n] = 0;
    while ((code = vx_utf8_next(&s)) != 0)
        printf("%lX ", (unsigned long)code);
    printf("| %d\n", (int)(s - bytes));
    return 0;
}
)";

} // namespace

// The generated text drawing, run: a string drawn through it is the glyphs as rendered, set
// side by side with the interspace, the space as wide as the font says, a letter the font
// lacks drawn as the fallback, in both layouts, both code spaces and both packings.
TEST(FirmwareLookup, TheGeneratedDrawRoutineDrawsTheRenderedGlyphs) {
    const std::u16string set = u"?Zażółćgęśląjź";
    const std::string text = "Zażółć gęślą jaźń"; // ń is not in the set: drawn as '?'
    struct Case {
        std::string codes;
        bool ranges;
        Orientation orientation;
        bool cropped = false;
        bool coded = false;
    };
    const Case cases[] = {
        {"", false, Orientation::Horizontal},           {"", true, Orientation::Horizontal},
        {"windows-1250", false, Orientation::Vertical}, {"windows-1250", true, Orientation::Vertical},
        {"", true, Orientation::Vertical},
        // The cropped layout: each glyph's ink rows only, put back at their top row.
        {"", false, Orientation::Horizontal, true},     {"", true, Orientation::Vertical, true},
        {"windows-1250", true, Orientation::Horizontal, true},
        {"windows-1250", false, Orientation::Vertical, true},
        // Page controllers' column bytes (the top row in bit 0), plain and cropped.
        {"", false, Orientation::PageColumns},          {"windows-1250", true, Orientation::PageColumns, true},
        // Run-length coded rows, full height and cropped, both indexes.
        {"", false, Orientation::Horizontal, false, true},
        {"", true, Orientation::Horizontal, true, true},
        {"windows-1250", true, Orientation::Horizontal, false, true},
    };
    TempDir dir;
    writeShim(dir, "draw.c", kDraw);
    render::TextRenderer renderer({"DejaVu Sans", 12, 0});

    // The expected canvas, from the rendered glyphs.
    GlyphRasterizer rasterizer(renderer, set);
    const GlyphSet glyphSet = BuildGlyphSet(set);
    const CharRowRange range = rasterizer.MeasureCharHeight(glyphSet);
    const int height = range.CharHeight;
    FontModuleRequest request;
    request.faceName = "DejaVu Sans";
    request.sizeText = "12px";
    request.text = set;
    request.settings.WidthMode = kWidthTighest;
    request.settings.LookupRoutine = true;
    request.dateTime = "D";
    const std::string expected =
        expectedDrawing(rasterizer, range, utf8ToUtf16(text), glyphSet, kWidthTighest, 0,
                        request.settings.SpacePixels, request.settings.InterspacePixels);

    int n = 0;
    for (const Case& c : cases) {
        request.settings.CodePage = c.codes;
        request.settings.RangesLayout = c.ranges;
        request.settings.HeightMode = c.cropped ? 1 : 0;
        request.settings.Compressed = c.coded;
        request.orientation = c.orientation;
        const FontModule module = renderFontModule(request, renderer);
        const std::filesystem::path folder = dir / ("d" + std::to_string(n++));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "font.c", std::ios::binary) << joinLines(module.sourceLines);
        std::ofstream(folder / "vx_fonts.h", std::ios::binary) << joinLines(module.headerLines);
        const std::string exe = (folder / "draw").string();
        for (const char* compiler : {"cc -std=c99", "c++ -x c++"}) {
            const std::string compiled = run(
                std::string(compiler) + " -Wall -Wextra -Werror -I " + (dir / "shim").string() +
                " -I " + folder.string() + " -DDRAW=" + module.names.FontId +
                "_drawString -DHEIGHT=" + std::to_string(height) + " " +
                (dir / "draw.c").string() + " " + (folder / "font.c").string() + " -o " + exe +
                " 2>&1");
            ASSERT_EQ(compiled, "") << compiler << " " << c.codes << (c.ranges ? " ranges" : "");
            EXPECT_EQ(run(exe + " '" + text + "'"), expected)
                << compiler << " " << c.codes << (c.ranges ? " ranges" : "")
                << (c.cropped ? " cropped" : "") << (c.coded ? " rle" : "")
                << (c.orientation == Orientation::Horizontal ? " rows" : " columns");
        }
    }
}

// The generated UTF-8 reader against well-formed and ill-formed sequences: one U+FFFD for each
// maximal ill-formed part, never a step past the terminating zero.
TEST(FirmwareLookup, TheGeneratedUtf8ReaderTakesOnlyWellFormedSequences) {
    const std::pair<const char*, const char*> cases[] = {
        {"41 42", "41 42 | 2"},
        {"C3 A9", "E9 | 2"},
        {"E2 82 AC", "20AC | 3"},
        {"F0 9F 98 80", "1F600 | 4"},
        {"E2 82 41", "FFFD 41 | 3"},           // a cut sequence, then A
        {"C0 80", "FFFD FFFD | 2"},            // overlong
        {"E0 80 80", "FFFD FFFD FFFD | 3"},    // overlong
        {"ED A0 80", "FFFD FFFD FFFD | 3"},    // a surrogate
        {"F4 90 80 80", "FFFD FFFD FFFD FFFD | 4"}, // above U+10FFFF
        {"F8 88 80 80 80", "FFFD FFFD FFFD FFFD FFFD | 5"},
        {"80 41", "FFFD 41 | 2"},              // a lone continuation byte
        {"E2 82", "FFFD | 2"},                 // cut by the terminating zero
        {"F1 80 80", "FFFD | 3"},
        {"EF BF BF", "FFFF | 3"},
    };
    TempDir dir;
    writeShim(dir, "utf8.c", kUtf8);
    FontModuleRequest request;
    request.faceName = "DejaVu Sans";
    request.sizeText = "12px";
    request.text = std::u16string(1, u'A');
    request.settings.LookupRoutine = true;
    render::TextRenderer renderer({"DejaVu Sans", 12, 0});
    const FontModule module = renderFontModule(request, renderer);
    std::ofstream(dir / "vx_fonts.h", std::ios::binary) << joinLines(module.headerLines);
    const std::string exe = (dir / "utf8").string();
    ASSERT_EQ(run("cc -std=c99 -Wall -Wextra -Werror -I " + (dir / "shim").string() + " -I " +
                  dir.path().string() + " " + (dir / "utf8.c").string() + " -o " + exe + " 2>&1"),
              "");
    for (const auto& [bytes, codes] : cases) {
        std::string expected = codes;
        expected += '\n';
        EXPECT_EQ(run(exe + " " + bytes), expected) << bytes;
    }
}

// Split arrays: a font larger than one avr-gcc object in parts, each glyph in one, read by
// the generated drawString from whichever part holds it (plain and run-length coded rows).
TEST(FirmwareLookup, SplitArraysAreDrawnFromEveryPart) {
    const std::string text = "A~z!M";
    std::u16string set;
    for (char16_t c = 0x21; c <= 0x7E; ++c)
        set += c;
    render::TextRenderer renderer({"DejaVu Sans", 72, 0});
    GlyphRasterizer rasterizer(renderer, set);
    const GlyphSet glyphSet = BuildGlyphSet(set);
    const CharRowRange range = rasterizer.MeasureCharHeight(glyphSet);
    const int cell = rasterizer.FixedCellWidth(glyphSet);
    FontModuleRequest request;
    request.faceName = "DejaVu Sans";
    request.sizeText = "72";
    request.text = set;
    request.settings.SplitArrays = true;
    request.dateTime = "D";
    const std::string expected =
        expectedDrawing(rasterizer, range, utf8ToUtf16(text), glyphSet, kWidthFixed, cell,
                        request.settings.SpacePixels, request.settings.InterspacePixels);

    TempDir dir;
    writeShim(dir, "draw.c", kDraw);
    for (const bool coded : {false, true}) {
        request.settings.Compressed = coded;
        const FontModule module = renderFontModule(request, renderer);
        const std::string source = joinLines(module.sourceLines);
        if (!coded) { // 63,450 bytes plain: two parts (coded, the runs fit in one)
            ASSERT_NE(source.find("DejaVuSans72ptBitmaps1[] PROGMEM"), std::string::npos);
        }
        const std::filesystem::path folder = dir / (coded ? "rle" : "plain");
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "font.c", std::ios::binary) << source;
        std::ofstream(folder / "vx_fonts.h", std::ios::binary) << joinLines(module.headerLines);
        const std::string exe = (folder / "draw").string();
        ASSERT_EQ(run("cc -std=c99 -Wall -Wextra -Werror -I " + (dir / "shim").string() + " -I " +
                      folder.string() + " -DDRAW=DejaVuSans72pt_drawString -DHEIGHT=" +
                      std::to_string(range.CharHeight) + " " + (dir / "draw.c").string() + " " +
                      (folder / "font.c").string() + " -o " + exe + " 2>&1"),
                  "")
            << coded;
        EXPECT_EQ(run(exe + " '" + text + "'"), expected) << (coded ? "rle" : "plain");
    }
}
