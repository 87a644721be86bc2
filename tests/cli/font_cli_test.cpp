// glyphmill-cli font, end to end: files written, options honoured, errors reported, and
// the generated module read back by a small reader of the emitted format.
#include "cli_run.h"
#include "common/atomic_file.h"
#include "fontconv/font_codegen.h"
#include "fontconv/glyph_rasterizer.h"
#include "fontconv/font_decode.h"
#include "fontconv/module_decode.h"
#include "libfonts/bdf.h"
#include "libfonts/font_preview.h"
#include "libfonts/gfxfont.h"
#include "libfonts/lvgl_font.h"
#include "libfonts/u8g2_font.h"
#include "imageio/direct_decoders.h"
#include "render/text_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

using namespace glyphmill;
using glyphmill::readWholeFile;
using glyphmill::test::Folder;
using glyphmill::test::run;

namespace {

// Command prefix for every test; the tests append options and shell redirections such as "2>&1
// >/dev/null" and an environment assignment in front, so each command is run as shell text.
const std::string kFont = std::string(GLYPHMILL_CLI) + " font";

// A missing file reads as the text "<missing>", so an expectation that searches the text fails
// with readable output. Two missing files still compare equal, which is why the card preview is
// also checked against this text.
std::string slurp(const std::filesystem::path& p) {
    return readWholeFile(p).value_or("<missing>");
}

std::vector<std::string> lines(const std::string& text) {
    return fontconv::splitListLines(text);
}

// Reads a generated text-mode source back into glyphs: the bitmap bytes, the descriptor
// entries (width, offset) and the record's height, first code and orientation.
struct Decoded {
    // Every bitmap byte in the order it appears, so a descriptor's offset indexes straight into
    // this vector.
    std::vector<std::uint8_t> bytes;
    std::vector<std::pair<int, int>> descriptors; // one per code from the first
    // Taken from the record's second indented line; stoi reads the leading digits, so "    5,  //
    // ..." gives 5.
    int height = 0;
    // The character between the quotes on the record's third line: the line starts with four
    // spaces and a quote, so the character sits at index 5, and "    '!'," gives 33.
    int firstCode = 0;
    int orientation = 0;
};

// Reads the source in one pass through a fixed chain of states that never goes back, so only the
// first Bitmaps array, the first Descriptors array after it and the record after that are read. If
// a marker is never found, the later fields stay empty or zero.
Decoded decodeSource(const std::string& source) {
    Decoded d;
    enum { Before, Bitmaps, BetweenArrays, Descriptors, Record } state = Before;
    // Counts only the indented lines after the descriptor array closes, because the record's
    // fields are found by position and not by name.
    int recordLine = 0;
    // Upper-case hex followed by ", " only, so a byte written in another form is not counted.
    const std::regex byteRe("0x([0-9A-F]{2}), ");
    // Anchored to a four-space indent and the exact "{ width,offset }," layout; any other line in
    // the array is ignored.
    const std::regex descRe(R"(^    \{ (\d+),(\d+) \},)");
    for (const auto& line : lines(source)) {
        std::smatch m;
        switch (state) {
        case Before:
            if (line.find("Bitmaps[] PROGMEM = ") != std::string::npos)
                state = Bitmaps;
            break;
        case Bitmaps:
            // Only a line that is exactly "};" ends the array.
            if (line == "};") {
                state = BetweenArrays;
                break;
            }
            // Bitmap rows start with five spaces and "0x"; other lines in the array are skipped.
            if (line.rfind("     0x", 0) == 0) {
                // Cuts at the first " //" so the pixel picture is not scanned. For "     0x60,  //
                // .##.", the kept part is "     0x60, ", which still ends in ", " and matches
                // once.
                std::string bytesPart = line.substr(0, line.find(" //"));
                for (std::sregex_iterator it(bytesPart.begin(), bytesPart.end(), byteRe), end;
                     it != end; ++it)
                    d.bytes.push_back(static_cast<std::uint8_t>(std::stoi((*it)[1], nullptr, 16)));
            }
            break;
        case BetweenArrays:
            if (line.find("Descriptors[] PROGMEM =") != std::string::npos)
                state = Descriptors;
            break;
        case Descriptors:
            if (line == "};") {
                state = Record;
                break;
            }
            if (std::regex_search(line, m, descRe))
                d.descriptors.emplace_back(std::stoi(m[1]), std::stoi(m[2]));
            break;
        case Record:
            // Lines without the four-space indent, such as the opening brace, are neither counted
            // nor read.
            if (line.rfind("    ", 0) != 0)
                break;
            ++recordLine;
            if (recordLine == 2)
                d.height = std::stoi(line.substr(4));
            if (recordLine == 3)
                d.firstCode = static_cast<unsigned char>(line[5]);
            if (recordLine == 9)
                d.orientation = std::stoi(line.substr(4));
            break;
        }
    }
    return d;
}

// Rebuilds one glyph from packed bits. Orientation 1 stores rows (height runs of width bits); any
// other value stores columns (width runs of height bits). Each run is padded to whole bytes with
// the first pixel in bit 7. Example: width 5, height 10, columns: runBytes is 2, and pixel (3,9)
// is in byte offset+3*2+1 under mask 0x40.
MonoImage glyphFrom(const std::vector<std::uint8_t>& bytes, int offset, int width, int height,
                    int orientation) {
    MonoImage img(width, height);
    const int runs = orientation == 1 ? height : width;
    const int runLength = orientation == 1 ? width : height;
    const int runBytes = (runLength + 7) / 8;
    for (int r = 0; r < runs; ++r)
        for (int i = 0; i < runLength; ++i) {
            // at() throws if an offset points past the decoded bytes, so a bad descriptor fails
            // the test instead of reading stray memory.
            std::uint8_t b = bytes.at(static_cast<size_t>(offset + r * runBytes + i / 8));
            bool on = (b & (0x80 >> (i % 8))) != 0;
            if (orientation == 1)
                img.setInk(i, r, on);
            else
                img.setInk(r, i, on);
        }
    return img;
}

} // namespace

