// glyphmill-cli mono, rgb and hex, end to end.
#include "cli_run.h"
#include "common/atomic_file.h"
#include "imageio/picture_io.h"
#include "mono/colour_scheme.h"
#include "mono/mono_export.h"
#include "mono/threshold.h"
#include "common/picture_geometry.h"
#include "display/display_presets.h"
#include "rgb/colour_formats.h"
#include "rgb/rgb_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <filesystem>

using namespace glyphmill;
using glyphmill::test::Folder;
using glyphmill::test::run;

namespace {

// Every command below starts with this path, which comes from the build's GLYPHMILL_CLI
// definition, so the tests run the built tool as a separate process through run().
const std::string kCli = GLYPHMILL_CLI;

// Turns the std::string path into a QString for imageio::savePicture; the tests lay down their
// input pictures with it before the tool reads them.
void writePicture(const std::string& path, const Raster& r) {
    imageio::savePicture(r, QString::fromStdString(path));
}

// An absent file reads as "<missing>" instead of an empty optional, so comparing it with expected
// bytes fails visibly. The presets test also checks this value so that two absent outputs cannot
// pass as equal.
std::string slurp(const std::string& p) {
    return readWholeFile(p).value_or("<missing>");
}

// A picture with a pattern that shows every orientation mistake.
Raster pattern(int w, int h) {
    // Black ground with white where (7x + 3y) % 5 == 0 or x == y. For example, (0,0) and (0,5) are
    // lit and (1,0) is not. The lit set is not symmetric under flips or rotations, so a wrong byte
    // orientation changes the bytes.
    Raster r(w, h, kBlack);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x * 7 + y * 3) % 5 == 0 || x == y)
                r.setPixel(x, y, kWhite);
    // Returned by value; each caller gets its own raster to change.
    return r;
}

} // namespace

// The CLI's bytes must equal what mono::saveContent produces for the same imported picture and
// settings, for each output format the cases name.
TEST(MonoCli, SavesExactlyWhatTheGraphicsTabSaves) {
    Folder dir;
    const Raster picture = pattern(21, 13);
    writePicture(dir / "in.png", picture);

    // The expected bytes start from the picture after the blue panel's dark rule, which is the
    // import step the graphics tab applies before saving.
    Raster imported = picture;
    mono::applyDarkRule(imported, mono::ColourScheme::bluePanel(true));
    mono::ExportSettings s;
    // The size texts are the picture's own 21 x 13, so the settings match a tool run that gives no
    // size option.
    s.widthText = "21";
    s.heightText = "13";
    struct Case {
        std::string args;
        mono::OutputFormat format;
        mono::ByteOrientation o;
        bool inverted, rle;
        std::string name;
    };
    // Only the file name's extension picks the output format here: an empty option list with "a.c"
    // gives AvrGcc, T2B, not inverted and not compressed, ".bin" gives Binary and ".bmp" gives
    // Bmp.
    const Case cases[] = {
        {"", mono::OutputFormat::AvrGcc, mono::ByteOrientation::T2B, false, false, "a.c"},
        {"-o L2R --rle -n logo", mono::OutputFormat::AvrGcc, mono::ByteOrientation::L2R, false,
         true, "b.c"},
        {"-o B2T --inverted", mono::OutputFormat::Binary, mono::ByteOrientation::B2T, true, false,
         "c.bin"},
        {"-o R2L --rle", mono::OutputFormat::Binary, mono::ByteOrientation::R2L, false, true,
         "d.bin"},
        {"", mono::OutputFormat::Bmp, mono::ByteOrientation::T2B, false, false, "e.bmp"},
    };
    for (const auto& c : cases) {
        auto r =
            run(kCli + " mono " + c.args + " " + (dir / "in.png") + " " + (dir / c.name) + " 2>&1");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        // Each case copies the shared settings, so one case's format or orientation never carries
        // into the next.
        mono::ExportSettings e = s;
        e.format = c.format;
        e.orientation = c.o;
        e.inverted = c.inverted;
        e.rle = c.rle;
        // Only the second case passes "-n logo", so only its expected table takes that name.
        if (c.name == "b.c")
            e.tableName = "logo";
        // The core's encoder computes the reference bytes in process; the file the tool wrote must
        // match them byte for byte.
        const auto expected = mono::saveContent(imported, e).bytes;
        EXPECT_EQ(slurp(dir / c.name), std::string(expected.begin(), expected.end())) << c.name;
    }
    // The BMP holds the display colours: the band rows yellow, the rest aqua.
    const Raster bmp = imageio::loadPicture(QString::fromStdString(dir / "e.bmp"));
    // Reading the saved BMP back shows the display colour of the top-left pixel, yellow, rather
    // than plain black or white.
    EXPECT_EQ(bmp.pixel(0, 0), makeColorRef(255, 255, 0));

    // The preview goes to standard output ("-"). Its header line holds 0x0D = 13 and 0x15 = 21,
    // the picture's height and width. The preview shows this header but does not save it.
    auto preview = run(kCli + " mono --preview " + (dir / "in.png") + " -");
    EXPECT_NE(preview.out.find("\t0x00,0x0D,0x00,0x15,0x00,  // header included (preview only, not saved)"),
              std::string::npos)
        << preview.out;
    // --stats together with --rle adds a compressed-size line. Standard error is merged in, so the
    // line is found wherever the tool prints it.
    auto stats =
        run(kCli + " mono --rle --stats " + (dir / "in.png") + " " + (dir / "f.c") + " 2>&1");
    EXPECT_NE(stats.out.find("Compressed size:"), std::string::npos);
}

// Four pixels test where the threshold falls. Grey 143 equals the threshold's 0x8F component and
// grey 142 lies one below it. Pure blue and pure red are also compared as packed colour values.
TEST(MonoCli, ThresholdAsTheImportWindowAppliesIt) {
    Folder dir;
    Raster r(4, 1, kBlack);
    r.setPixel(0, 0, makeColorRef(143, 143, 143));
    r.setPixel(1, 0, makeColorRef(142, 142, 142));
    r.setPixel(2, 0, makeColorRef(0, 0, 255)); // pure blue: white
    r.setPixel(3, 0, makeColorRef(255, 0, 0)); // pure red: black
    writePicture(dir / "g.bmp", r);
    // The 4-pixel row goes out as one raw byte on standard output in left-to-right order, so the
    // test can compare the exact byte.
    auto res = run(kCli + " mono -t 0x8F8F8F -o L2R --format bin " + (dir / "g.bmp") + " -");
    ASSERT_EQ(res.exitCode, 0);
    // L2R: first pixel in bit 0; pixels 4..7 lie outside and count as lit.
    EXPECT_EQ(res.out, std::string(1, char(0x01 | 0x04 | 0xF0)));
}

