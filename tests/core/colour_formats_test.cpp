// The controllers' colour, grey and e-paper layouts: tiny pictures with known pixels against
// bytes written by hand from each layout's description, read back, and their C texts compiled
// for the AVR.
#include "display/display_presets.h"
#include "rgb/colour_formats.h"
#include "rgb/word_arrays.h"
#include "rgb/rgb_format.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <map>

#include <fstream>
#include <set>

using namespace glyphmill;
using namespace glyphmill::rgb;
using Bytes = std::vector<std::uint8_t>;
using glyphmill::test::runCommand;
using glyphmill::test::TempDir;

namespace {

Raster row(std::initializer_list<ColorRef> pixels) {
    Raster p(static_cast<int>(pixels.size()), 1);
    int x = 0;
    for (ColorRef c : pixels)
        p.setPixel(x++, 0, c);
    return p;
}
constexpr ColorRef colour(int r, int g, int b) {
    return makeColorRef(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

} // namespace

TEST(ColourFormats, BytesAsTheControllersTakeThem) {
    struct Case {
        const char* name;
        Raster picture;
        PixelLayout layout;
        Bytes expected;
    };
    const ColorRef black = colour(0, 0, 0), white = colour(255, 255, 255), red = colour(255, 0, 0);
    const Case cases[] = {
        {"bgr888", row({colour(0x12, 0x34, 0x56)}), {PixelFormat::Bgr888}, {0x56, 0x34, 0x12}},
        // Pure red: BGR puts its five bits at the bottom; the byte order is another matter.
        {"bgr565 little", row({red}), {PixelFormat::Bgr565}, {0x1F, 0x00}},
        {"bgr565 big", row({red}), {PixelFormat::Bgr565, true}, {0x00, 0x1F}},
        {"bgr565 blue", row({colour(0, 0, 255)}), {PixelFormat::Bgr565}, {0x00, 0xF8}},
        // R0G0 B0R1 G1B1, and an odd last pixel R G, B 0.
        {"444", row({colour(0xF0, 0x80, 0x10), colour(0x20, 0x30, 0xFF), colour(0xA0, 0xB0, 0xC0)}), {PixelFormat::Rgb444},
         {0xF8, 0x12, 0x3F, 0xAB, 0xC0}},
        {"332", row({colour(0xE0, 0x40, 0xC0), white, black}), {PixelFormat::Rgb332}, {0xEB, 0xFF, 0x00}},
        {"666", row({colour(0xFF, 0x81, 0x03)}), {PixelFormat::Rgb666}, {0xFC, 0x80, 0x00}},
        // Levels 0 3 2 3 0, four to a byte, the first in the top bits, the row padded.
        {"grey2", row({black, white, colour(128, 128, 128), white, black}), {PixelFormat::Grey2}, {0x3B, 0x00}},
        {"grey4", row({white, black, colour(136, 136, 136)}), {PixelFormat::Grey4}, {0xF0, 0x80}},
        // Black, white, red: the black/white plane (1 = white; red is not black there), then
        // the colour plane (1 = red).
        {"epaper", row({black, white, red}), {PixelFormat::Epaper}, {0x60, 0x20}},
        {"epaper inverted planes", row({black, white, red}),
         {PixelFormat::Epaper, false, Diffusion::None, true, true}, {0x80, 0xC0}},
        {"epaper nearest ink", row({colour(200, 40, 30), colour(90, 90, 90), colour(230, 230, 210)}), {PixelFormat::Epaper},
         {0xA0, 0x80}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodePixels(c.picture, c.layout), c.expected) << c.name;
        EXPECT_EQ(encodedSize(c.picture.width(), c.picture.height(), c.layout.format), c.expected.size()) << c.name;
    }
    // BGR and the 565 byte swap are two things: red swapped is F8 00, red in BGR 1F 00.
    EXPECT_EQ(pixelBytes(row({red}), RgbFormat::Rgb565, ByteOrder::BigEndian), (Bytes{0xF8, 0x00}));
}

// Every layout reads back to what it shows, and the shown picture writes the same bytes again;
// through the raw file too, with its comment.
// 888 and 565 are layouts like the others, their bytes the RGB page's as they have always
// been: the raw file, the C text (whole and in blocks) and the picture read back.
TEST(ColourFormats, RgbLayoutsKeepTheirBytes) {
    Raster p(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            p.setPixel(x, y, makeColorRef(x * 61, y * 97 + 3, (x * y * 37) % 256));
    const std::u16string comment = u"ab";
    for (const auto& [format, rgbFormat] : {std::pair{PixelFormat::Rgb888, RgbFormat::Rgb888},
                                           std::pair{PixelFormat::Rgb565, RgbFormat::Rgb565}})
        for (const bool big : {false, true}) {
            const PixelLayout layout{format, big};
            const ByteOrder order = big ? ByteOrder::BigEndian : ByteOrder::LittleEndian;
            const Bytes raw = rawFile(p, rgbFormat, order, comment);
            EXPECT_EQ(colourRawFile(p, layout, comment), raw);
            std::string streamed;
            writeColourRawFile(p, layout, comment, [&](std::string_view b) { streamed += b; });
            EXPECT_EQ(streamed, std::string(raw.begin(), raw.end()));
            const std::string text = headerTextJoined(p, rgbFormat, order, comment, false, "pic");
            EXPECT_EQ(colourHeaderText(p, layout, comment, false, "pic"), text);
            std::string blocks;
            writeColourHeaderText(p, layout, comment, false, "pic", [&](std::string_view b) { blocks += b; });
            EXPECT_EQ(blocks, text);
            EXPECT_EQ(decodeColourRawFile(raw, layout).picture, loadRgbBytes(raw, rgbFormat, order).picture);
            EXPECT_EQ(encodedSize(5, 3, format), raw.size() - 7); // width, height, "ab", 0
        }
}

TEST(ColourFormats, RawFilesReadBack) {
    // Odd sides and rows enough for several bands of the file reader.
    Raster p(7, 131);
    for (int y = 0; y < 131; ++y)
        for (int x = 0; x < 7; ++x)
            p.setPixel(x, y, colour((x * 41 + y * 7) % 256, (x * 13 + y * 61) % 256, (x * 97 + y * 29) % 256));
    for (const FormatInfo& f : pixelFormats())
        for (bool big : {false, true}) {
            const PixelLayout layout{f.format, big};
            const Bytes bytes = encodePixels(p, layout);
            const Raster shown = decodePixels(bytes.data(), bytes.size(), 7, 131, layout);
            EXPECT_EQ(encodePixels(shown, layout), bytes) << f.key;
            EXPECT_EQ(quantised(p, layout), shown) << f.key;
            const DecodedRaw back = decodeColourRawFile(colourRawFile(p, layout, u"logo \u00e9"), layout);
            EXPECT_EQ(back.picture, shown) << f.key;
            EXPECT_EQ(back.comment, u"logo \u00e9");
            // A file cut short is refused.
            Bytes file = colourRawFile(p, layout, u"");
            file.pop_back();
            EXPECT_THROW(decodeColourRawFile(file, layout), RgbFileError) << f.key;
        }
    // The C texts read back as the panel shows them, with and without the picture header.
    for (const FormatInfo& f : pixelFormats())
        for (bool withoutHeader : {false, true}) {
            const PixelLayout layout{f.format, true};
            const std::string text = colourHeaderText(p, layout, u"c", withoutHeader, "logo");
            EXPECT_EQ(decodeColourHeaderText(text, layout, withoutHeader, 7, 131), quantised(p, layout))
                << f.key << (withoutHeader ? " without header" : "");
        }
    EXPECT_THROW(decodeColourHeaderText("const uint8_t a[] = { 1, 2 };", {PixelFormat::Rgb888}, true, 7, 131),
                 std::runtime_error);
    // From a file: bytes after the picture are not the picture's; a file cut anywhere, or a
    // comment that never ends, is refused.
    TempDir dir;
    const std::string path = dir / "p.raw";
    auto put = [&](const Bytes& b) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    };
    for (const FormatInfo& f : pixelFormats()) {
        const PixelLayout layout{f.format};
        Bytes file = colourRawFile(p, layout, u"x");
        const Raster shown = quantised(p, layout);
        file.insert(file.end(), 1000, 0xA5);
        put(file);
        EXPECT_EQ(loadColourRawFile(path, layout).picture, shown) << f.key;
        for (size_t cut : {size_t{0}, size_t{3}, size_t{5}, file.size() - 1001}) {
            put(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)));
            EXPECT_THROW(loadColourRawFile(path, layout), RgbFileError) << f.key << " cut at " << cut;
        }
    }
    EXPECT_THROW(loadColourRawFile(dir.path(), {PixelFormat::Grey2}), RgbFileError); // a folder
    // The comment has a bound both ways: the writer refuses a longer one, and a file whose
    // comment runs past it without its zero is refused at once.
    const std::u16string longest(kMaxRawComment, u'c');
    EXPECT_EQ(decodeColourRawFile(colourRawFile(p, {PixelFormat::Rgb332}, longest), {PixelFormat::Rgb332}).comment,
              longest);
    EXPECT_THROW(colourRawFile(p, {PixelFormat::Rgb332}, longest + u"c"), RgbFileError);
    Bytes endless = {7, 0, 5, 0};
    endless.insert(endless.end(), kMaxRawComment + 10, 'c');
    put(endless);
    try {
        loadColourRawFile(path, {PixelFormat::Rgb332});
        ADD_FAILURE() << "a comment without end";
    } catch (const RgbFileError& e) {
        EXPECT_NE(std::string(e.what()).find("65535 characters"), std::string::npos) << e.what();
    }
    // 888 read as BGR swaps red and blue, exactly.
    const PixelLayout bgr{PixelFormat::Bgr888};
    const Bytes rgbBytes = pixelBytes(p, RgbFormat::Rgb888, ByteOrder::LittleEndian);
    const Raster swapped = decodePixels(rgbBytes.data(), rgbBytes.size(), 7, 5, bgr);
    EXPECT_EQ(swapped.pixel(2, 3), colour(blueOf(p.pixel(2, 3)), greenOf(p.pixel(2, 3)), redOf(p.pixel(2, 3))));
}