// Only checks that each name appears somewhere in standard output, the environment variable
// included.
TEST(FontCli, HelpDocumentsEveryOption) {
    auto help = run(kFont + " --help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--face",           "--size",       "--size-text",   "--style",     "--text",
          "--text-file",      "--range",      "--profile",     "--width",     "--interspace",
          "--space",          "--down-space", "--orientation", "--binary",    "--bin-file",
          "--sd-pointer",     "--out-dir",    "--emit",        "--date-time", "--credit",
          "SOURCE_DATE_EPOCH"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// Usage errors are expected to exit with 2; a profile or output folder that cannot be used exits
// with 1.
TEST(FontCli, ErrorsGoToStandardErrorWithNonZeroStatus) {
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"-f 'DejaVu Sans'", 2, "no characters to convert"},
        {"-t A -s x", 2, "'x' is not a valid integer value"},
        {"-t A --style heavy", 2, "use regular, bold, italic or bolditalic (not 'heavy')"},
        {"-t A --range 90-33", 2, "runs backwards"},
        {"-t A --frobnicate", 2, "unknown option '--frobnicate'\n"}, // nothing near it
        {"-t A --sise 12", 2, "unknown option '--sise'; did you mean '--size'?"},
        {"-t A --split-array", 2, "did you mean '--split-arrays'?"},
        {"-t A -x2", 2, "unknown option '-x2'"},
        {"-tA -sx", 2, "'x' is not a valid integer value"}, // attached values are read
        {"-t A -hq", 2, "unknown option '-hq'"},             // flags do not take one
        {"-t A --profile /no/such.ini", 1, "Cannot read the profile"},
        {"-t A --out-dir /no/such/dir", 1, "does not exist"},
    };
    for (const auto& c : cases) {
        // "2>&1" first points standard error at the captured output, then ">/dev/null" discards
        // standard output, so only the error text is captured.
        auto r = run(kFont + " " + c.args + " 2>&1 >/dev/null");
        EXPECT_EQ(r.exitCode, c.code) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    }
}

// A short option's value may follow it at once, as getopt allows: the same bytes.
TEST(FontCli, AttachedShortValuesReadAsSeparateOnes) {
    // No -d, so the module goes to standard output. The fixed --date-time keeps the two outputs
    // from differing in their timestamp.
    const auto apart = run(kFont + " -f 'DejaVu Sans' -s 16px -t Ab --date-time D 2>/dev/null");
    const auto attached = run(kFont + " '-fDejaVu Sans' -s16px -tAb --date-time D 2>/dev/null");
    ASSERT_EQ(apart.exitCode, 0);
    ASSERT_EQ(attached.exitCode, 0);
    EXPECT_EQ(attached.out, apart.out);
}

TEST(FontCli, WritesTheModuleFilesAndReadsBackToTheStrip) {
    // Four combinations; each gets a fresh folder so files from one run cannot satisfy the next.
    for (const char* orientation : {"horizontal", "vertical"}) {
        for (const char* width : {"fixed", "tighest"}) {
            SCOPED_TRACE(std::string(orientation) + " " + width);
            Folder dir;
            // The range 33..126 plus ą (U+0105) and ę (U+0119) means the descriptors must run
            // without a gap from 33 to 0x119: 0x119 - 33 + 1 = 249 entries.
            auto r = run(kFont + " -f 'DejaVu Sans' -s 10 --range 33-126 -t 'ąę' -o " +
                         orientation + " -w " + width + " --date-time 'D' -d " + dir.path.string());
            ASSERT_EQ(r.exitCode, 0) << r.out;
            // "-s 10" has no unit, so the size counts as points and the name ends in "10pt".
            const std::string source = slurp(dir.path / "DejaVuSans10pt.c");
            const std::string header = slurp(dir.path / "vx_fonts.h");
            EXPECT_FALSE(std::filesystem::exists(dir.path / "vx_fonts.c"));
            // Lines end in CRLF, and the file ends without a final line break.
            EXPECT_NE(source.find("\r\n"), std::string::npos);
            EXPECT_NE(source.back(), '\n'); // no line break after the last line
            EXPECT_NE(header.find("extern const FONT_INFO DejaVuSans10pt;"), std::string::npos);

            // The same strip, rendered here, is what the generated arrays must hold.
            render::TextRenderer renderer({"DejaVu Sans", render::pointsToPixels(10), 0});
            std::u16string raw;
            for (char16_t c = 33; c <= 126; ++c)
                raw += c;
            raw += u"ąę";
            // The last argument picks fixed (0) or the other width mode (1) to match the -w option
            // given to the CLI.
            auto strip = fontconv::RenderGlyphImages(renderer, raw, "DejaVu Sans", "10", 0,
                                                     std::string(width) == "fixed" ? 0 : 1);
            ASSERT_TRUE(strip);
            Decoded d = decodeSource(source);
            EXPECT_EQ(d.height, strip->range.CharHeight);
            EXPECT_EQ(d.firstCode, 33);
            EXPECT_EQ(d.orientation, std::string(orientation) == "horizontal" ? 1 : 2);
            ASSERT_EQ(d.descriptors.size(), static_cast<size_t>(0x119 - 33 + 1));
            // Only the strip's glyphs are compared; descriptors for codes between 127 and 0x104
            // are counted but not checked.
            for (const auto& e : strip->strip.entries) {
                // The index is the code minus the first code, e.g. ę (0x119) gives 248, the last
                // entry.
                auto [w, offset] = d.descriptors.at(e.code - 33u);
                // Asserting the width first stops the loop before glyphFrom reads with a width
                // that does not match.
                ASSERT_EQ(w, e.image.width()) << int(e.code);
                EXPECT_EQ(glyphFrom(d.bytes, offset, w, d.height, d.orientation), e.image)
                    << int(e.code);
            }
        }
    }
}

