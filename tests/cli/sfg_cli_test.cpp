// glyphmill-cli sfg end to end, and the Larchleaf module compiled by real C compilers and
// read back by a small C reader of the emitted format.
#include "cli_run.h"
#include "common/atomic_file.h"
#include "libfonts/bdf.h"
#include "sfg/sfg_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace glyphmill;
using glyphmill::test::Folder;
using glyphmill::test::run;

namespace {

// Every command in these tests starts with the CLI path given at build time in GLYPHMILL_CLI, then
// the sfg subcommand; the arguments are appended after a space.
const std::string kSfg = std::string(GLYPHMILL_CLI) + " sfg";

// Prints every defined character of the font as "code w h" and its rows of 0 and 1,
// decoding the bitmap array through the descriptors, whatever the orientation.
const char* kReader = R"(#include <stdint.h>
#include <stdio.h>
#include "vx_fonts.h"
extern const FONT_INFO FONT;
int main(void) {
    const FONT_INFO* f = &FONT;
    for (int i = 0; i < COUNT; ++i) {
        const FONT_CHAR_INFO* d = &f->charInfo[i];
        int w = d->widthBits, h = f->heightPixels;
        if (w == 0)
            continue;
        printf("%d %d %d\n", f->startChar + i, w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int on;
                if (f->bitOrientation == 0 || f->bitOrientation == 2) {
                    int pages = (h + 7) / 8;
                    unsigned char b = f->data[d->offset + x * pages + y / 8];
                    int bit = f->bitOrientation == 0 ? y % 8 : 7 - y % 8;
                    on = (b >> bit) & 1;
                } else {
                    int per = (w + 7) / 8;
                    unsigned char b = f->data[d->offset + y * per + x / 8];
                    int bit = f->bitOrientation == 1 ? x % 8 : 7 - x % 8;
                    on = (b >> bit) & 1;
                }
                putchar(on ? '1' : '0');
            }
            putchar('\n');
        }
    }
    return 0;
}
)";

// Builds the text the C reader prints, taken from the loaded font. Index i stands for code
// rangeFrom + i, and every glyph has the font-wide charHeight. With rangeFrom 32, index 1 prints
// as "33 w 11". The dumps match only if the glyphs without the '.' marker are exactly those the
// reader skips for zero width.
std::string expectedDump(const sfg::SfgFont& f) {
    std::string out;
    for (int i = 0; i < f.charCount; ++i) {
        const auto& g = f.tbmp_buf[static_cast<size_t>(i)];
        // Only glyphs marked '.' count as drawn; all others are left out, as the reader leaves out
        // zero-width descriptors.
        if (g.marker != '.')
            continue;
        out += std::to_string(f.rangeFrom + i) + " " + std::to_string(g.width()) + " " +
               std::to_string(f.charHeight) + "\n";
        // Rows run top to bottom and pixels left to right, one '1' or '0' each, the same order as
        // the reader's two loops.
        for (int y = 0; y < f.charHeight; ++y) {
            for (int x = 0; x < g.width(); ++x)
                out += g.pixels.ink(x, y) ? '1' : '0';
            out += '\n';
        }
    }
    return out;
}

} // namespace