// Ordered dithering onto the e-paper inks: the inks themselves stay, a mid grey becomes black
// and white in equal parts, a pink red and white; the pattern repeats with the matrix.
TEST(ColourFormats, OrderedDitherOntoTheEpaperInks) {
    const ColorRef black = colour(0, 0, 0), white = colour(255, 255, 255), red = colour(255, 0, 0);
    for (Diffusion d : {Diffusion::Bayer2, Diffusion::Bayer4, Diffusion::Bayer8}) {
        const PixelLayout layout{PixelFormat::Epaper, false, d};
        for (ColorRef ink : {black, white, red}) {
            const Raster shown = quantised(Raster(16, 16, ink), layout);
            EXPECT_EQ(shown, Raster(16, 16, ink)) << int(d);
        }
        auto count = [&](ColorRef fill) {
            const Raster shown = quantised(Raster(16, 16, fill), layout);
            std::map<ColorRef, int> n;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    ++n[shown.pixel(x, y)];
                    EXPECT_EQ(shown.pixel(x, y), shown.pixel(x % 8, y % 8)); // a still pattern
                }
            return n;
        };
        const auto grey = count(colour(128, 128, 128));
        EXPECT_EQ(grey.count(red), 0u) << int(d);
        EXPECT_NEAR(grey.at(black), 128, 8) << int(d);
        const auto pink = count(colour(255, 128, 128));
        EXPECT_EQ(pink.count(black), 0u) << int(d);
        EXPECT_NEAR(pink.at(red), 128, 8) << int(d);
    }
}