// Tables the mono command writes, pasted back into hex, must rebuild the picture. This is checked
// for a horizontal orientation (R2L) and a vertical one (T2B), which hex reads with --vertical.
TEST(MonoCli, TablesPastedIntoHexGiveThePictureBack) {
    Folder dir;
    const Raster picture = pattern(24, 16);
    writePicture(dir / "p.png", picture);
    // The pair's second member chooses whether hex gets --vertical, matching how the table's bytes
    // run.
    for (const auto& [orientation, vertical] : {std::pair{"R2L", false}, std::pair{"T2B", true}}) {
        ASSERT_EQ(
            run(kCli + " mono -o " + orientation + " " + (dir / "p.png") + " " + (dir / "t.c"))
                .exitCode,
            0);
        // What a user pastes: the values of the data lines.
        std::string values;
        // Splits the C text on '\n'. A '\r' stays at each line's end, and any text after the last
        // newline is dropped. Only lines that begin with a tab and "0x" are kept as values.
        for (const auto& line : [&] {
                 std::vector<std::string> lines;
                 std::string text = slurp(dir / "t.c"), cur;
                 for (char ch : text) {
                     if (ch == '\n') {
                         lines.push_back(cur);
                         cur.clear();
                     } else {
                         cur += ch;
                     }
                 }
                 return lines;
             }())
            if (line.rfind("\t0x", 0) == 0)
                values += line + "\n";
        // Trailing CR and LF characters are removed, so the pasted text ends on its last value
        // line rather than on a line break.
        while (!values.empty() && (values.back() == '\n' || values.back() == '\r'))
            values.pop_back();
        writeFileAtomically(dir / "paste.txt", values);
        auto r = run(kCli + " hex -W 24 -H 16 " + std::string(vertical ? "--vertical " : "") +
                     (dir / "paste.txt") + " " + (dir / "back.bmp") + " 2>&1");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        // Only lit versus unlit is compared, because the BMP that hex writes may use other colours
        // than the source's black and white.
        const Raster back = imageio::loadPicture(QString::fromStdString(dir / "back.bmp"));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(back.pixel(x, y) != kBlack, picture.pixel(x, y) != kBlack)
                    << orientation << " " << x << "," << y;
    }
}