// Binary mode with --sd-pointer: glyphs go to a .bin file, and the C module keeps only references
// to it.
TEST(FontCli, BinaryModeWritesTheFontFileAndCompanion) {
    Folder dir;
    auto r = run(kFont +
                 " -f 'DejaVu Sans' -s 16px --style bold --range 0x41-0x43 --binary "
                 "--sd-pointer --date-time D -d " +
                 dir.path.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string bin = slurp(dir.path / "DejaV16b.bin");
    ASSERT_GE(bin.size(), 11u);
    // The little-endian 16-bit value at the start of the file must equal 2 + 3 × 3 = 11 for the
    // three codes 0x41..0x43; this is also why at least 11 bytes are required.
    EXPECT_EQ(static_cast<unsigned char>(bin[0]) | static_cast<unsigned char>(bin[1]) << 8,
              2 + 3 * 3);
    EXPECT_NE(slurp(dir.path / "vx_fonts.c").find("    {\"DejaV16b.bin\"},"), std::string::npos);
    const std::string source = slurp(dir.path / "DejaVuSans16px_bold.c");
    // The source refers to the font through its FontNames entry and holds no bitmap array.
    EXPECT_NE(source.find("&FontNames[_DejaVuSans16px_bold][0]"), std::string::npos);
    EXPECT_EQ(source.find("Bitmaps[]"), std::string::npos);

    // Without -d, --emit companion prints the companion to standard output, while --bin-file still
    // writes the font file at the given path. Without -s the default size gives the listed name
    // DejaV12.bin.
    auto custom = run(kFont + " -f 'DejaVu Sans' -t AB --binary --bin-file " +
                      (dir.path / "x.bin").string() + " --emit companion --date-time D");
    EXPECT_EQ(custom.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path / "x.bin"));
    EXPECT_NE(custom.out.find("    {\"DejaV12.bin\"},"), std::string::npos);
}

// Page controllers' column bytes (top row in bit 0): the vertical module's bytes with their
// bits reversed, the same pixel pictures in the comments, bitOrientation 0, read back to the
// same glyphs from the C text and from the binary file; an OLED preset picks it.
TEST(FontCli, PageColumnsAreTheVerticalBytesBitReversed) {
    Folder dir;
    // No -d in the shared options, so each run's module is read from standard output.
    const std::string common = kFont + " -f 'DejaVu Sans' -s 12px --range 0x41-0x44 --date-time D";
    const auto vertical = run(common + " -o vertical");
    const auto pages = run(common + " -o t2b");
    ASSERT_EQ(vertical.exitCode, 0);
    ASSERT_EQ(pages.exitCode, 0);
    const std::regex byteRe("0x([0-9A-F]{2}), ");
    const auto vLines = lines(vertical.out), pLines = lines(pages.out);
    // Both modules must have the same number of lines, so lines can be paired by index.
    ASSERT_EQ(vLines.size(), pLines.size());
    int compared = 0;
    for (size_t i = 0; i < vLines.size(); ++i) {
        std::smatch mv, mp;
        // Keeps bitmap rows only: a hex byte and a pixel comment, but no brace as in a
        // declaration. Only the first byte of each row is compared.
        if (!std::regex_search(vLines[i], mv, byteRe) || vLines[i].find("//") == std::string::npos ||
            vLines[i].find("{") != std::string::npos)
            continue;
        ASSERT_TRUE(std::regex_search(pLines[i], mp, byteRe)) << pLines[i];
        unsigned v = std::stoul(mv[1].str(), nullptr, 16), p = std::stoul(mp[1].str(), nullptr, 16);
        unsigned reversed = 0;
        // Reverses the bit order, e.g. 0x60 (0110 0000) becomes 0x06 (0000 0110).
        for (int b = 0; b < 8; ++b)
            reversed |= ((v >> b) & 1u) << (7 - b);
        EXPECT_EQ(p, reversed) << vLines[i] << " / " << pLines[i];
        // The comment's picture is the same column either way.
        EXPECT_EQ(vLines[i].substr(vLines[i].find("//")), pLines[i].substr(pLines[i].find("//")));
        ++compared;
    }
    // Guards against the filter skipping every line and the loop passing with nothing compared.
    EXPECT_GT(compared, 10);
    EXPECT_NE(pages.out.find("    0,// bits and byte orientation 0-T2B: columns, the top row in bit 0"), std::string::npos);
    // Decoded from the C text as a firmware reads it: the same glyphs as the vertical module.
    const auto header = run(common + " -o t2b --emit header");
    const auto vHeader = run(common + " -o vertical --emit header");
    EXPECT_EQ(fontconv::decodeModuleText(pages.out, header.out).font.glyphs,
              fontconv::decodeModuleText(vertical.out, vHeader.out).font.glyphs);
    // The binary file reads back in its orientation.
    ASSERT_EQ(run(common + " -o t2b --binary --bin-file " + (dir.path / "p.bin").string() + " -d " +
                  dir.path.string() + " 2>&1").exitCode,
              0);
    const std::string bin = slurp(dir.path / "p.bin");
    const fontmodel::Font fromText = fontconv::decodeModuleText(pages.out, header.out).font;
    // The call takes the height, orientation and first code as arguments; they come from the text
    // decode and from the range start 0x41.
    const fontmodel::Font fromFile = fontconv::decodeBinaryFontFile(std::vector<std::uint8_t>(bin.begin(), bin.end()),
                                                                    fromText.height, fontconv::Orientation::PageColumns,
                                                                    0x41);
    ASSERT_EQ(fromFile.glyphs.size(), fromText.glyphs.size());
    for (size_t i = 0; i < fromFile.glyphs.size(); ++i)
        EXPECT_EQ(fromFile.glyphs[i].pixels, fromText.glyphs[i].pixels) << i;
    // A page controller's preset chooses the column bytes; another orientation wins over it.
    EXPECT_EQ(run(common + " --preset ssd1306-128x64").out, pages.out);
    EXPECT_EQ(run(common + " --preset st7920-128x64").out, run(common).out);
    EXPECT_EQ(run(common + " --preset ili9341-240x320 2>&1").exitCode, 2);
}