// Error diffusion keeps a grey ramp's mean brightness; thresholded it would not.
TEST(ColourFormats, DiffusedGreysKeepTheRamp) {
    Raster ramp(64, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            ramp.setPixel(x, y, colour(x * 4 + 2, x * 4 + 2, x * 4 + 2));
    for (Diffusion d : {Diffusion::FloydSteinberg, Diffusion::Atkinson}) {
        const Raster shown = quantised(ramp, {PixelFormat::Grey2, false, d});
        for (int band = 0; band < 64; band += 16) {
            double in = 0, out = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = band; x < band + 16; ++x) {
                    in += redOf(ramp.pixel(x, y));
                    out += redOf(shown.pixel(x, y));
                }
            EXPECT_NEAR(out / 256, in / 256, 12) << "band " << band;
        }
    }
    EXPECT_EQ(parseDiffusion("fs"), Diffusion::FloydSteinberg);
    EXPECT_EQ(parsePixelFormat("RGB444"), PixelFormat::Rgb444);
    EXPECT_FALSE(parsePixelFormat("555"));
    EXPECT_EQ(parsePixelFormat("rgb565"), PixelFormat::Rgb565);
    // A raw file's extension names its layout; the RGB files' own are RGB unless read blue
    // first (they do not say).
    EXPECT_EQ(layoutOfRawExtension(".GR2"), PixelFormat::Grey2);
    EXPECT_EQ(layoutOfRawExtension(".ep2"), PixelFormat::Epaper);
    EXPECT_EQ(layoutOfRawExtension(".rg8"), PixelFormat::Rgb888);
    EXPECT_EQ(layoutOfRawExtension(".RG5"), PixelFormat::Rgb565);
    EXPECT_EQ(layoutOfRawExtension(".rg5", true), PixelFormat::Bgr565);
    EXPECT_EQ(layoutOfRawExtension(".gr2", true), PixelFormat::Grey2);
    EXPECT_FALSE(layoutOfRawExtension(".png"));
}