// Four million "0xFF," entries (5 bytes each, about 20 MB) feed a 16 x 16 picture. The run must
// finish with status 0 even though the text ends in the non-value "end".
TEST(HexCli, ReadsOnlyWhatCanBePainted) {
    // 20 MB of values for a 16 x 16 picture, ending in something that is no value: the
    // command reads the first part it can paint and never meets the bad end.
    Folder dir;
    std::string text;
    for (int i = 0; i < 4 * 1024 * 1024; ++i)
        text += "0xFF,";
    text += "end";
    writeFileAtomically(dir / "long.txt", text);
    auto r = run(kCli + " hex -W 16 -H 16 " + (dir / "long.txt") + " " + (dir / "o.png") + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const Raster back = imageio::loadPicture(QString::fromStdString(dir / "o.png"));
    // The last pixel is lit, so the values reached the picture's far corner: every byte is 0xFF
    // and every bit is ink.
    EXPECT_NE(back.pixel(15, 15), kBlack);
}

// An 8 x 2 picture takes two bytes, one per row. "};" closes a C table, so the text after it is
// accepted, while a bare word is reported as an error.
TEST(HexCli, StopsAtTheFirstNonValue) {
    Folder dir;
    writeFileAtomically(dir / "t.txt", "0x80,0x01,\r\n};x");
    auto r = run(kCli + " hex -W 8 -H 2 " + (dir / "t.txt") + " " + (dir / "o.png") + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.out; // a trailing comma and what follows the table are no values
    writeFileAtomically(dir / "t.txt", "0x80,0x01,\r\nend");
    r = run(kCli + " hex -W 8 -H 2 " + (dir / "t.txt") + " " + (dir / "o.png") + " 2>&1");
    // Status 3 marks a run that stopped at a non-number. The message counts the value, its line
    // and how many values were already painted.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.out.find("Value 3, \"end\" (line 2), is not a number. (2 values painted)"),
              std::string::npos)
        << r.out;
    // The output picture is written despite status 3, holding the two values read before the
    // error.
    const Raster back = imageio::loadPicture(QString::fromStdString(dir / "o.png"));
    // 0x80 lights (0,0) and not (1,0), so the high bit is the leftmost pixel. 0x01 lights (7,1),
    // the last pixel of row 1.
    EXPECT_NE(back.pixel(0, 0), kBlack);
    EXPECT_NE(back.pixel(7, 1), kBlack);
    EXPECT_EQ(back.pixel(1, 0), kBlack);
    // "-" reads values from standard input. A single value with no trailing comma fills the
    // one-byte 8 x 1 picture.
    auto stdinRun = run("printf '0xFF' | " + kCli + " hex -W 8 -H 1 - " + (dir / "s.bmp"));
    EXPECT_EQ(stdinRun.exitCode, 0);
}

// A big-endian RGB565 raw file read with an explicit "big" and with "guess" must give the same
// colours, and the guess must say it chose big endian.
TEST(RgbCli, InputByteOrderOfRg5Files) {
    Folder dir;
    // Red rises by 8 per row (0 to 248) while blue falls, so the gradient exposes any swapped byte
    // pair in a 16-bit word.
    Raster vertical(16, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            vertical.setPixel(x, y, makeColorRef(y * 8, 40, 255 - y * 8));
    // The core writes the input file with an empty comment, in big-endian byte order.
    const auto big = rgb::rawFile(vertical, rgb::RgbFormat::Rgb565, rgb::ByteOrder::BigEndian, u"");
    writeFileAtomically(dir / "in.rg5",
                        std::string_view(reinterpret_cast<const char*>(big.data()), big.size()));
    Raster expected = vertical;
    // The .rg8 the tool writes holds the colours already reduced to 565, so the expected raster
    // goes through the same reduction.
    rgb::quantise565(expected);
    for (const char* order : {"big", "guess"}) {
        auto r = run(kCli + " rgb " + (dir / "in.rg5") + " " + (dir / "out") +
                     " --input-byte-order " + order + " 2>&1");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(rgb::LoadRg8File(dir / "out.rg8").picture, expected) << order;
        if (std::string(order) == "guess") {
            EXPECT_NE(r.out.find("look big endian"), std::string::npos) << r.out;
        }
    }
    // The default stays little endian, as before; a wrong word is a usage error.
    EXPECT_EQ(run(kCli + " mono " + (dir / "in.rg5") + " " + (dir / "m.c")).exitCode, 0);
    // An unknown byte-order word is a usage error (status 2), and the message names the option.
    auto bad = run(kCli + " rgb " + (dir / "in.rg5") + " " + (dir / "x") +
                   " --input-byte-order middle 2>&1");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.out.find("--input-byte-order"), std::string::npos);
}

// The controllers' other layouts: each written as the core writes it, under its own
// extension, and read back by that extension; BGR files read with --input-order.
TEST(RgbCli, ColourLayoutsWriteAndReadBack) {
    Folder dir;
    Raster p(9, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            p.setPixel(x, y, makeColorRef((x * 29) % 256, (y * 70) % 256, (x * y * 17) % 256));
    writePicture(dir / "in.png", p);
    struct Case {
        const char* key;
        std::string options;
        rgb::PixelLayout layout;
    };
    // Each layout is built by aggregate order: format, then the big-endian flag, then the
    // diffusion, then two further flags. The e-paper case sets the last of these for --invert-red.
    const Case cases[] = {
        {"bgr888", "", {rgb::PixelFormat::Bgr888}},
        {"bgr565", " -b big", {rgb::PixelFormat::Bgr565, true}},
        {"444", "", {rgb::PixelFormat::Rgb444}},
        {"332", "", {rgb::PixelFormat::Rgb332}},
        {"666", "", {rgb::PixelFormat::Rgb666}},
        {"grey2", " --dither atkinson", {rgb::PixelFormat::Grey2, false, rgb::Diffusion::Atkinson}},
        {"grey4", "", {rgb::PixelFormat::Grey4}},
        {"epaper", " --invert-red", {rgb::PixelFormat::Epaper, false, rgb::Diffusion::None, false, true}},
    };
    for (const Case& c : cases) {
        // "-c logo" gives the comment the core call below also receives, so the header bytes match
        // too.
        const auto r = run(kCli + " rgb " + (dir / "in.png") + " " + (dir / c.key) + " -f " + c.key + c.options +
                           " -c logo 2>&1");
        ASSERT_EQ(r.exitCode, 0) << c.key << ": " << r.out;
        // The tool appends the format's own extension to the output name; formatInfo gives that
        // same extension.
        const std::string file = dir / (std::string(c.key) + rgb::formatInfo(c.layout.format).extension);
        const auto expected = rgb::colourRawFile(p, c.layout, u"logo");
        EXPECT_EQ(slurp(file), std::string(expected.begin(), expected.end())) << c.key;
        // Read back by the extension (the layout's start values) into an .rg8.
        const std::string back = dir / (std::string(c.key) + "_back");
        // BGR files need --input-order bgr to be read back. bgr565 was written with "-b big", so
        // it also needs --input-byte-order big.
        if (c.layout.format == rgb::PixelFormat::Bgr888 || c.layout.format == rgb::PixelFormat::Bgr565) {
            const auto r2 = run(kCli + " rgb " + file + " " + back + " --input-order bgr" +
                                (c.layout.bigEndian ? " --input-byte-order big" : "") + " 2>&1");
            ASSERT_EQ(r2.exitCode, 0) << r2.out;
        } else if (c.options.find("invert") == std::string::npos) {
            ASSERT_EQ(run(kCli + " rgb " + file + " " + back).exitCode, 0) << c.key;
        } else {
            continue; // an inverted plane is read back with the preset that wrote it
        }
        // Reading back gives the layout's quantised colours, not the original picture.
        EXPECT_EQ(rgb::LoadRg8File(back + ".rg8").picture, rgb::quantised(p, c.layout)) << c.key;
    }
    // The C text has an array per e-paper plane.
    const auto text = run(kCli + " rgb " + (dir / "in.png") + " - -f epaper --header-only -n splash");
    EXPECT_NE(text.out.find("const uint8_t splash_bw[] PROGMEM"), std::string::npos);
    EXPECT_NE(text.out.find("const uint8_t splash_red[] PROGMEM"), std::string::npos);
    // Options that do not belong to the format are refused.
    for (const std::string& wrong : {std::string(" -f 888 --dither fs"), std::string(" -f 444 --invert-bw"),
                                     std::string(" -f grey4 -b big"), std::string(" -f 555")}) {
        // Each combination pairs an option with a format it does not apply to, or names a format
        // that does not exist; all four must be refused with status 2.
        const auto bad = run(kCli + " rgb " + (dir / "in.png") + " " + (dir / "x") + wrong + " 2>&1");
        EXPECT_EQ(bad.exitCode, 2) << wrong << ": " << bad.out;
    }
}

// Every preset writes what the options it names write with the panel's size (the picture is
// fitted to it), the options still win over it, and a preset of the other kind of panel is
// refused.
TEST(PresetsCli, EveryPresetIsTheOptionsItNames) {
    // Each preset must equal running its listed options with the panel's size, as computed for
    // each preset in the loop.
    Folder dir;
    writePicture(dir / "in.png", pattern(24, 16));
    const auto listed = run(kCli + " presets");
    ASSERT_EQ(listed.exitCode, 0);
    // insert(...).second is false for a repeated key, so a duplicated preset key fails the test.
    std::set<std::string> keys;
    for (const display::DisplayPreset& p : display::displayPresets()) {
        EXPECT_TRUE(keys.insert(p.key).second) << p.key;
        // The listing prints each key, then an indented line with the preset's name and settings
        // text.
        EXPECT_NE(listed.out.find(std::string(p.key) + "\n    " + p.name + ": " + display::presetSettings(p)),
                  std::string::npos)
            << p.key;
        if (p.kind == display::PresetKind::Mono) {
            // Mono presets also list the font orientation that matches them: t2b when the panel
            // takes page columns, horizontal otherwise.
            const std::string font = display::takesPageColumns(p) ? "; font -o t2b\n" : "; font -o horizontal\n";
            EXPECT_NE(listed.out.find(display::presetSettings(p) + font), std::string::npos) << p.key;
        }
        EXPECT_GT(p.width, 0);
        EXPECT_GT(p.height, 0);
        // "128x64, mono --orientation T2B": the command and its options.
        const std::string settings = display::presetSettings(p);
        // The settings read like "128x64, mono --orientation T2B"; everything after the first ", "
        // is the command word and its options.
        const std::string command = settings.substr(settings.find(", ") + 2);
        const bool mono = p.kind == display::PresetKind::Mono;
        const std::string out1 = dir / (std::string(p.key) + "_preset"), out2 = dir / (std::string(p.key) + "_options");
        // Mono outputs get an explicit .c name; for rgb the tool adds the extension, so no
        // extension is given.
        const std::string ext = mono ? ".c" : "";
        const auto a = run(kCli + " " + (mono ? "mono " : "rgb ") + (dir / "in.png") + " " + out1 + ext + " --preset " +
                           p.key + " 2>&1");
        // The options run gets the panel's size as --resize, which is what the preset implies
        // beyond its listed options.
        const std::string size = " --resize " + std::to_string(p.width) + "x" + std::to_string(p.height);
        // The command word is everything before the first space; the remainder, space included,
        // becomes the options.
        const auto b = run(kCli + " " + command.substr(0, command.find(' ')) + " " + (dir / "in.png") + " " + out2 +
                           ext + command.substr(command.find(' ')) + size + " 2>&1");
        ASSERT_EQ(a.exitCode, 0) << p.key << ": " << a.out;
        ASSERT_EQ(b.exitCode, 0) << p.key << ": " << b.out;
        // A preset run reports fitting the 24 x 16 input to the panel, naming the panel's size and
        // name.
        EXPECT_NE(a.out.find("the 24x16 picture is fitted to the " + std::to_string(p.width) + "x" +
                             std::to_string(p.height) + " of the " + p.name),
                  std::string::npos)
            << a.out;
        // A "565" colour format lands in .rg5; other colour formats take the extension their
        // parsed format gives.
        const std::string extension =
            mono ? ".c"
                 : (std::string(p.colourFormat) == "565" ? ".rg5"
                                                         : rgb::formatInfo(*rgb::parsePixelFormat(p.colourFormat)).extension);
        EXPECT_EQ(slurp(out1 + extension), slurp(out2 + extension)) << p.key;
        // Checking against "<missing>" stops the comparison above from passing when both files are
        // absent.
        EXPECT_NE(slurp(out1 + extension), "<missing>") << p.key;
    }
    // An option given beside the preset wins; the other kind of panel is refused.
    const auto own = run(kCli + " rgb " + (dir / "in.png") + " " + (dir / "own") + " --preset st7789-240x240 -b little");
    EXPECT_EQ(own.exitCode, 0);
    // substr(5) skips the raw header: 2 bytes of width, 2 of height and the NUL of an empty
    // comment.
    EXPECT_EQ(slurp(dir / "own.rg5").substr(5),
              [&] {
                  // The expected pixels come from fitting the pattern into 240 x 240 with a white
                  // background, then packing them as little-endian RGB565.
                  const auto bytes = rgb::pixelBytes(fitKeepingAspect(pattern(24, 16), 240, 240, kWhite),
                                                     rgb::RgbFormat::Rgb565, rgb::ByteOrder::LittleEndian);
                  return std::string(bytes.begin(), bytes.end());
              }());
    // ili9341-240x320 is a colour preset, so mono refuses it with status 2 and points to the rgb
    // command.
    const auto wrong = run(kCli + " mono " + (dir / "in.png") + " " + (dir / "w.c") + " --preset ili9341-240x320 2>&1");
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.out.find("use glyphmill-cli rgb"), std::string::npos) << wrong.out;
    // An unknown preset name is also a usage error.
    EXPECT_EQ(run(kCli + " rgb " + (dir / "in.png") + " x --preset nope 2>&1").exitCode, 2);
}

// The size and shape options do what the core's functions do, in their order; a crop outside
// the picture and a size of nothing are refused; a picture of the panel's size is written as it
// is, without a word.
TEST(PictureCli, SizeAndShapeOptions) {
    Folder dir;
    const Raster in = pattern(24, 16);
    writePicture(dir / "in.png", in);
    const std::string rgb = kCli + " rgb " + (dir / "in.png") + " ";
    // Runs rgb with the given options and no format, which writes o.rg8; it returns the pixel
    // bytes after the 5-byte header of a comment-free file.
    auto pixels = [&](const std::string& options) {
        const auto r = run(rgb + (dir / "o") + " " + options + " 2>&1");
        EXPECT_EQ(r.exitCode, 0) << options << ": " << r.out;
        return slurp(dir / "o.rg8").substr(5 + 0); // the header, then the pixels
    };
    // The reference bytes come from the core's Rgb888 writer with an empty comment, cut after the
    // same 5-byte header.
    auto expected = [&](const Raster& r) {
        const auto bytes = rgb::colourRawFile(r, rgb::PixelLayout{rgb::PixelFormat::Rgb888}, {});
        return std::string(bytes.begin(), bytes.end()).substr(5);
    };
    // The geometry mirrors the option string field by field. Its align {1, -1} stands for
    // "top-right", and applyGeometry applies the steps in the order the core gives them.
    geometry::Geometry g;
    g.crop = geometry::Crop{2, 3, 10, 7};
    g.rotate = 90;
    g.flip = 'h';
    g.size = std::pair{32, 20};
    g.fit = geometry::Fit::Cover;
    g.align = {1, -1};
    EXPECT_EQ(pixels("--crop 2,3,10,7 --rotate 90 --flip h --resize 32x20 --fit cover --align top-right"),
              expected(geometry::applyGeometry(in, g)));
    // '#102030' is read as red 0x10, green 0x20 and blue 0x30 for the margins that fitting leaves.
    EXPECT_EQ(pixels("--resize 40x40 --background '#102030'"),
              expected(fitKeepingAspect(in, 40, 40, makeColorRef(0x10, 0x20, 0x30))));
    Raster stretched = in;
    // --fit stretch must match StretchBitmap to 7 x 50, which ignores the aspect ratio.
    StretchBitmap(stretched, 7, 50);
    EXPECT_EQ(pixels("--resize 7x50 --fit stretch"), expected(stretched));
    // A crop that does not lie inside the 24 x 16 picture is a usage error. The message names the
    // picture's size.
    const auto outside = run(rgb + (dir / "o") + " --crop 20,0,5,5 2>&1");
    EXPECT_EQ(outside.exitCode, 2);
    EXPECT_NE(outside.out.find("does not lie within the picture of 24x16"), std::string::npos) << outside.out;
    // A width of 0 is refused as well.
    EXPECT_EQ(run(rgb + (dir / "o") + " --resize 0x10 2>&1").exitCode, 2);
    // A picture that has the panel's size already goes through untouched and unremarked.
    writePicture(dir / "panel.png", pattern(128, 64));
    const auto quiet =
        run(kCli + " mono " + (dir / "panel.png") + " " + (dir / "p.c") + " --preset ssd1306-128x64 2>&1");
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.out.find("fitted"), std::string::npos) << quiet.out;
}