TEST(FontCli, ProfilesDatesAndStandardOutput) {
    Folder dir;
    // The profile uses CRLF line ends; it sets the width mode, interspace 5, space 4, an 8-bit
    // type name and a strings0 template with {filename} and {data}.
    const auto profile = dir.path / "p.ini";
    {
        std::ofstream f(profile);
        f << "[USTAWIENIA]\r\nUST_width=1\r\nUST_interspace_px=5\r\nUST_space_px=4\r\n"
             "UST_8_bit_typ=unsigned char\r\n[owner_settings]\r\nstrings0=// {filename} {data}\r\n";
    }
    // SOURCE_DATE_EPOCH=86400 is one day after the epoch, so the stamp reads 1970-01-02 00:00:00,
    // followed by the --credit text " c".
    auto r = run("SOURCE_DATE_EPOCH=86400 " + kFont + " -f 'DejaVu Sans' -t AB --profile " +
                 profile.string() + " --credit ' c'");
    ASSERT_EQ(r.exitCode, 0);
    // The output must begin with the strings0 template filled in with the file name and then the
    // date line.
    EXPECT_EQ(r.out.rfind("// //DejaVuSans12pt.c\r\n //1970-01-02 00:00:00 c\r\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("    5,  //  number of pixels of interspace between characters "),
              std::string::npos);
    EXPECT_NE(r.out.find("    4,  // number of pixels of space character "), std::string::npos);

    // A profile combined with command-line options and --emit header: the header must carry the
    // widthBits field and close its include guard.
    auto quick = run(kFont + " -f 'DejaVu Sans' -t AB --profile " + profile.string() +
                     " --interspace 7 --emit header --date-time D");
    EXPECT_NE(quick.out.find("const unsigned char widthBits;"), std::string::npos);
    EXPECT_NE(quick.out.find("#endif /* VX_FONT_DejaVuSans12pt_H_ */"), std::string::npos);
}

namespace {

// The reference modules in tests/data/golden, written by its regenerate.sh. A change of the
// generated text shows up here as a failing comparison and in review as a diff.
class GoldenModules : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(GoldenModules, CliOutputEqualsTheReferenceByteForByte) {
    const auto [mode, orientation] = GetParam();
    // Each parameter pair picks a folder named mode_orientation, e.g. golden/binary_vertical.
    const std::filesystem::path golden =
        std::filesystem::path(GLYPHMILL_GOLDEN_DIR) / (std::string(mode) + "_" + orientation);
    Folder dir;
    const std::string binary = std::string(mode) == "binary" ? " --binary --sd-pointer" : "";
    const auto r =
        run(kFont + " -f 'DejaVu Sans' -s 12 --text-file '" GLYPHMILL_GOLDEN_DIR "/chars.txt' -o " +
            orientation + binary + " -d '" + dir.path.string() +
            "' --date-time '2026-01-01 00:00:00' 2>&1");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(golden)) {
        ++files;
        const auto name = entry.path().filename();
        EXPECT_EQ(slurp(dir.path / name), slurp(entry.path())) << golden / name;
    }
    // Text mode is expected to produce 2 reference files and binary mode 4.
    EXPECT_EQ(files, std::string(mode) == "binary" ? 4 : 2);
    // The output folder must hold exactly as many entries as the reference folder, so no extra
    // file can go unnoticed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              files);
}

// The four runs are every pairing of text or binary mode with horizontal or vertical orientation.
INSTANTIATE_TEST_SUITE_P(Modes, GoldenModules,
                         ::testing::Values(std::pair{"text", "horizontal"},
                                           std::pair{"text", "vertical"},
                                           std::pair{"binary", "horizontal"},
                                           std::pair{"binary", "vertical"}));

} // namespace

