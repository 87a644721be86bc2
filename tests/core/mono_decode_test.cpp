// The 1-bit outputs read back: every format, orientation, inversion and compression gives
// the panel the picture's pixels (flipped when inverted), over sides that are not multiples
// of eight; damaged outputs are refused.
#include "mono/library_pictures.h"
#include "mono/mono_decode.h"
#include "mono/mono_export.h"
#include "../mono_art.h"

#include <gtest/gtest.h>

using namespace glyphmill;
using namespace glyphmill::mono;
using glyphmill::test::art;
using glyphmill::test::toArt;

namespace {

// The page's picture: '#' lit (white), '.' unlit (black).
Raster picture(const MonoImage& lit) {
    Raster r(lit.width(), lit.height(), kBlack);
    for (int y = 0; y < lit.height(); ++y)
        for (int x = 0; x < lit.width(); ++x)
            if (lit.ink(x, y))
                r.setPixel(x, y, kWhite);
    return r;
}

MonoImage flipped(const MonoImage& m) {
    MonoImage out(m.width(), m.height());
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            out.setInk(x, y, !m.ink(x, y));
    return out;
}

std::vector<MonoImage> pictures() {
    MonoImage runs(40, 19); // long runs for the RLE, a side past 2 pages and 5 columns
    for (int y = 0; y < runs.height(); ++y)
        for (int x = 0; x < runs.width(); ++x)
            runs.setInk(x, y, (y > 9 && x < 30) || (x * 7 + y * 3) % 11 == 0);
    return {art({"#"}), art({"."}),
            art({"#..#.##.#.#..", "..#..#..#..##", "###..........", ".............", "#.#.#.#.#.#.#",
                 "............#", "##########...", ".#.#.#.#.#.#.", "#............", "..........###",
                 "#...#...#...#"}),
            runs};
}

} // namespace

TEST(MonoDecode, EveryOutputGivesThePanelThePicture) {
    for (const MonoImage& lit : pictures()) {
        const Raster p = picture(lit);
        for (const OutputFormatInfo& info : outputFormats())
            for (ByteOrientation o : {ByteOrientation::T2B, ByteOrientation::B2T, ByteOrientation::L2R, ByteOrientation::R2L})
                for (bool inverted : {false, true})
                    for (bool rle : {false, true})
                        for (bool header : {false, true}) {
                            const OutputFormat format = info.format;
                            ExportSettings s;
                            s.format = format;
                            s.orientation = o;
                            s.inverted = inverted;
                            s.rle = rle;
                            s.includeHeader = header;
                            s.widthText = std::to_string(p.width());
                            s.heightText = std::to_string(p.height());
                            const SavedFile f = saveContent(p, s);
                            const DecodedOutput d = decodeOutput(f.bytes, s, p.width(), p.height());
                            // A bitmap keeps the picture's colours; the tables the bits as set.
                            const MonoImage expected = inverted && format != OutputFormat::Bmp ? flipped(lit) : lit;
                            SCOPED_TRACE(testing::Message() << int(format) << " o" << int(o) << " inv" << inverted
                                                            << " rle" << rle << " hdr" << header << " "
                                                            << p.width() << "x" << p.height());
                            EXPECT_EQ(toArt(d.panel), toArt(expected));
                            if (format == OutputFormat::Binary || format == OutputFormat::Bmp) {
                                EXPECT_EQ(d.flashBytes, f.bytes.size());
                            } else if (isLibraryBitmap(format)) { // rows of bytes
                                EXPECT_EQ(d.flashBytes, packedSize(p.width(), p.height(), ByteOrientation::L2R));
                            } else if (!rle) {
                                EXPECT_EQ(d.flashBytes, packedSize(p.width(), p.height(), o));
                            }
                        }
    }
}

// The stream written by hand: literals, a run of five, a run of two; past 255 copies a run
// starts again.
TEST(MonoDecode, RleStreamByHand) {
    const std::vector<std::uint8_t> stream = {0x01, 0x02, 0x02, 0x05, 0x03, 0x03, 0x02, 0x04};
    EXPECT_EQ(rleDecode(stream.data(), stream.size()),
              (std::vector<std::uint8_t>{1, 2, 2, 2, 2, 2, 3, 3, 4}));
    const std::vector<std::uint8_t> long_(600, 0xAA);
    const std::vector<std::uint8_t> coded = rleEncode(long_);
    EXPECT_EQ(coded, (std::vector<std::uint8_t>{0xAA, 0xAA, 255, 0xAA, 0xAA, 255, 0xAA, 0xAA, 90}));
    EXPECT_EQ(rleDecode(coded.data(), coded.size()), long_);
    EXPECT_EQ(rleDecode(coded.data(), coded.size(), 10).size(), 10u); // bounded
}