// The C texts compile for the AVR; e-paper has an array per plane.
TEST(ColourFormats, CTextsCompileWithAvrGcc) {
    TempDir dir;
    Raster p(9, 3, colour(200, 10, 10));
    p.setPixel(4, 1, colour(0, 0, 0));
    for (const FormatInfo& f : pixelFormats()) {
        const std::string text = colourHeaderText(p, {f.format}, u"c", false, std::string("pic_") + f.key);
        if (f.format == PixelFormat::Epaper) {
            EXPECT_NE(text.find("pic_epaper_bw[] PROGMEM"), std::string::npos);
            EXPECT_NE(text.find("pic_epaper_red[] PROGMEM"), std::string::npos);
        }
        const auto file = dir / (std::string(f.key) + ".c");
        std::ofstream(file, std::ios::binary) << text << "\r\n";
        const std::string out = runCommand("avr-gcc -mmcu=atmega328p -Wall -Wextra -Werror -c '" + file.string() +
                                           "' -o '" + file.string() + ".o' 2>&1; echo rc=$?");
        EXPECT_EQ(out, "rc=0\n") << f.key << "\n" << text.substr(0, 400);
    }
}

// The presets table: every key unique, every field one the commands take, and the fields a page
// shows compared with the preset by name.
TEST(DisplayPresets, TheTableAndWhatDiffers) {
    std::set<std::string> keys;
    for (const display::DisplayPreset& p : display::displayPresets()) {
        EXPECT_TRUE(keys.insert(p.key).second) << p.key;
        if (p.kind == display::PresetKind::Mono) {
            EXPECT_TRUE(std::set<std::string>({"T2B", "B2T", "L2R", "R2L"}).count(p.orientation)) << p.key;
        } else {
            const std::string f = p.colourFormat;
            EXPECT_TRUE(f == "565" || f == "888" || parsePixelFormat(f)) << p.key;
        }
        EXPECT_EQ(display::findPreset(p.key), &p);
    }
    const display::DisplayPreset& oled = *display::findPreset("SSD1306-128x64");
    display::PresetFields f;
    f.width = 128;
    f.height = 64;
    f.orientation = "t2b";
    EXPECT_TRUE(display::presetDifferences(oled, f).empty());
    f.height = 32;
    f.orientation = "L2R";
    f.inverted = true;
    EXPECT_EQ(display::presetDifferences(oled, f), (std::vector<std::string>{"size", "orientation", "inversion"}));
    const display::DisplayPreset& tft = *display::findPreset("st7789-240x320");
    display::PresetFields c;
    c.width = 240;
    c.height = 320;
    c.colourFormat = "565";
    c.bigEndian = true;
    EXPECT_TRUE(display::presetDifferences(tft, c).empty());
    c.bigEndian = false;
    EXPECT_EQ(display::presetDifferences(tft, c), std::vector<std::string>{"byte order"});
    c.colourFormat = "bgr565";
    EXPECT_EQ(display::presetDifferences(tft, c), std::vector<std::string>{"format"});
    EXPECT_EQ(display::findPreset("no-such-panel"), nullptr);
    // A font for a page buffer is written in columns; for a row controller, and for a colour
    // panel (which has no 1-bit orientation at all), not.
    EXPECT_TRUE(display::takesPageColumns(oled));
    EXPECT_TRUE(display::takesPageColumns(*display::findPreset("pcd8544-84x48")));
    EXPECT_FALSE(display::takesPageColumns(*display::findPreset("st7920-128x64")));
    EXPECT_FALSE(display::takesPageColumns(tft));
}