// Strings built with their font: the header's strings, drawn from program memory by the
// generated drawer, are the same pixels as the UTF-8 text drawn from RAM, in Unicode and in a
// code page; a bad file or a character the font leaves out is refused by line, nothing written.
TEST(FontCli, StringsAreBuiltWithTheirFont) {
    Folder dir;
    // The strings file holds a "#" comment, a blank line and two NAME=text entries with non-ASCII
    // letters and quotes, which the generated strings must keep.
    std::ofstream(dir / "ui.txt") << "# screens\nHELLO=Zażółć gęślą jaźń\n\nMENU=Menu \"główne\"?\n";
    std::filesystem::create_directories(dir / "shim/avr");
    std::ofstream(dir / "shim/avr/io.h") << "#pragma once\n";
    std::ofstream(dir / "shim/avr/pgmspace.h")
        << "#pragma once\n#include <stdint.h>\n#define PROGMEM\n"
           "#define pgm_read_byte(p) (*(const uint8_t*)(p))\n";
    // The drawer fills a 40×400 canvas and prints each call's returned end value followed by the
    // canvas rows up to that value, so two outputs match only if the pixels and the returned
    // values match. Argument P draws the header's strings, U a UTF-8 string in PROGMEM, anything
    // else a string in RAM.
    std::ofstream(dir / "draw.c") << R"(#include "vx_fonts.h"
#include "ui_text.h"
#include <stdio.h>
#include <string.h>
static char canvas[40][400];
static void setPixel(int x, int y, void* context) {
    (void)context;
    if (x >= 0 && x < 400 && y >= 0 && y < 40)
        canvas[y][x] = '#';
}
static void show(int end) {
    int y, x;
    printf("%d\n", end);
    for (y = 0; y < 40; ++y) {
        for (x = 0; x < end; ++x)
            putchar(canvas[y][x]);
        putchar('\n');
    }
    memset(canvas, '.', sizeof canvas);
}
int main(int argc, char** argv) {
    (void)argc;
    memset(canvas, '.', sizeof canvas);
    static const char hello[] PROGMEM = "Zażółć gęślą jaźń";
    static const char menu[] PROGMEM = "Menu \"główne\"?";
    if (argv[1][0] == 'P') {
        show(FONT_drawStrings_P(HELLO, 0, 0, '?', setPixel, 0));
        show(FONT_drawStrings_P(MENU, 0, 0, '?', setPixel, 0));
    } else if (argv[1][0] == 'U') {
        show(FONT_drawString_P(hello, 0, 0, '?', setPixel, 0));
        show(FONT_drawString_P(menu, 0, 0, '?', setPixel, 0));
    } else {
        show(FONT_drawString("Zażółć gęślą jaźń", 0, 0, '?', setPixel, 0));
        show(FONT_drawString("Menu \"główne\"?", 0, 0, '?', setPixel, 0));
    }
    return 0;
}
)";
    // The same strings are built in Unicode and in two single-byte code pages.
    for (const std::string codes : {"unicode", "windows-1250", "iso-8859-2"}) {
        const std::string out = dir / codes;
        std::filesystem::create_directories(out);
        const auto made = run(kFont + " -f 'DejaVu Sans' -s 12px --strings " + dir / "ui.txt" +
                              " --strings-out " + out + "/ui_text.h --codes " + codes +
                              " --lookup --layout ranges --date-time D -d " + out + " 2>&1");
        ASSERT_EQ(made.exitCode, 0) << made.out;
        std::string header;
        std::ifstream(out + "/ui_text.h") >> std::noskipws >> header;
        const std::string exe = out + "/draw";
        // -Werror, together with the check that the compiler printed nothing, fails the test on
        // any warning. The header's strings are drawn with drawString_P in Unicode and with
        // drawBytes_P in a code page.
        const auto compiled = run("cc -std=c99 -Wall -Wextra -Werror -I " + dir / "shim" + " -I " +
                                  out + " -DFONT_drawString=DejaVuSans12px_drawString "
                                  "-DFONT_drawString_P=DejaVuSans12px_drawString_P "
                                  "-DFONT_drawStrings_P=DejaVuSans12px_" +
                                  (codes == "unicode" ? "drawString_P " : "drawBytes_P ") +
                                  dir / "draw.c" + " " + out + "/DejaVuSans12px.c -o " + exe + " 2>&1");
        ASSERT_EQ(compiled.out, "") << codes;
        // The strings header's strings, a UTF-8 string in flash and one in RAM draw alike in
        // every code space.
        const auto fromFlash = run(exe + " P");
        // Flash strings, UTF-8 in flash and UTF-8 in RAM must print identically; the "#" check
        // makes sure something was actually drawn.
        EXPECT_EQ(fromFlash.out, run(exe + " R").out) << codes;
        EXPECT_EQ(run(exe + " U").out, fromFlash.out) << codes;
        EXPECT_NE(fromFlash.out.find('#'), std::string::npos) << codes;
    }

    struct Bad {
        std::string file;
        std::string options;
        std::string refusal;
    };
    // Each bad file must be refused with exit code 1 and a message naming the line. The
    // --skip-missing case shows that a character the font lacks is refused even with that option.
    const Bad bad[] = {
        {"A=ok\nno equals sign\n", "", "Line 2 of bad.txt is not NAME=text: no equals sign"},
        {"2X=text\n", "", "Line 1 of bad.txt: \"2X\" is not a C identifier"},
        {"int=text\n", "", "Line 1 of bad.txt: \"int\" is not a C identifier"},
        {"A=x\nA=y\n", "", "Line 2 of bad.txt: the name A is given twice"},
        {"A=a\xCD\xB8\n", "--skip-missing", "Line 1 (A): U+0378"},
        {"A=\xD0\x96\n", "--codes windows-1250", "Line 1 (A): U+0416 Ж has no byte in windows-1250"},
    };
    for (const Bad& b : bad) {
        std::ofstream(dir / "bad.txt", std::ios::trunc) << b.file;
        // The output folder is emptied and recreated, so the emptiness check sees only this run's
        // files.
        std::filesystem::remove_all(dir / "badout");
        std::filesystem::create_directories(dir / "badout");
        const auto r = run(kFont + " -f 'DejaVu Sans' -s 12px --strings " + dir / "bad.txt" +
                           " --strings-out " + dir / "badout/s.h " + b.options +
                           " --date-time D -d " + dir / "badout" + " 2>&1");
        EXPECT_EQ(r.exitCode, 1) << b.file;
        EXPECT_NE(r.out.find(b.refusal), std::string::npos) << r.out;
        EXPECT_TRUE(std::filesystem::is_empty(dir / "badout")) << b.file;
    }
    // --strings-out without --strings is a usage error (status 2).
    const auto alone = run(kFont + " -f 'DejaVu Sans' -t a --strings-out x.h 2>&1");
    EXPECT_EQ(alone.exitCode, 2);
}