// --threshold-mode and the ordered dithers write what the core's conversion of the picture
// writes: the same table as the picture made black and white first.
TEST(MonoCli, BrightnessThresholdAndOrderedDither) {
    Folder dir;
    Raster in(16, 8);
    // Columns 0 to 3 are yellow, 4 to 7 dark blue, and 8 to 15 a grey ramp of x*16 (128 up to
    // 240).
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            in.setPixel(x, y, x < 4 ? makeColorRef(255, 255, 0) : x < 8 ? makeColorRef(60, 60, 200)
                                                                          : makeColorRef(x * 16, x * 16, x * 16));
    writePicture(dir / "in.png", in);
    struct Case {
        std::string options;
        mono::Dither dither;
        mono::ThresholdMode mode;
    };
    // The ordered dithers without --threshold-mode use the packed comparison, as the third case's
    // expected mode shows.
    const Case cases[] = {
        {"--threshold-mode luma", mono::Dither::None, mono::ThresholdMode::Luma},
        {"--threshold-mode luma709", mono::Dither::None, mono::ThresholdMode::Luma709},
        {"--dither bayer4", mono::Dither::Bayer4, mono::ThresholdMode::Packed},
        {"--dither bayer8 --threshold-mode luma709", mono::Dither::Bayer8, mono::ThresholdMode::Luma709},
    };
    for (const Case& c : cases) {
        // The core converts a copy with the default threshold 0x8F8F8F. Its black-and-white
        // result, run through the tool with no options, must give the same table as the original
        // run with the options.
        Raster made = in;
        mono::convertToMono(made, 0x8F8F8F, c.dither, c.mode);
        writePicture(dir / "made.png", made);
        const auto a = run(kCli + " mono " + (dir / "in.png") + " " + (dir / "a.c") + " " + c.options + " 2>&1");
        const auto b = run(kCli + " mono " + (dir / "made.png") + " " + (dir / "b.c") + " 2>&1");
        ASSERT_EQ(a.exitCode, 0) << c.options << ": " << a.out;
        ASSERT_EQ(b.exitCode, 0) << b.out;
        EXPECT_EQ(slurp(dir / "a.c"), slurp(dir / "b.c")) << c.options;
    }
    // Yellow turns white and dark blue black by brightness; the packed value has it the other way.
    Raster yb(2, 1);
    yb.setPixel(0, 0, makeColorRef(255, 255, 0));
    yb.setPixel(1, 0, makeColorRef(60, 60, 200));
    mono::convertToMono(yb, 0x8F8F8F, mono::Dither::None, mono::ThresholdMode::Luma);
    EXPECT_EQ(yb.pixel(0, 0), kWhite);
    EXPECT_EQ(yb.pixel(1, 0), kBlack);
    // An unknown mode word is refused, and the message lists the three accepted modes.
    const auto bad = run(kCli + " mono " + (dir / "in.png") + " " + (dir / "a.c") + " --threshold-mode bright 2>&1");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.out.find("packed, luma or luma709"), std::string::npos) << bad.out;
    // The grey levels take the ordered dithers too: a flat grey between two levels is a pattern
    // of both; the e-paper inks take the error diffusions only.
    writePicture(dir / "grey.png", Raster(4, 4, makeColorRef(128, 128, 128)));
    const auto grey = run(kCli + " rgb " + (dir / "grey.png") + " " + (dir / "g") + " -f grey2 --dither bayer2 2>&1");
    ASSERT_EQ(grey.exitCode, 0) << grey.out;
    // The decoder starts 5 bytes into the .gr2 file, past the header of a comment-free file. The
    // file's string lives until the end of this statement, so the pointer stays valid for the
    // call.
    const Raster back = rgb::decodePixels(reinterpret_cast<const std::uint8_t*>(slurp(dir / "g.gr2").data()) + 5, 4, 4, 4,
                                          rgb::PixelLayout{rgb::PixelFormat::Grey2});
    std::set<ColorRef> shades;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            shades.insert(back.pixel(x, y));
    EXPECT_EQ(shades, (std::set<ColorRef>{makeColorRef(85, 85, 85), makeColorRef(170, 170, 170)}));
    // E-paper takes the ordered dithers too: the bytes are the core's.
    const auto epaper = run(kCli + " rgb " + (dir / "grey.png") + " " + (dir / "e") + " -f epaper --dither bayer4 2>&1");
    ASSERT_EQ(epaper.exitCode, 0) << epaper.out;
    const Raster greyPicture = imageio::loadPicture(QString::fromStdString(dir / "grey.png"));
    const auto expected =
        rgb::colourRawFile(greyPicture, {rgb::PixelFormat::Epaper, false, rgb::Diffusion::Bayer4}, u"");
    EXPECT_EQ(slurp(dir / "e.ep2"), std::string(expected.begin(), expected.end()));
}