// Imports 95 printable codes into a 7x11 font, then exports C in each of the four orientations.
// Each export is built with the host compiler together with kReader, and the pixels the reader
// decodes must equal those in the .vxf.
TEST(SfgCli, LarchleafModuleCompilesAndReadsBack) {
    Folder dir;
    ASSERT_EQ(run(kSfg +
                  " --import-font 'DejaVu Sans' --size 8 --from 32 --to 126 -W 7 -H 11 --name "
                  "Ascii --output " +
                  (dir / "ascii.vxf"))
                  .exitCode,
              0);
    const sfg::SfgFont font = sfg::LoadFontFile(dir / "ascii.vxf");
    // 126 - 32 + 1 = 95; the reader is built with the same number as COUNT, so the two must agree.
    ASSERT_EQ(font.charCount, 95);
    // A stand-in for the AVR program-memory headers on the host.
    std::filesystem::create_directories(dir.path / "stub" / "avr");
    writeFileAtomically(dir / "stub/avr/io.h", "#include <stdint.h>\n");
    // An empty PROGMEM and an io.h that only pulls in stdint.h let font.c's AVR includes resolve
    // on the host, through -I pointing at stub.
    writeFileAtomically(dir / "stub/avr/pgmspace.h", "#define PROGMEM\n");
    writeFileAtomically(dir / "reader.c", kReader);
    // The AVR build runs only when avr-gcc is found. The check at the end still fails the test
    // without it, after the host checks have run.
    const bool haveAvr = run("command -v avr-gcc >/dev/null").exitCode == 0;
    for (const char* o : {"T2B", "B2T", "L2R", "R2L"}) {
        SCOPED_TRACE(o);
        // Every pass overwrites the same font.c and vx_fonts.h; stderr is merged so that a failed
        // export shows its message.
        auto gen = run(kSfg + " -o " + o + " " + (dir / "ascii.vxf") + " --source " +
                       (dir / "font.c") + " --header " + (dir / "vx_fonts.h") + " 2>&1");
        ASSERT_EQ(gen.exitCode, 0) << gen.out;
        // With -Werror any warning in the generated C fails the build. FONT names the record the
        // reader reads, Ascii7x11 from --name Ascii and the 7x11 size, and COUNT bounds its loop.
        auto cc = run("cc -std=c99 -Wall -Werror -I" + (dir / "stub") +
                      " -DFONT=Ascii7x11 -DCOUNT=95 -o " + (dir / "reader") + " " +
                      (dir / "reader.c") + " " + (dir / "font.c") + " 2>&1");
        ASSERT_EQ(cc.exitCode, 0) << cc.out;
        // The reader's two decoding branches, column pages for orientations 0 and 2 and rows for 1
        // and 3, must both give back the font's pixels.
        EXPECT_EQ(run(dir / "reader").out, expectedDump(font));
        if (haveAvr) {
            // Compiled only, with -c and no link, since the object just has to build for the
            // atmega328p.
            auto avr = run("avr-gcc -mmcu=atmega328p -Wall -Werror -c -o " + (dir / "font.o") +
                           " " + (dir / "font.c") + " 2>&1");
            EXPECT_EQ(avr.exitCode, 0) << avr.out;
        }
    }
    EXPECT_TRUE(haveAvr) << "avr-gcc is missing (Debian packages gcc-avr avr-libc)";
}