// A face read from a file: a TrueType file gives the module the installed face gives; a
// bitmap font (BDF) is drawn from its strike, pixel for pixel, and another size is refused
// naming the strikes it has.
// A BDF font of two glyphs, A and B (8 px, 7 rows above the baseline).
const std::string kTinyBdf = R"(STARTFONT 2.1
FONT -test-tiny-medium-r-normal--8-80-75-75-c-50-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 4 8 0 -1
STARTPROPERTIES 4
FONT_ASCENT 7
FONT_DESCENT 1
FAMILY_NAME "Tiny"
PIXEL_SIZE 8
ENDPROPERTIES
CHARS 2
STARTCHAR A
ENCODING 65
SWIDTH 625 0
DWIDTH 5 0
BBX 4 7 0 0
BITMAP
60
90
90
F0
90
90
90
ENDCHAR
STARTCHAR B
ENCODING 66
SWIDTH 625 0
DWIDTH 5 0
BBX 4 7 0 0
BITMAP
E0
90
90
E0
90
90
E0
ENDCHAR
ENDFONT
)";

TEST(FontCli, AFaceFromAFontFile) {
    Folder dir;
    std::ofstream(dir / "tiny.bdf") << kTinyBdf;
    // A BDF is read at its strike size; -s must name 8px, as the 12px run below shows.
    const auto bdf = run(kFont + " --font-file " + dir / "tiny.bdf" +
                         " -s 8px -t AB --width tighest --date-time D 2>/dev/null");
    ASSERT_EQ(bdf.exitCode, 0);
    // A's first four rows in the module are the BDF's own BITMAP bytes 60 90 90 F0, with matching
    // pixel pictures.
    const std::string a = "     0x60,  //   .##.    //\r\n     0x90,  //   #..#    //\r\n"
                          "     0x90,  //   #..#    //\r\n     0xF0,  //   ####    //\r\n";
    EXPECT_NE(bdf.out.find(a), std::string::npos) << bdf.out;
    // The record name is built from the BDF's family name and its pixel size.
    EXPECT_NE(bdf.out.find("const FONT_INFO Tiny8px PROGMEM ="), std::string::npos);

    const auto other = run(kFont + " --font-file " + dir / "tiny.bdf" + " -s 12px -t AB 2>&1");
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.out.find("is a bitmap font without a 12 px strike; it has 8 px"),
              std::string::npos)
        << other.out;

    // fc-match gives the file of the installed face, so loading that file must produce the same
    // module as naming the face.
    const std::string dejavu = run("fc-match -f '%{file}' 'DejaVu Sans'").out;
    const auto fromFile = run(kFont + " --font-file '" + dejavu + "' -s 12 -t AB --date-time D");
    const auto installed = run(kFont + " -f 'DejaVu Sans' -s 12 -t AB --date-time D");
    EXPECT_EQ(fromFile.exitCode, 0);
    EXPECT_EQ(fromFile.out, installed.out);

    // A missing file and a file that is not a font both fail with status 1.
    EXPECT_EQ(run(kFont + " --font-file " + dir / "none.ttf" + " -t A 2>/dev/null").exitCode, 1);
    std::ofstream(dir / "not_a_font.ttf") << "hello";
    const auto bad = run(kFont + " --font-file " + dir / "not_a_font.ttf" + " -t A 2>&1");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("cannot be read as a font"), std::string::npos) << bad.out;
    // --face-index without a --font-file is a usage error (status 2).
    EXPECT_EQ(run(kFont + " --face-index 1 -t A 2>/dev/null").exitCode, 2);
}