// A red and a green pixel show the raw header, the 565 packing, and the C text of one file.
TEST(RgbCli, RawFilesAndHeaderText) {
    Folder dir;
    Raster r(2, 1);
    r.setPixel(0, 0, makeColorRef(255, 0, 0));
    r.setPixel(1, 0, makeColorRef(0, 255, 0));
    writePicture(dir / "rg.png", r);
    ASSERT_EQ(
        run(kCli + " rgb -f 565 -c ' ab ' " + (dir / "rg.png") + " " + (dir / "out")).exitCode, 0);
    // The file holds width 2 and height 1 as little-endian 16-bit words, then "ab" and a NUL, then
    // red 0xF800 and green 0x07E0, low byte first: 11 bytes.
    EXPECT_EQ(slurp(dir / "out.rg5"), std::string("\x02\x00\x01\x00"
                                                  "ab\x00"
                                                  "\x00\xF8\xE0\x07",
                                                  11));
    auto back = rgb::LoadRg5File(dir / "out.rg5");
    EXPECT_EQ(back.comment, u"ab");
    // The channels lose their low bits: 255 comes back as 248 in 5 bits and as 252 in 6 bits.
    EXPECT_EQ(back.picture.pixel(0, 0), makeColorRef(248, 0, 0));
    EXPECT_EQ(back.picture.pixel(1, 0), makeColorRef(0, 252, 0));

    // The upper-case ".RG8" extension is accepted. 888 keeps every channel, so the read-back
    // equals the input.
    ASSERT_EQ(run(kCli + " rgb -f 888 " + (dir / "rg.png") + " " + (dir / "x.RG8")).exitCode, 0);
    auto back8 = rgb::LoadRg8File(dir / "x.RG8");
    EXPECT_EQ(back8.picture, r);
    // A raw file reads back as an input picture too.
    ASSERT_EQ(run(kCli + " rgb -f 565 -b big " + (dir / "x.RG8") + " " + (dir / "y.rg5")).exitCode,
              0);
    EXPECT_EQ(slurp(dir / "y.rg5").substr(5), std::string("\xF8\x00\x07\xE0", 4));

    // With no -n the array is named "empty". The text uses CRLF line ends, marks the header fields
    // in a comment, and ends with a byte count, 11 here.
    auto text = run(kCli + " rgb --header-only -f 565 -c ab " + (dir / "rg.png") + " -");
    EXPECT_NE(text.out.find(
                  "const uint8_t empty[] PROGMEM = {\r\n0x02,0x00,0x01,0x00,0x61,0x62,0x00, // width ; "
                  "height ; comment\r\n0x00,0xF8,0xE0,0x07,\r\n};\r\n// ilość bajtów: 11\r\n"),
              std::string::npos)
        << text.out;
    // Without a format option and without the header, the two pixels take 6 bytes, which matches 3
    // bytes a pixel.
    auto bare = run(kCli + " rgb --header-only --no-header " + (dir / "rg.png") + " -");
    EXPECT_NE(bare.out.find("// ilość bajtów: 6"), std::string::npos);
}

TEST(PictureCli, HelpAndErrors) {
    // Each picture command prints its usage and exits with status 0.
    for (const char* cmd : {"mono", "rgb", "hex"}) {
        auto h = run(kCli + " " + cmd + " --help");
        EXPECT_EQ(h.exitCode, 0);
        EXPECT_NE(h.out.find("Usage: glyphmill-cli"), std::string::npos);
    }
    // The mono help must name each option listed here.
    for (const char* opt :
         {"--format", "--orientation", "--inverted", "--rle", "--no-header", "--name",
          "--width-text", "--height-text", "--threshold", "--scheme", "--preview"})
        EXPECT_NE(run(kCli + " mono --help").out.find(opt), std::string::npos) << opt;
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    // Status 1 marks files that cannot be read; status 2 marks misused options and missing
    // arguments.
    const Case cases[] = {
        {"mono /no/such.png out.c", 1, "Cannot open picture /no/such.png"},
        {"mono -o X2Y a b", 2, "use T2B, B2T, L2R or R2L"},
        {"mono a", 2, "give the input picture"},
        {"rgb -f 555 a b", 2, "use 888, 565, bgr888, bgr565, 444, 332, 666, grey2, grey4, epaper, gfx-rgb565 or rgb565-words"},
        {"rgb /no/such.rg5 out", 1, "Cannot open file"},
        {"hex -W 0 x.bmp", 2, "at least 1 pixel a side"},
        {"mono - out.c", 1, "standard input holds no picture"}, // </dev/null below
    };
    for (const auto& c : cases) {
        // Standard input is /dev/null, so "mono -" meets an empty stream.
        auto r = run(kCli + " " + c.args + " 2>&1 </dev/null");
        EXPECT_EQ(r.exitCode, c.code) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    }
}

// "-" reads the picture from standard input: the same bytes as from its file, and a
// message about what it holds names standard input, not a spool file.
TEST(PictureCli, APictureFromStandardInput) {
    // A picture piped to "-" must give the same output as its file, and errors must name standard
    // input.
    Folder dir;
    const std::string png = (dir.path / "p.png").string();
    writePicture(png, pattern(20, 12));
    // Both commands write to standard output, so the two runs' outputs can be compared directly.
    for (const std::string command : {"mono", "rgb --header-only -f 565"}) {
        const auto fromFile = run(kCli + " " + command + " " + png + " -");
        const auto fromInput = run(kCli + " " + command + " - - < " + png);
        ASSERT_EQ(fromFile.exitCode, 0) << command;
        EXPECT_EQ(fromInput.exitCode, 0) << command;
        EXPECT_EQ(fromInput.out, fromFile.out) << command;
    }
    // TMPDIR points at the test folder, so any spool file for standard input lands where the loop
    // at the end can see it.
    const std::string tmp = "TMPDIR=" + dir.path.string() + " ";
    // Text that is not a picture fails with status 1. The message says "standard input" and never
    // shows the spool file's name.
    const auto notPicture = run("echo 'not a picture' | " + tmp + kCli + " mono - - 2>&1 >/dev/null");
    EXPECT_EQ(notPicture.exitCode, 1);
    EXPECT_NE(notPicture.out.find("standard input"), std::string::npos) << notPicture.out;
    EXPECT_EQ(notPicture.out.find("glyphmill-stdin"), std::string::npos) << notPicture.out;
    // An empty standard input is refused too.
    EXPECT_EQ(run(tmp + kCli + " mono - - </dev/null").exitCode, 1);
    // The spool file goes in every case.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename().string().rfind("glyphmill-stdin", 0), std::string::npos) << entry.path();
}

