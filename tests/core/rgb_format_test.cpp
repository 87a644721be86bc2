#include "rgb/rgb_format.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace glyphmill;
using namespace glyphmill::rgb;
using Bytes = std::vector<std::uint8_t>;

namespace {
Raster redGreen() {
    Raster p(2, 1);
    p.setPixel(0, 0, makeColorRef(255, 0, 0));
    p.setPixel(1, 0, makeColorRef(0, 255, 0));
    return p;
}
} // namespace

TEST(Rgb, HeaderTextOfATwoPixelPicture) {
    auto lines = headerText(redGreen(), RgbFormat::Rgb565, ByteOrder::LittleEndian, u"ab", false);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], kRgbCreditLine);
    EXPECT_EQ(lines[3], " ");
    EXPECT_EQ(lines[4], "// szerokosc=2   wysokosc=1");
    EXPECT_EQ(lines[6], "const uint8_t empty[] PROGMEM = {");
    EXPECT_EQ(lines[7], "0x02,0x00,0x01,0x00,0x61,0x62,0x00, // width ; height ; comment");
    EXPECT_EQ(lines[8], "0x00,0xF8,0xE0,0x07,");
    EXPECT_EQ(lines[9], "};");
    EXPECT_EQ(lines[10], "// ilość bajtów: 11");

    auto rgb888 = headerText(redGreen(), RgbFormat::Rgb888, ByteOrder::LittleEndian, u"ab", false);
    EXPECT_EQ(rgb888[8], "0xFF,0x00,0x00,0x00,0xFF,0x00,");
    EXPECT_EQ(rgb888[10], "// ilość bajtów: 13");
    auto bare = headerText(redGreen(), RgbFormat::Rgb565, ByteOrder::LittleEndian, u"ab", true);
    EXPECT_EQ(bare[7], "0x00,0xF8,0xE0,0x07,");
    EXPECT_EQ(bare.back(), "// ilość bajtów: 4");
}

TEST(Rgb, Rgb565ColoursAndByteOrders) {
    struct Case {
        ColorRef colour;
        std::uint16_t v;
        ColorRef readBack;
    };
    const Case cases[] = {
        {kWhite, 0xFFFF, makeColorRef(248, 252, 248)},
        {makeColorRef(200, 100, 50), 0xCB26, makeColorRef(200, 100, 48)},
        {kBlack, 0x0000, kBlack},
    };
    for (const auto& c : cases) {
        Raster p(1, 1, c.colour);
        EXPECT_EQ(pixelBytes(p, RgbFormat::Rgb565, ByteOrder::LittleEndian),
                  (Bytes{std::uint8_t(c.v & 0xFF), std::uint8_t(c.v >> 8)}));
        EXPECT_EQ(pixelBytes(p, RgbFormat::Rgb565, ByteOrder::BigEndian),
                  (Bytes{std::uint8_t(c.v >> 8), std::uint8_t(c.v & 0xFF)}));
        auto back = loadRgbBytes(rawFile(p, RgbFormat::Rgb565, ByteOrder::LittleEndian, u""),
                                 RgbFormat::Rgb565);
        EXPECT_EQ(back.picture.pixel(0, 0), c.readBack);
    }
    // Big endian read back: the two bytes exchanged.
    Raster p(1, 1, makeColorRef(200, 100, 50));
    auto swapped =
        loadRgbBytes(rawFile(p, RgbFormat::Rgb565, ByteOrder::BigEndian, u""), RgbFormat::Rgb565);
    const unsigned v = 0x26CB;
    EXPECT_EQ(swapped.picture.pixel(0, 0),
              makeColorRef((v >> 8) & 0xF8, (v >> 3) & 0xFC, (v << 3) & 0xFF));
}

TEST(Rgb, HeaderCommentRules) {
    EXPECT_EQ(RgbPictureHeader(320, 240, u"  ab \t"), (Bytes{0x40, 0x01, 0xF0, 0x00, 'a', 'b', 0}));
    EXPECT_EQ(RgbPictureHeader(1, 1, u""), (Bytes{1, 0, 1, 0, 0}));
    EXPECT_EQ(RgbPictureHeader(1, 1, u"\u00e9"), (Bytes{1, 0, 1, 0, 0xE9, 0}));
    // One byte per character: "ł" would lose its high byte, and U+0100 would end the comment
    // early and shift every pixel; both are refused, named.
    Raster p(1, 1, kWhite);
    for (const char16_t* comment : {u"\u0142", u"a\u0100b"}) {
        try {
            rawFile(p, RgbFormat::Rgb888, ByteOrder::LittleEndian, comment);
            ADD_FAILURE();
        } catch (const RgbFileError& e) {
            EXPECT_NE(std::string(e.what()).find(comment[0] == u'a' ? "U+0100" : "U+0142"),
                      std::string::npos);
        }
    }
    // A character past U+FFFF is named whole, not by half of its UTF-16 pair.
    try {
        rawFile(p, RgbFormat::Rgb888, ByteOrder::LittleEndian, u"emoji\U0001F600");
        ADD_FAILURE();
    } catch (const RgbFileError& e) {
        EXPECT_NE(std::string(e.what()).find("U+1F600 (\"\xF0\x9F\x98\x80\")"), std::string::npos) << e.what();
    }
    auto ok = loadRgbBytes(rawFile(p, RgbFormat::Rgb888, ByteOrder::LittleEndian, u" hello "),
                           RgbFormat::Rgb888);
    EXPECT_EQ(ok.comment, u"hello");
    EXPECT_EQ(ok.picture.pixel(0, 0), kWhite);
}