TEST(MonoDecode, DamagedOutputsAreRefused) {
    const std::vector<std::vector<std::uint8_t>> streams = {{7, 7}, {7, 7, 1}, {7, 7, 0}};
    for (const auto& s : streams)
        EXPECT_THROW(rleDecode(s.data(), s.size()), OutputDecodeError);

    const Raster p = picture(art({"#.#.#.#.#.", "..##..##.."}));
    ExportSettings s;
    s.format = OutputFormat::Binary;
    s.rle = true;
    s.widthText = "10";
    s.heightText = "2";
    std::vector<std::uint8_t> file = saveContent(p, s).bytes;
    EXPECT_THROW(decodeOutput(file, s, 11, 2), OutputDecodeError); // the header's width
    file.pop_back();
    EXPECT_THROW(decodeOutput(file, s, 10, 2), OutputDecodeError); // the size in the header
    s.rle = false;
    file = saveContent(p, s).bytes;
    file.pop_back();
    EXPECT_THROW(decodeOutput(file, s, 10, 2), OutputDecodeError); // a byte short
    s.format = OutputFormat::AvrGcc;
    const std::string text = "const uint8_t picture[] PROGMEM = { 0x01, 0x300 };";
    EXPECT_THROW(decodeOutput(std::vector<std::uint8_t>(text.begin(), text.end()), s, 8, 2), OutputDecodeError);
    s.format = OutputFormat::Bmp;
    EXPECT_THROW(decodeOutput(file, s, 10, 2), OutputDecodeError);
}

// The libraries' bitmaps of a tiny picture, written by hand from their descriptions: XBM rows
// with the leftmost pixel in bit 0, GFX rows with it in bit 7.
TEST(LibraryBitmaps, BytesWrittenByHand) {
    const MonoImage lit = art({"#.#.#.#.#.", "..##..##.#"});
    EXPECT_EQ(xbmText(lit, "logo"), "#define logo_width 10\n#define logo_height 2\n"
                                    "static unsigned char logo_bits[] = {\n    0x55, 0x01, 0xCC, 0x02 };\n");
    const std::string gfx = gfxBitmapText(lit, "logo");
    EXPECT_NE(gfx.find("#define logo_WIDTH 10\n#define logo_HEIGHT 2\n\n"
                       "const uint8_t logo[] PROGMEM = {\n    0xAA, 0x80, 0x33, 0x40\n};\n"),
              std::string::npos)
        << gfx;
    EXPECT_EQ(toArt(decodeXbm(xbmText(lit, "logo"))), toArt(lit));
    EXPECT_EQ(toArt(decodeGfxBitmap(gfx)), toArt(lit));
    // As people write them: lower-case hex, another spacing, no trailing text.
    EXPECT_EQ(toArt(decodeXbm("#define x_width 10\n#define x_height 2\nstatic char x_bits[]={0x55,0x1,0xcc,2};")),
              toArt(lit));
    EXPECT_THROW(decodeXbm("#define x_width 10\nstatic char x_bits[] = {0x55};"), OutputDecodeError);
    EXPECT_THROW(decodeGfxBitmap("#define a_WIDTH 10\n#define a_HEIGHT 2\nconst uint8_t a[] = {1, 2};"),
                 OutputDecodeError);
}

// A 1-bit bitmap of a 3 x 2 picture written by hand (palette black, white; rows bottom-up,
// padded to four bytes, the first pixel in the top bit); 4 and 8 bits keep the colours, more
// than the palette holds is refused; each reads back as the panel shows it.
TEST(MonoDecode, PaletteBitmaps) {
    Raster p(3, 2, kBlack);
    p.setPixel(0, 0, kWhite);
    p.setPixel(2, 0, kWhite);
    p.setPixel(1, 1, makeColorRef(0, 255, 255));
    const std::vector<std::uint8_t> expected = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,                        // file header
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 8, 0, 0, 0, // info header
        0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,              //
        0, 0, 0, 0, 255, 255, 255, 0,                                            // palette
        0x40, 0, 0, 0, 0xA0, 0, 0, 0};                                           // rows, bottom first
    EXPECT_EQ(bmpIndexed(p, 1), expected);
    ExportSettings s;
    s.format = OutputFormat::Bmp;
    for (int bits : {1, 4, 8}) {
        s.bmpBits = bits;
        const SavedFile f = saveContent(p, s);
        EXPECT_EQ(toArt(decodeOutput(f.bytes, s, 3, 2).panel), (std::vector<std::string>{"#.#", ".#."})) << bits;
    }
    EXPECT_EQ(bmpIndexed(Raster(320, 240, kBlack), 1).size(), 9662u);
    Raster many(17, 1);
    for (int x = 0; x < 17; ++x)
        many.setPixel(x, 0, makeColorRef(static_cast<std::uint8_t>(x * 10), 0, 0));
    EXPECT_THROW(bmpIndexed(many, 4), std::runtime_error);
    EXPECT_EQ(bmpIndexed(many, 8).size(), 14u + 40 + 17 * 4 + 20);
}