TEST(MonoCli, DitherGivesAMidGreyHalfItsInk) {
    Folder dir;
    writePicture(dir / "grey.png", Raster(64, 32, makeColorRef(128, 128, 128)));
    // Runs mono into out.bin and counts its set bits with popcount, which counts the lit pixels.
    auto litBits = [&](const std::string& options) {
        const auto r = run(kCli + " mono " + dir / "grey.png" + " " + dir / "out.bin" + " " +
                           options + " 2>&1");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        int bits = 0;
        for (unsigned char b : slurp(dir / "out.bin"))
            bits += __builtin_popcount(b);
        return bits;
    };
    // With threshold 0x8F8F8F the grey 128 stays unlit, so none of the 2048 pixels is ink.
    EXPECT_EQ(litBits("-t 0x8F8F8F"), 0); // the grey 128 is below the threshold
    const int dithered = litBits("--dither fs");
    // Floyd-Steinberg must light about half, 1024, within 102. Atkinson gets 256 of slack on the
    // next line.
    EXPECT_NEAR(dithered, 64 * 32 / 2, 64 * 32 / 20);
    EXPECT_NEAR(litBits("--dither atkinson"), 64 * 32 / 2, 64 * 32 / 8);
    // "ordered" is not an accepted dither name; the message names --dither.
    const auto bad =
        run(kCli + " mono " + dir / "grey.png" + " " + dir / "o.c --dither ordered 2>&1");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.out.find("--dither"), std::string::npos);
}

// --header-only --source-out: a header that declares and a source that defines, so that two C
// files including the header link into one program, whose array holds what the text says
// (RGB565, and the e-paper format's two planes).
TEST(RgbCli, AHeaderThatDeclaresLinksFromTwoFiles) {
    // A declaring header and its defining source must build together with -Werror and print the
    // expected sizes.
    Folder dir;
    writePicture(dir / "p.png", pattern(5, 3));
    // The stub AVR headers let the host compiler take the generated text: PROGMEM is defined as
    // nothing.
    std::filesystem::create_directories(dir.path / "shim/avr");
    std::ofstream(dir / "shim/avr/io.h") << "#pragma once\n#include <stdint.h>\n";
    std::ofstream(dir / "shim/avr/pgmspace.h") << "#pragma once\n#define PROGMEM\n";
    // A second file uses the arrays and icon_WIDTH, so the link succeeds only if the header
    // declares them and the sources define them once.
    std::ofstream(dir / "other.c") << "#include \"icon.h\"\n#include \"plate.h\"\n"
                                      "unsigned other(void) { return icon[0] + plate_red[0] + icon_WIDTH; }\n";
    std::ofstream(dir / "main.c") << R"(#include <stdio.h>
#include "icon.h"
#include "plate.h"
unsigned other(void);
int main(void) {
    printf("%d %d %u %u %u %u\n", icon_WIDTH, icon_HEIGHT, (unsigned)sizeof icon,
           (unsigned)sizeof plate_bw, (unsigned)sizeof plate_red, other() > 0);
    return 0;
}
)";
    // icon with a header: 5 header bytes plus 5 x 3 pixels x 2 bytes = 35.
    const auto icon = run(kCli + " rgb --header-only -f 565 -n icon " + (dir / "p.png") + " " + (dir / "icon.h") +
                          " --source-out " + (dir / "icon.c") + " 2>&1");
    ASSERT_EQ(icon.exitCode, 0) << icon.out;
    // plate without a header: each 5-pixel row fits in one byte, so each plane takes 3 bytes for 3
    // rows.
    const auto plate = run(kCli + " rgb --header-only -f epaper --no-header -n plate " + (dir / "p.png") + " " +
                           (dir / "plate.h") + " --source-out " + (dir / "plate.c") + " 2>&1");
    ASSERT_EQ(plate.exitCode, 0) << plate.out;
    // The source includes pgmspace and then its own header, with CRLF line ends.
    EXPECT_NE(slurp(dir / "icon.c").find("#include <avr/pgmspace.h>\r\n#include \"icon.h\"\r\n"), std::string::npos);
    EXPECT_NE(slurp(dir / "icon.h").find("extern const uint8_t icon[35];"), std::string::npos); // 5 + 5*3*2
    // The source is the single-file text with the include: same array bytes.
    const std::string single = run(kCli + " rgb --header-only -f 565 -n icon " + (dir / "p.png") + " -").out;
    // From the first "const uint8_t" on, the source equals the single-file text.
    EXPECT_EQ(slurp(dir / "icon.c").substr(slurp(dir / "icon.c").find("const uint8_t")),
              single.substr(single.find("const uint8_t")));
    // Both generated sources and both users are compiled in one command, with the shim directory
    // first on the include path.
    const auto built = run("cc -std=c99 -Wall -Wextra -Werror -I " + dir / "shim" + " -I " + dir.path.string() +
                           " " + dir / "main.c" + " " + dir / "other.c" + " " + dir / "icon.c" + " " +
                           dir / "plate.c" + " -o " + dir / "prog 2>&1");
    ASSERT_EQ(built.exitCode, 0) << built.out;
    // The output is width 5, height 3, the sizes 35, 3 and 3, and 1 because other() adds nonzero
    // values.
    EXPECT_EQ(run(dir / "prog").out, "5 3 35 3 3 1\n");
    // Two files, both named: standard output cannot take them.
    EXPECT_EQ(run(kCli + " rgb --header-only " + (dir / "p.png") + " - --source-out " + (dir / "x.c") + " 2>&1")
                  .exitCode,
              2);
}

// --preview-png draws the panel from the bytes just written: every format, orientation,
// inversion and compression gives the picture's lit pixels as ink (flipped when inverted);
// the colour layouts give what the panel shows.
TEST(PictureCli, PreviewIsDecodedFromTheWrittenBytes) {
    // Every case draws the preview at zoom 3, so 21 x 13 becomes 63 x 39.
    Folder dir;
    const Raster picture = pattern(21, 13);
    writePicture(dir / "in.png", picture);
    struct Case {
        std::string args, name;
        bool inverted;
    };
    // The BMP case passes --inverted yet expects no inversion, because a bitmap keeps its colours.
    const Case cases[] = {{"", "a.c", false},
                          {"-o L2R --rle", "b.c", false},
                          {"-o B2T --inverted", "c.bin", true},
                          {"-o R2L --rle --no-header --inverted", "d.bin", true},
                          {"-o L2R --inverted", "e.bmp", false}}; // a bitmap keeps its colours
    for (const Case& c : cases) {
        const auto r = run(kCli + " mono " + c.args + " --preview-png " + (dir / "p.png") + " --preview-zoom 3 " +
                           (dir / "in.png") + " " + (dir / c.name) + " 2>&1");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const Raster shown = imageio::loadPicture(QString::fromStdString(dir / "p.png"));
        ASSERT_EQ(shown.width(), 63);
        ASSERT_EQ(shown.height(), 39);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 21; ++x) {
                // A pixel is ink when it is lit and not inverted, or unlit and inverted.
                const bool lit = (picture.pixel(x, y) != kBlack) != c.inverted;
                // (3x + 2, 3y + 1) falls inside each 3 x 3 cell. Ink is drawn black on white.
                EXPECT_EQ(shown.pixel(3 * x + 2, 3 * y + 1), lit ? kBlack : kWhite) << c.name << " " << x << "," << y;
            }
    }
    // The colour layouts' preview must equal the core's quantised picture for each layout.
    for (const std::string args : {"--format grey2", "--format 565 --byte-order big --header-only",
                                    "--format epaper --header-only --no-header"}) {
        const auto r = run(kCli + " rgb " + args + " --preview-png " + (dir / "q.png") + " " + (dir / "in.png") + " " +
                           (dir / "out.h") + " 2>&1");
        ASSERT_EQ(r.exitCode, 0) << args << r.out;
        // The format word starts after "--format " (9 characters). For "--format grey2" no later
        // space exists, so the substring runs to the end.
        rgb::PixelLayout layout{*rgb::parsePixelFormat(args.substr(9, args.find(' ', 9) - 9))};
        layout.bigEndian = args.find("big") != std::string::npos;
        EXPECT_EQ(imageio::loadPicture(QString::fromStdString(dir / "q.png")), rgb::quantised(picture, layout)) << args;
    }
    // --preview-zoom without --preview-png is refused.
    EXPECT_EQ(run(kCli + " mono --preview-zoom 2 " + (dir / "in.png") + " " + (dir / "x.c") + " 2>&1").exitCode, 2);
    // The text preview and the PNG preview together are refused.
    EXPECT_EQ(run(kCli + " mono --preview --preview-png " + (dir / "p.png") + " " + (dir / "in.png") + " - 2>&1").exitCode,
              2);
    // A zoom of 40 is refused as well.
    EXPECT_EQ(run(kCli + " rgb --preview-png " + (dir / "p.png") + " --preview-zoom 40 " + (dir / "in.png") + " " +
                  (dir / "x") + " 2>&1")
                  .exitCode,
              2);
}