// A BDF the program wrote reads back at its own size (PIXEL_SIZE, not ascent + descent) and
// gives the same glyphs.
TEST(FontCli, ABdfWrittenReadsBackAtItsSize) {
    Folder dir;
    // Shared by both runs, so the second run asks for the same size, characters and format as the
    // first.
    const std::string glyphs = " -s 16px --range 32-126 -t 'ĄąŻżÉ' --format bdf --date-time D";
    // Both streams are redirected into a.bdf, so the written file is what gets read back.
    const auto first = run(kFont + " -f 'DejaVu Sans'" + glyphs + " > " + dir / "a.bdf 2>&1");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const std::string written = readWholeFile(dir.path / "a.bdf").value();
    const auto pixelSize = written.find("PIXEL_SIZE 16");
    ASSERT_NE(pixelSize, std::string::npos);
    const auto again = run(kFont + " --font-file " + dir / "a.bdf" + glyphs + " 2>&1");
    ASSERT_EQ(again.exitCode, 0) << again.out.substr(0, 500);
    // Compares from the first STARTCHAR on, so differences in the font header are ignored; if
    // either text has no STARTCHAR, substr throws.
    auto glyphBlocks = [](const std::string& bdf) { return bdf.substr(bdf.find("STARTCHAR")); };
    EXPECT_EQ(glyphBlocks(again.out), glyphBlocks(written));
}

// A bitmap font read from its file and written in the library formats gives back its own
// glyphs: box, offset from the pen and advance, pixel for pixel.
TEST(FontCli, LibraryFormatsGiveBackABitmapFontsGlyphs) {
    Folder dir;
    const std::string tiny = kTinyBdf;
    std::ofstream(dir / "tiny.bdf") << tiny;
    // The BDF parsed directly is the reference the CLI's outputs are compared with.
    const libfonts::BdfFont source = libfonts::readBdf(tiny);
    const std::string common = kFont + " --font-file " + dir / "tiny.bdf" + " -s 8px -t AB --width tighest";
    ASSERT_EQ(run(common + " --format bdf -d " + dir.path.string() + " 2>&1").exitCode, 0);
    const auto written = glyphmill::readWholeFile(dir.path / "Tiny8px.bdf");
    ASSERT_TRUE(written);
    const libfonts::BdfFont back = libfonts::readBdf(*written);
    // The written BDF holds three glyphs: a space in front of A and B, which shifts their indices
    // by one.
    ASSERT_EQ(back.font.glyphs.size(), 3u); // with the space
    EXPECT_EQ(back.font.glyphs[0].code, U' ');
    EXPECT_EQ(back.font.glyphs[1], source.font.glyphs[0]);
    EXPECT_EQ(back.font.glyphs[2], source.font.glyphs[1]);

    const auto gfx = run(common + " --format gfxfont 2>/dev/null");
    ASSERT_EQ(gfx.exitCode, 0);
    const libfonts::GfxDecoded decoded = libfonts::decodeGfxFont(gfx.out);
    EXPECT_EQ(*decoded.font.find(U'A'), source.font.glyphs[0]);
    // ASCII-only text gives the record the "7b" suffix.
    EXPECT_NE(gfx.out.find("const GFXfont Tiny8px7b PROGMEM"), std::string::npos) << gfx.out;

    const auto lvgl = run(common + " --format lvgl 2>/dev/null");
    ASSERT_EQ(lvgl.exitCode, 0);
    EXPECT_EQ(*libfonts::decodeLvglFont(lvgl.out).find(U'B'), source.font.glyphs[1]);

    const auto u8g2 = run(common + " --format u8g2 2>/dev/null");
    ASSERT_EQ(u8g2.exitCode, 0);
    EXPECT_EQ(*libfonts::decodeU8g2Font(u8g2.out).find(U'A'), source.font.glyphs[0]);

    // Usage errors: an unknown format, and what only the module has.
    EXPECT_EQ(run(common + " --format xyz 2>/dev/null").exitCode, 2);
    // --binary belongs only to the module, so combining it with --format bdf is a usage error.
    EXPECT_EQ(run(common + " --format bdf --binary 2>/dev/null").exitCode, 2);
    // A character the 8-bit codes cannot hold is refused with the way out.
    const auto wide = run(kFont + " -f 'DejaVu Sans' -s 12px -t 'Ał' --format gfxfont 2>&1");
    EXPECT_EQ(wide.exitCode, 1);
    EXPECT_NE(wide.out.find("ł (U+0142)"), std::string::npos) << wide.out;
    EXPECT_EQ(run(kFont + " -f 'DejaVu Sans' -s 12px -t 'Ał' --format gfxfont --codes iso-8859-2 2>/dev/null").exitCode, 0);
    EXPECT_EQ(run(kFont + " -f 'DejaVu Sans' -s 12px -t 'Ał' --format gfxfont --gfx-wide-range 2>/dev/null").exitCode, 0);
    // The preview: the sample drawn from the written bytes, zoomed, as a PNG.
    const std::string png = dir / "p.png";
    const auto previewed = run(common + " --format gfxfont --preview-png " + png +
                               " --preview-text 'BAx' --preview-zoom 3 2>&1 >/dev/null");
    ASSERT_EQ(previewed.exitCode, 0) << previewed.out;
    // The missing character x is reported on standard error, and the picture is drawn for "BA".
    EXPECT_NE(previewed.out.find("not in the font (drawn as nothing): x"), std::string::npos) << previewed.out;
    const auto picture = imageio::decodeDirectly(png);
    ASSERT_TRUE(picture);
    const libfonts::PreviewLine line = libfonts::previewLine(
        libfonts::decodeWritten(libfonts::FontFormat::GfxFont, gfx.out, {}), U"BA");
    // Zoom 3 makes the PNG three times the size of the reference line in each direction.
    ASSERT_EQ(picture->width(), line.picture.width() * 3);
    ASSERT_EQ(picture->height(), line.picture.height() * 3);
    for (int y = 0; y < line.picture.height(); ++y)
        for (int x = 0; x < line.picture.width(); ++x)
            EXPECT_EQ(picture->pixel(x * 3 + 1, y * 3 + 1) == 0, line.picture.ink(x, y)) << x << "," << y;
    // The module's own tables preview too, and in binary mode the font file for the card
    // (its glyphs are not in the text): the same picture.
    const std::string flashPng = dir / "flash.png", cardPng = dir / "card.png";
    // Previews from the module's own tables and from the binary card file must produce the same
    // PNG.
    EXPECT_EQ(run(common + " --preview-png " + flashPng + " >/dev/null 2>&1").exitCode, 0);
    const auto card = run(common + " --binary --bin-file " + (dir / "card.bin") + " --preview-png " + cardPng +
                          " 2>&1 >/dev/null");
    EXPECT_EQ(card.exitCode, 0) << card.out;
    EXPECT_EQ(slurp(cardPng), slurp(flashPng));
    // Two missing PNGs would compare equal as "<missing>", so the card PNG must exist.
    EXPECT_NE(slurp(cardPng), "<missing>");

    // The format from a profile.
    std::ofstream(dir / "p.ini") << "[USTAWIENIA]\nUST_format=bdf\n";
    const auto fromProfile = run(common + " --profile " + dir / "p.ini" + " 2>/dev/null");
    // The output must begin with the BDF start line, which shows the format was taken from the
    // profile.
    EXPECT_EQ(fromProfile.out.rfind("STARTFONT 2.1\n", 0), 0u) << fromProfile.out;
}