// Exports a six-glyph 5x12 font (codes 65 to 70) to stdout with various options and checks marks
// in the text. The table at the end checks exit codes and messages for bad input: 1 for files that
// cannot be read or are malformed, 2 for bad arguments.
TEST(SfgCli, ExportOptionsAndErrors) {
    Folder dir;
    ASSERT_EQ(run(kSfg +
                  " --import-font 'DejaVu Sans' --size 8 --from 65 --to 70 -W 5 -H 12 --output " +
                  (dir / "f.vxf"))
                  .exitCode,
              0);
    auto single = run(kSfg + " " + (dir / "f.vxf") + " --from 66 --to 67 --include-width --no-avr");
    EXPECT_EQ(single.exitCode, 0);
    // Without --name the record is called Untitled5x12. The line ends are CRLF, and the first byte
    // the check expects is 0x05, the -W width. The declaration carries no PROGMEM.
    EXPECT_NE(single.out.find("const uint8_t Untitled5x12[] = {\r\n\t0x05, "), std::string::npos)
        << single.out;
    // --from 66 leaves code 65 out, so no "(65)" mark may appear.
    EXPECT_EQ(single.out.find("(65)"), std::string::npos);
    auto source = run(kSfg + " " + (dir / "f.vxf") +
                      " --emit source --down-space 3 --interspace 4 --space 5");
    EXPECT_NE(source.out.find("\t3,\t// Down Space in pixels"), std::string::npos);
    EXPECT_NE(source.out.find("\t4,\t// number of pixels of interspace"), std::string::npos);
    // --name names the export's arrays and record (a library format's record as given).
    const auto named = run(kSfg + " " + (dir / "f.vxf") + " --emit header --name hand");
    EXPECT_NE(named.out.find("extern const FONT_INFO hand;"), std::string::npos) << named.out;
    EXPECT_NE(named.out.find("extern const uint8_t handBitmaps[];"), std::string::npos);
    EXPECT_NE(run(kSfg + " " + (dir / "f.vxf") + " --format gfxfont --name hand").out.find("const GFXfont hand PROGMEM"),
              std::string::npos);
    // A name with a space is refused as a bad argument, exit code 2.
    EXPECT_EQ(run(kSfg + " " + (dir / "f.vxf") + " --name 'my hand' 2>&1").exitCode, 2);
    auto delphi = run(kSfg + " " + (dir / "f.vxf") + " --delphi");
    // With --delphi the bytes are written with the Pascal "$" hex prefix after a tab.
    EXPECT_NE(delphi.out.find("\t$"), std::string::npos);

    auto help = run(kSfg + " --help");
    // Every option in the list must be named somewhere in the help text.
    for (const char* opt :
         {"--orientation", "--from", "--to", "--no-avr", "--include-width", "--delphi",
          "--down-space", "--interspace", "--space", "--single", "--source", "--header", "--emit",
          "--import-font", "--size", "--output"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;

    writeFileAtomically(dir / "bad.vxf", "-,10,250,8,8,fixed,X:\r\n- ,8,250\r\n");
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    // Each case gives the arguments after "sfg", the expected exit code and a piece of the merged
    // output.
    const Case cases[] = {
        {dir / "bad.vxf", 1, "past code 255"},
        {dir / "missing.vxf", 1, "Cannot open file"},
        {dir / "f.vxf --from 10", 2, "within the font's range 65..70"},
        {"-o X " + (dir / "f.vxf"), 2, "use T2B"},
        {"--import-font 'DejaVu Sans' --output x.vxf", 2, "needs --size"},
    };
    for (const auto& c : cases) {
        auto r = run(kSfg + " " + c.args + " 2>&1");
        EXPECT_EQ(r.exitCode, c.code) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    }
}

TEST(SfgCli, ImportsARangeIntoAnExistingFont) {
    glyphmill::test::Folder dir;
    // A hand-drawn 0..9 font whose "0" is drawn by hand and must stay as it is.
    glyphmill::sfg::SfgFont font = glyphmill::sfg::BuildEmptyFont(48, 57, 6, 9, false, u"", "Mine");
    font.tbmp_buf[0].pixels.setInk(5, 8, true);
    font.tbmp_buf[0].marker = '.';
    glyphmill::sfg::SaveFontFile(font, dir / "mine.vxf");
    // Imports 49 to 57 into the loaded font and writes a new file, leaving mine.vxf as it is.
    const auto r = glyphmill::test::run(std::string(GLYPHMILL_CLI) + " sfg " + dir / "mine.vxf" +
                                        " --import-font 'DejaVu Sans Mono' --size 7 --from 49 "
                                        "--to 57 --output " +
                                        dir / "out.vxf" + " 2>&1");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto out = glyphmill::sfg::LoadFontFile(dir / "out.vxf");
    // Index 0 is code 48, below --from 49, so it must be kept bit for bit.
    EXPECT_EQ(out.tbmp_buf[0], font.tbmp_buf[0]); // outside the range: untouched
    // Indices 1 to 9 are codes 49 to 57; each must be marked drawn and keep the font's width of 6
    // whatever the imported face gives.
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(out.tbmp_buf[static_cast<size_t>(i)].marker, '.') << i;
        EXPECT_EQ(out.tbmp_buf[static_cast<size_t>(i)].width(), 6);
    }
    EXPECT_EQ(out.fontName, "Mine");
    // Outside the font's range, or over the input itself: refused.
    EXPECT_EQ(glyphmill::test::run(std::string(GLYPHMILL_CLI) + " sfg " + dir / "mine.vxf" +
                                   " --import-font 'DejaVu Sans' --size 7 --from 40 --output " +
                                   dir / "x.vxf" + " 2>&1")
                  .exitCode,
              2);
    // Writing over the input file fails with 1 and not 2.
    EXPECT_EQ(glyphmill::test::run(std::string(GLYPHMILL_CLI) + " sfg " + dir / "mine.vxf" +
                                   " --import-font 'DejaVu Sans' --size 7 --output " +
                                   dir / "mine.vxf" + " 2>&1")
                  .exitCode,
              1);
}

// A BDF font into a .vxf and out again: the same glyphs; into an existing font's range only
// its codes change; a malformed file is refused with its line, and nothing is written.
TEST(SfgCli, BdfInAndOut) {
    Folder dir;
    // Needs the system's PCF font and the pcf2bdf tool; without them the first assertion fails.
    const std::string pcf = "/usr/share/fonts/X11/misc/5x7-ISO8859-2.pcf.gz";
    ASSERT_EQ(run("pcf2bdf -o " + dir / "5x7.bdf" + " " + pcf).exitCode, 0);
    const auto in = run(kSfg + " --import-bdf " + dir / "5x7.bdf" + " --output " + dir / "f.vxf" + " 2>&1");
    ASSERT_EQ(in.exitCode, 0) << in.out;
    EXPECT_NE(in.out.find("glyphs imported."), std::string::npos);
    const sfg::SfgFont font = sfg::LoadFontFile(dir / "f.vxf");
    EXPECT_EQ(font.charHeight, 7);
    EXPECT_EQ(font.fontName, "Fixed");
    // Codes index the glyph table from rangeFrom, so the code minus rangeFrom gives the slot.
    EXPECT_EQ(font.tbmp_buf[static_cast<size_t>(0xB3 - font.rangeFrom)].marker, '.'); // ł

    // The BDF's descent stays with the font: the export needs no --descent.
    EXPECT_EQ(font.descent, 1);
    const auto out = run(kSfg + " " + dir / "f.vxf" + " --format bdf --output " + dir / "back.bdf");
    ASSERT_EQ(out.exitCode, 0) << out.out;
    // The loop runs over the glyphs written back. Each one must exist in the original under the
    // same code and compare equal to it.
    const libfonts::BdfFont original = libfonts::readBdf(*readWholeFile(dir.path / "5x7.bdf"));
    const libfonts::BdfFont back = libfonts::readBdf(*readWholeFile(dir.path / "back.bdf"));
    EXPECT_EQ(back.font.ascent, original.font.ascent);
    EXPECT_EQ(back.font.descent, original.font.descent);
    for (const libfonts::LibraryGlyph& g : back.font.glyphs) {
        const libfonts::LibraryGlyph* o = original.font.find(g.code);
        ASSERT_NE(o, nullptr) << unsigned(g.code);
        EXPECT_EQ(*o, g) << unsigned(g.code);
    }
    // Importing the written BDF again with the same name must give the same glyph table; stderr is
    // dropped.
    const auto again = run(kSfg + " --import-bdf " + dir / "back.bdf" + " --output " + dir / "g.vxf" + " --name Fixed 2>/dev/null");
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_EQ(sfg::LoadFontFile(dir / "g.vxf").tbmp_buf, font.tbmp_buf);

    std::ofstream(dir / "bad.bdf") << "STARTFONT 2.1\nCHARS 1\nSTARTCHAR a\nENCODING z\n";
    const auto bad = run(kSfg + " --import-bdf " + dir / "bad.bdf" + " --output " + dir / "bad.vxf" + " 2>&1");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("BDF line 4"), std::string::npos) << bad.out;
    // Nothing may be written when the import fails.
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.vxf"));

    // A gfxfont export of codes 65 to 90 from the imported font; the record name checked is
    // Fixed7b.
    const auto gfx = run(kSfg + " " + dir / "f.vxf" + " --format gfxfont --from 65 --to 90");
    EXPECT_EQ(gfx.exitCode, 0);
    EXPECT_NE(gfx.out.find("const GFXfont Fixed7b PROGMEM"), std::string::npos) << gfx.out;
}