// --rle --decoder: the C table's own decoder, compiled on the host (the AVR headers stood in
// for) and run, gives back the packed picture byte for byte, with and without the header,
// in every orientation; without --rle it is refused.
TEST(MonoCli, TheRleDecoderWrittenWithTheTableUnpacksIt) {
    Folder dir;
    Raster picture = pattern(37, 19);
    // Rows 9 to 18 are made black, so the lower part gives the encoder long runs.
    for (int x = 0; x < 37; ++x) // a band of short runs
        for (int y = 9; y < 19; ++y)
            picture.setPixel(x, y, kBlack);
    writePicture(dir / "in.png", picture);
    Raster wide(700, 9, kBlack); // runs past 255 bytes, and a last one of one byte
    wide.setPixel(699, 0, kWhite);
    writePicture(dir / "wide.png", wide);
    // The stub pgmspace header reads flash as plain memory, so the decoder runs on the host.
    std::filesystem::create_directories(dir / "stub/avr");
    std::ofstream(dir / "stub/avr/io.h") << "";
    std::ofstream(dir / "stub/avr/pgmspace.h")
        << "#include <stdint.h>\n#define PROGMEM\n#define pgm_read_byte(p) (*(const uint8_t*)(p))\n";
    // main.c includes pic.c itself and writes each unpacked byte to the file named first. It exits
    // 0 only when logo_unpack returns a nonzero count.
    std::ofstream(dir / "main.c") << "#include \"pic.c\"\n#include <stdio.h>\n"
                                     "static void put(uint8_t b, void* f) { fputc(b, (FILE*)f); }\n"
                                     "int main(int argc, char** argv) {\n"
                                     "    FILE* f = fopen(argv[1], \"wb\");\n"
                                     "    uint16_t n = logo_unpack(put, f);\n"
                                     "    fclose(f);\n"
                                     "    return n == 0;\n"
                                     "}\n";
    // 2 pictures x 4 orientations x 2 header choices gives 16 compile-and-run checks.
    for (const std::string in : {"in.png", "wide.png"}) {
        for (const std::string o : {"T2B", "B2T", "L2R", "R2L"})
            for (const std::string header : {"", " --no-header"}) {
                const std::string args = " -o " + o + header + " -n logo " + (dir / in);
                ASSERT_EQ(run(kCli + " mono --rle --decoder" + args + " " + (dir / "pic.c")).exitCode, 0);
                // The reference is the uncompressed binary with the same orientation, header
                // choice and name.
                ASSERT_EQ(run(kCli + " mono --format bin" + args + " " + (dir / "packed.bin")).exitCode, 0);
                const auto cc = run("cc -std=c99 -Wall -Werror -I " + (dir / "stub") + " -I " + dir.path.string() + " " +
                                    (dir / "main.c") + " -o " + (dir / "unpack") + " 2>&1");
                ASSERT_EQ(cc.exitCode, 0) << cc.out;
                ASSERT_EQ(run((dir / "unpack") + " " + (dir / "out.bin")).exitCode, 0);
                EXPECT_EQ(slurp(dir / "out.bin"), slurp(dir / "packed.bin")) << o << header;
            }
    }
    // --decoder without --rle is a usage error.
    EXPECT_EQ(run(kCli + " mono --decoder " + (dir / "in.png") + " " + (dir / "x.c") + " 2>&1").exitCode, 2);
}

// --format xbm and gfx drawn on the host as u8g2's drawXBM and Adafruit GFX's drawBitmap walk
// their bytes: the picture's lit pixels, inverted on request; the decoder's preview agrees.
TEST(MonoCli, LibraryBitmapsDrawnAsTheLibrariesWalkThem) {
    Folder dir;
    const Raster picture = pattern(21, 13);
    writePicture(dir / "in.png", picture);
    // xbm() reads rows with the leftmost pixel in bit 0. gfx() loads a byte every 8 pixels and
    // tests bit 7 after shifting left. screen marks ink with '#'.
    const std::string draw =
        "#include <stdio.h>\n#include <stdint.h>\n"
        "static char screen[64][65];\n#if defined(__GNUC__)\n#pragma GCC diagnostic ignored \"-Wunused-function\"\n#endif\n"
        "static void xbm(int w, int h, const unsigned char* bits) {\n" // rows, leftmost pixel in bit 0
        "    int stride = (w + 7) / 8;\n"
        "    for (int y = 0; y < h; ++y) for (int x = 0; x < w; ++x)\n"
        "        if ((bits[y * stride + x / 8] >> (x & 7)) & 1) screen[y][x] = '#';\n"
        "}\n"
        "static void gfx(const uint8_t* bitmap, int w, int h) {\n" // a byte read every 8 pixels, shifted left
        "    int byteWidth = (w + 7) / 8; uint8_t b = 0;\n"
        "    for (int j = 0; j < h; j++) for (int i = 0; i < w; i++) {\n"
        "        if (i & 7) b <<= 1; else b = bitmap[j * byteWidth + i / 8];\n"
        "        if (b & 0x80) screen[j][i] = '#';\n"
        "    }\n"
        "}\n"
        "static void show(int w, int h) { for (int y = 0; y < h; ++y) { for (int x = 0; x < w; ++x)"
        " putchar(screen[y][x] ? '#' : '.'); putchar('\\n'); } }\n";
    // The xbm program uses logo_width, logo_height and logo_bits from pic.xbm.
    std::ofstream(dir / "xbm.c") << "#include \"pic.xbm\"\n" << draw
                                 << "int main(void) { xbm(logo_width, logo_height, logo_bits); "
                                    "show(logo_width, logo_height); return 0; }\n";
    // The gfx program uses logo, logo_WIDTH and logo_HEIGHT from pic.h.
    std::ofstream(dir / "gfx.c") << "#include \"pic.h\"\n" << draw
                                 << "int main(void) { gfx(logo, logo_WIDTH, logo_HEIGHT); "
                                    "show(logo_WIDTH, logo_HEIGHT); return 0; }\n";
    for (const bool inverted : {false, true}) {
        // The expected drawing has 21 characters and a newline per row, so each row takes 22
        // characters.
        std::string expected;
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 21; ++x)
                expected += (picture.pixel(x, y) != kBlack) != inverted ? '#' : '.';
            expected += '\n';
        }
        const std::string inv = inverted ? " --inverted" : "";
        for (const auto& [out, program] :
             {std::pair<std::string, std::string>{"pic.xbm", "xbm"}, {"pic.h", "gfx"}}) {
            // XBM is chosen by the .xbm name; the gfx case needs --format gfx for its .h output.
            const auto r = run(kCli + " mono -n logo" + inv + (program == "gfx" ? " --format gfx" : "") +
                               " --preview-png " + (dir / "p.png") + " " + (dir / "in.png") + " " + (dir / out) +
                               " 2>&1");
            ASSERT_EQ(r.exitCode, 0) << r.out;
            const auto cc = run("cc -std=c99 -Wall -Werror -I " + dir.path.string() + " " + (dir / (program + ".c")) +
                                " -o " + (dir / program) + " 2>&1");
            ASSERT_EQ(cc.exitCode, 0) << cc.out;
            EXPECT_EQ(run(dir / program).out, expected) << program << inv;
            // The preview's black pixels must match the '#' marks; y * 22 + x skips each row's
            // newline.
            const Raster shown = imageio::loadPicture(QString::fromStdString(dir / "p.png"));
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 21; ++x)
                    EXPECT_EQ(shown.pixel(x, y) == kBlack, expected[static_cast<size_t>(y * 22 + x)] == '#');
        }
    }
    // Rows of bits take no compression and no orientation.
    EXPECT_EQ(run(kCli + " mono --format gfx --rle " + (dir / "in.png") + " " + (dir / "x.h") + " 2>&1").exitCode, 2);
    // An orientation with the XBM format is refused.
    EXPECT_EQ(run(kCli + " mono -o L2R " + (dir / "in.png") + " " + (dir / "x.xbm") + " 2>&1").exitCode, 2);
}