TEST(Rgb, AnEmptyFileSaysSo) {
    try {
        loadRgbBytes({}, RgbFormat::Rgb565);
        FAIL();
    } catch (const RgbFileError& e) {
        EXPECT_STREQ(e.what(), "The file is empty.");
    }
    EXPECT_THROW(loadRgbBytes({1, 0}, RgbFormat::Rgb565), RgbFileError);
}

TEST(Rgb, TenPixelsWideLineWrap) {
    Raster p(10, 2, kBlack);
    for (int x = 0; x < 10; ++x) {
        p.setPixel(x, 0, makeColorRef(static_cast<std::uint8_t>(x + 1), 0, 0));
        p.setPixel(x, 1, makeColorRef(static_cast<std::uint8_t>(x + 101), 0, 0));
    }
    auto lines = headerText(p, RgbFormat::Rgb888, ByteOrder::LittleEndian, u"", true);
    // Line 2 of data: pixels 9 and 10 of row one, then 1 to 6 of row two.
    EXPECT_EQ(lines[8].substr(0, 15), "0x09,0x00,0x00,");
    EXPECT_EQ(lines[8].substr(30, 15), "0x65,0x00,0x00,");
    EXPECT_EQ(lines[9].size(), 4u * 3 * 5);
    EXPECT_EQ(lines[10], "};");
}

TEST(Rgb, FileNamesAndShortFiles) {
    EXPECT_EQ(rawFileName("/x/picture.rg5", RgbFormat::Rgb888), "/x/picture.rg5.rg8");
    EXPECT_EQ(rawFileName("/x/Picture.RG8", RgbFormat::Rgb888), "/x/Picture.RG8");
    EXPECT_EQ(rawFileName("/x/p", RgbFormat::Rgb565), "/x/p.rg5");
    Raster p(3, 2, kWhite);
    Bytes file = rawFile(p, RgbFormat::Rgb565, ByteOrder::LittleEndian, u"c");
    EXPECT_EQ(file.size(), 6u + 12);
    file.pop_back();
    EXPECT_THROW(loadRgbBytes(file, RgbFormat::Rgb565), RgbFileError);
    EXPECT_THROW(loadRgbBytes({1, 0}, RgbFormat::Rgb565), RgbFileError);
    glyphmill::test::TempDir dir;
    EXPECT_THROW(LoadRg8File(dir / "missing.rg8"), RgbFileError);
}