// RGB565 word arrays written by hand for three pixels (red, green, blue), and read back.
TEST(WordArrays, WordsWrittenByHandAndReadBack) {
    const Raster p = row({colour(255, 0, 0), colour(0, 255, 0), colour(0, 0, 255)});
    const std::string gfx = wordArrayLines(p, WordArray::GfxRgbBitmap, "logo", false);
    EXPECT_NE(wordArrayText(p, WordArray::GfxRgbBitmap, "logo", false).find("\r\n#define logo_WIDTH 3\r\n"),
              std::string::npos);
    EXPECT_NE(gfx.find("#define logo_WIDTH 3\n#define logo_HEIGHT 1\n\nconst uint16_t logo[] PROGMEM = {\n"
                       "    0xF800, 0x07E0, 0x001F\n};\n"),
              std::string::npos)
        << gfx;
    const std::string swapped = wordArrayLines(p, WordArray::PushImage, "logo", true);
    EXPECT_NE(swapped.find("    0x00F8, 0xE007, 0x1F00\n"), std::string::npos) << swapped;
    EXPECT_EQ(decodeWordArray(gfx, false), quantised(p, {PixelFormat::Rgb565}));
    EXPECT_EQ(decodeWordArray(swapped, true), quantised(p, {PixelFormat::Rgb565}));
    // Thirteen words: a second line.
    const std::string wide = wordArrayLines(Raster(13, 1, colour(8, 4, 8)), WordArray::PushImage, "w", false);
    EXPECT_NE(wide.find(",\n    0x0821\n};"), std::string::npos) << wide;
    EXPECT_THROW(decodeWordArray("#define a_WIDTH 2\n#define a_HEIGHT 1\nconst uint16_t a[] = {1};", false),
                 std::runtime_error);
    EXPECT_THROW(decodeWordArray("#define a_WIDTH 1\n#define a_HEIGHT 1\nconst uint16_t a[] = {0x10000};", false),
                 std::runtime_error);
    // Past avr-gcc's largest object: an array for 32-bit targets, an #error on an AVR.
    const std::string large = wordArrayLines(Raster(200, 100), WordArray::PushImage, "big", false);
    EXPECT_NE(large.find("#if defined(__AVR__)\n#error \"big takes 40000 bytes"), std::string::npos);
    EXPECT_EQ(wide.find("#error"), std::string::npos);
    EXPECT_EQ(parseWordArray("gfx-rgb565"), WordArray::GfxRgbBitmap);
    EXPECT_FALSE(parseWordArray("565"));
}