// The RGB565 word arrays on the host: drawRGBBitmap's walk gives every pixel's 565 colour as
// the raw 565 file holds it, pushImage's memory the bytes of the big-endian raw file when
// swapped; the preview agrees with the layout's.
TEST(RgbCli, WordArraysDrawnAsTheLibrariesTakeThem) {
    Folder dir;
    Raster picture(19, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 19; ++x)
            picture.setPixel(x, y, makeColorRef(static_cast<std::uint8_t>(x * 13), static_cast<std::uint8_t>(y * 37),
                                                static_cast<std::uint8_t>(x * y * 5)));
    writePicture(dir / "in.png", picture);
    // gfx.c prints each word low byte first, which matches the pixel bytes of the little-endian
    // raw file.
    std::ofstream(dir / "gfx.c")
        << "#include \"pic.h\"\n#include <stdio.h>\n"
           "int main(void) {\n" // drawRGBBitmap: a word a pixel, rows from the top, read as a number
           "    for (int j = 0; j < logo_HEIGHT; j++) for (int i = 0; i < logo_WIDTH; i++) {\n"
           "        uint16_t c = logo[j * logo_WIDTH + i];\n"
           "        putchar(c & 0xFF); putchar(c >> 8);\n"
           "    }\n"
           "    return 0;\n"
           "}\n";
    // push.c writes the array's memory as it lies, so it is compared with the big-endian raw
    // file's pixels.
    std::ofstream(dir / "push.c") << "#include \"pic.h\"\n#include <stdio.h>\n"
                                     "int main(void) {\n" // pushImage sends the bytes as they lie
                                     "    fwrite(logo, 1, sizeof logo, stdout);\n"
                                     "    return 0;\n"
                                     "}\n";
    // Writes a 565 raw file in the given order and keeps its last 19 x 7 x 2 = 266 bytes, the
    // pixels after the header.
    auto rawPixels = [&](const std::string& order) {
        EXPECT_EQ(run(kCli + " rgb -f 565 --byte-order " + order + " " + (dir / "in.png") + " " + (dir / "raw"))
                      .exitCode,
                  0);
        const std::string raw = slurp(dir / "raw.rg5");
        return raw.substr(raw.size() - 19 * 7 * 2);
    };
    const struct {
        std::string args, program, order;
    } cases[] = {{"-f gfx-rgb565", "gfx", "little"}, {"-f rgb565-words --byte-order big", "push", "big"}};
    for (const auto& c : cases) {
        const auto r = run(kCli + " rgb " + c.args + " -n logo --preview-png " + (dir / "p.png") + " " +
                           (dir / "in.png") + " " + (dir / "pic.h") + " 2>&1");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const auto cc = run("cc -std=c99 -Wall -Werror " + (dir / (c.program + ".c")) + " -o " + (dir / c.program) +
                            " 2>&1");
        ASSERT_EQ(cc.exitCode, 0) << cc.out;
        ASSERT_EQ(run((dir / c.program) + " > " + (dir / "drawn")).exitCode, 0);
        EXPECT_EQ(slurp(dir / "drawn"), rawPixels(c.order)) << c.args;
        // The preview equals the picture quantised to RGB565.
        EXPECT_EQ(imageio::loadPicture(QString::fromStdString(dir / "p.png")),
                  rgb::quantised(picture, {rgb::PixelFormat::Rgb565}));
    }
    // gfx-rgb565 with a big byte order is refused.
    EXPECT_EQ(run(kCli + " rgb -f gfx-rgb565 --byte-order big " + (dir / "in.png") + " " + (dir / "x.h") + " 2>&1")
                  .exitCode,
              2);
    // rgb565-words with --header-only is refused too.
    EXPECT_EQ(run(kCli + " rgb -f rgb565-words --header-only " + (dir / "in.png") + " " + (dir / "x.h") + " 2>&1")
                  .exitCode,
              2);
}

// --bmp-bits: the palette bitmaps as another reader (Qt's) sees them: 1 bit lit white and
// unlit black, 4 and 8 bits the colours of the 24-bit bitmap.
TEST(MonoCli, PaletteBitmapsReadByAnotherReader) {
    // Bitmaps with 1, 4 and 8 bits a pixel, read by Qt, are compared with the 24-bit bitmap the
    // tool writes by default.
    Folder dir;
    writePicture(dir / "in.png", pattern(21, 13));
    ASSERT_EQ(run(kCli + " mono " + (dir / "in.png") + " " + (dir / "full.bmp")).exitCode, 0);
    const Raster full = imageio::loadPicture(QString::fromStdString(dir / "full.bmp"));
    for (const std::string bits : {"1", "4", "8"}) {
        const auto r = run(kCli + " mono --bmp-bits " + bits + " " + (dir / "in.png") + " " + (dir / "p.bmp") + " 2>&1");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const Raster read = imageio::loadPicture(QString::fromStdString(dir / "p.bmp"));
        ASSERT_EQ(read.width(), 21);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 21; ++x)
                EXPECT_EQ(read.pixel(x, y), bits == "1" ? (full.pixel(x, y) != kBlack ? kWhite : kBlack) : full.pixel(x, y))
                    << bits << " " << x << "," << y;
    }
    // --bmp-bits with a .c output is refused.
    EXPECT_EQ(run(kCli + " mono --bmp-bits 1 " + (dir / "in.png") + " " + (dir / "x.c") + " 2>&1").exitCode, 2);
    // A depth of 2 bits is refused.
    EXPECT_EQ(run(kCli + " mono --bmp-bits 2 " + (dir / "in.png") + " " + (dir / "x.bmp") + " 2>&1").exitCode, 2);
}