// The C names: --name gives every format's record (and the module's arrays and guard) the
// name as given; without it the size says how it was given and a library format adds its
// library's suffix. A name that is no C identifier is refused.
TEST(FontCli, NamesAsGivenOrAsTheLibraryNamesItsFonts) {
    // Size in px; "-s 12" in one case switches the name to pt.
    const std::string dejavu = kFont + " -f 'DejaVu Sans' -s 12px --date-time D";
    struct Case {
        std::string options;
        std::vector<std::string> expected;
    };
    // Without -n, gfxfont adds 7b or 8b and u8g2 adds a suffix that depends on the characters:
    // digits and colon give _tn, AB _tu, Ab _tr, Aé _tf, Ał _te.
    const Case cases[] = {
        {"-t AB -n ui12",
         {"const FONT_INFO ui12 PROGMEM =", "ui12Descriptors", "ui12Bitmaps", "//ui12.c"}},
        {"-t AB --emit header -n ui12", {"#ifndef VX_FONT_ui12_H_", "extern const FONT_INFO ui12;"}},
        {"-t AB --format gfxfont -n ui12", {"const GFXfont ui12 PROGMEM", "ui12Bitmaps[]"}},
        {"-t AB --format u8g2 -n ui12", {"const uint8_t ui12["}},
        {"-t AB --format lvgl -n ui12", {"const lv_font_t ui12 = {"}},
        {"-t AB", {"const FONT_INFO DejaVuSans12px PROGMEM ="}},
        {"-s 12 -t AB", {"const FONT_INFO DejaVuSans12pt PROGMEM ="}},
        {"-t AB --format gfxfont", {"const GFXfont DejaVuSans12px7b PROGMEM"}},
        {"-t 'Aé' --format gfxfont --codes iso-8859-2", {"const GFXfont DejaVuSans12px8b PROGMEM"}},
        {"-t '12:30' --format u8g2", {"u8g2_font_DejaVuSans12px_tn["}},
        {"-t AB --format u8g2", {"u8g2_font_DejaVuSans12px_tu["}},
        {"-t 'Ab' --format u8g2", {"u8g2_font_DejaVuSans12px_tr["}},
        {"-t 'Aé' --format u8g2", {"u8g2_font_DejaVuSans12px_tf["}},
        {"-t 'Ał' --format u8g2", {"u8g2_font_DejaVuSans12px_te["}},
        {"-t AB --format lvgl", {"const lv_font_t DejaVuSans12px = {"}},
    };
    for (const Case& c : cases) {
        const auto r = run(dejavu + " " + c.options + " 2>&1");
        ASSERT_EQ(r.exitCode, 0) << c.options << "\n" << r.out;
        for (const std::string& e : c.expected)
            EXPECT_NE(r.out.find(e), std::string::npos) << c.options << ": " << e;
    }
    // With an output folder the file takes the name too.
    Folder dir;
    // With -d the file name follows the C name, either the library-suffixed one or the one given
    // by -n.
    ASSERT_EQ(run(dejavu + " -t AB --format gfxfont -d " + dir.path.string() + " 2>&1").exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "DejaVuSans12px7b.h"));
    ASSERT_EQ(run(dejavu + " -t AB -n ui12 -d " + dir.path.string() + " 2>&1").exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "ui12.c"));
    // The quoted cases reach the program as one argument with a space and as an empty argument;
    // each must be refused with status 2.
    for (const char* bad : {"9x", "a-b", "'a b'", "''"}) {
        const auto r = run(dejavu + " -t AB -n " + bad + " 2>&1");
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.out.find("is no C identifier"), std::string::npos) << r.out;
    }
}