TEST(Rgb, ByteOrderOfAFileThatDoesNotSayIt) {
    // A smooth picture: the order it was written in is the smoother reading.
    Raster smooth(64, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            smooth.setPixel(x, y, makeColorRef(x * 4, 128 + y * 4, 255 - x * 2));
    for (auto order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
        const auto bytes = rawFile(smooth, RgbFormat::Rgb565, order, u"c");
        EXPECT_EQ(likelierByteOrder565(bytes), order);
        // Read in that order, the picture comes back as the panel shows it.
        Raster expected = smooth;
        quantise565(expected);
        EXPECT_EQ(loadRgbBytes(bytes, RgbFormat::Rgb565, order).picture, expected);
    }
    EXPECT_EQ(likelierByteOrder565({1, 0}), ByteOrder::LittleEndian); // too short to tell
    EXPECT_EQ(guessByteOrder565({1, 0}), std::nullopt);
    // A flat picture looks alike both ways: no guess (the window asks).
    const auto flat = rawFile(Raster(8, 8, makeColorRef(255, 0, 0)), RgbFormat::Rgb565,
                              ByteOrder::BigEndian, u"");
    EXPECT_EQ(guessByteOrder565(flat), std::nullopt);
    // A vertical gradient has no horizontal neighbours that differ: the rows tell.
    Raster vertical(16, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            vertical.setPixel(x, y, makeColorRef(y * 8, 40, 255 - y * 8));
    for (auto order : {ByteOrder::LittleEndian, ByteOrder::BigEndian})
        EXPECT_EQ(guessByteOrder565(rawFile(vertical, RgbFormat::Rgb565, order, u"")), order);

    Raster c(1, 1, makeColorRef(200, 100, 50));
    quantise565(c);
    EXPECT_EQ(c.pixel(0, 0), makeColorRef(200, 100, 48));
}

TEST(Rgb, CopyAreaFillsWhatLiesOutside) {
    Raster src(4, 3, kBlack);
    src.setPixel(3, 2, kWhite);
    const Raster a = copyArea(src, 2, 1, 4, 4, makeColorRef(1, 2, 3));
    EXPECT_EQ(a.width(), 4);
    EXPECT_EQ(a.pixel(1, 1), kWhite);
    EXPECT_EQ(a.pixel(0, 0), kBlack);
    EXPECT_EQ(a.pixel(2, 0), makeColorRef(1, 2, 3));
    EXPECT_EQ(a.pixel(0, 2), makeColorRef(1, 2, 3));
    EXPECT_EQ(copyArea(src, -10, -10, 2, 2, kWhite), Raster(2, 2, kWhite));
    EXPECT_EQ(copyArea(src, 0, 0, 0, 5, kWhite).width(), 0);
}

// The C text made in blocks (a large picture's text is never held whole) reads back to the
// header and pixel bytes, whatever falls on a block boundary.
TEST(Rgb, HeaderTextInBlocksReadsBackToTheBytes) {
    Raster p(181, 60); // 888: 32,580 bytes and the header, just inside avr-gcc's largest object
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, makeColorRef(static_cast<std::uint8_t>(x * 7 + y),
                                          static_cast<std::uint8_t>(y * 3),
                                          static_cast<std::uint8_t>(x ^ y)));
    for (auto format : {RgbFormat::Rgb888, RgbFormat::Rgb565}) {
        std::vector<std::string> blocks;
        writeHeaderText(p, format, ByteOrder::BigEndian, u"c", false, "pic",
                        [&](std::string_view b) { blocks.emplace_back(b); });
        EXPECT_GT(blocks.size(), 1u);
        std::string text;
        for (const auto& b : blocks)
            text += b;
        // Every "0x.." value after the declaration, in order.
        std::vector<std::uint8_t> values;
        for (size_t at = text.find("PROGMEM = {"); (at = text.find("0x", at)) != std::string::npos;
             at += 2)
            values.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(at + 2, 2), nullptr, 16)));
        auto expected = RgbPictureHeader(p.width(), p.height(), u"c");
        const auto pixels = pixelBytes(p, format, ByteOrder::BigEndian);
        expected.insert(expected.end(), pixels.begin(), pixels.end());
        EXPECT_EQ(values, expected);
        EXPECT_NE(text.find("// ilość bajtów: " + std::to_string(expected.size())), std::string::npos);
    }
}

// A table larger than avr-gcc compiles is refused before a byte is handed on; without the
// picture header the same picture fits.
TEST(Rgb, HeaderTextLargerThanAnAvrObjectIsRefused) {
    const Raster p(128, 128); // 565: 32,768 bytes
    std::string text;
    const auto sink = [&](std::string_view b) { text += b; };
    try {
        writeHeaderText(p, RgbFormat::Rgb565, ByteOrder::LittleEndian, u"", true, "pic", sink);
        ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("The array pic would take 32,768 bytes; avr-gcc "
                                              "compiles one object of at most 32,767 bytes.",
                                              0),
                  0u)
            << e.what();
    }
    EXPECT_TRUE(text.empty());
    const Raster q(128, 127); // 32,512 bytes and the header
    writeHeaderText(q, RgbFormat::Rgb565, ByteOrder::LittleEndian, u"", false, "pic", sink);
    EXPECT_NE(text.find("const uint8_t pic[] PROGMEM"), std::string::npos);
}

// The raw file made in blocks is the file made whole, and both readers (from a file, a row at
// a time, and from memory) give the picture back; a file cut short is refused.
TEST(Rgb, RawFileInBlocksReadsBack) {
    Raster p(401, 401); // more than one block in either format
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, makeColorRef(static_cast<std::uint8_t>(x * 5 + y), 0x88,
                                          static_cast<std::uint8_t>(x ^ (y * 3))));
    glyphmill::test::TempDir dir;
    for (auto format : {RgbFormat::Rgb888, RgbFormat::Rgb565}) {
        std::string streamed;
        int blocks = 0;
        writeRawFile(p, format, ByteOrder::BigEndian, u"note", [&](std::string_view b) {
            streamed += b;
            ++blocks;
        });
        EXPECT_GT(blocks, 1);
        const auto whole = rawFile(p, format, ByteOrder::BigEndian, u"note");
        ASSERT_EQ(std::vector<std::uint8_t>(streamed.begin(), streamed.end()), whole);
        const auto path = dir / (format == RgbFormat::Rgb888 ? "p.rg8" : "p.rg5");
        writeFileAtomically(path, streamed);
        const auto fromFile = format == RgbFormat::Rgb888
                                  ? LoadRg8File(path)
                                  : LoadRg5File(path, ByteOrder::BigEndian);
        const auto fromMemory = loadRgbBytes(whole, format, ByteOrder::BigEndian);
        EXPECT_EQ(fromFile.picture, fromMemory.picture);
        EXPECT_EQ(fromFile.comment, u"note");
        if (format == RgbFormat::Rgb888) {
            EXPECT_EQ(fromFile.picture, p);
        }
        writeFileAtomically(path, streamed.substr(0, streamed.size() - 1));
        EXPECT_THROW(LoadRg8File(path), RgbFileError);
    }
}
