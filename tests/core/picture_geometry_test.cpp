// Cutting, turning, mirroring and fitting a picture to a display's size: small pictures whose
// every pixel is known, so each result is checked whole.
#include "common/picture_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace glyphmill;
using namespace glyphmill::geometry;

namespace {

// A picture drawn from rows of letters: '#' black, '.' white, 'r' red, 'g' green, 'b' blue.
Raster drawn(const std::vector<std::string>& rows) {
    Raster r(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            r.setPixel(x, y,
                       c == '#'   ? kBlack
                       : c == 'r' ? makeColorRef(255, 0, 0)
                       : c == 'g' ? makeColorRef(0, 255, 0)
                       : c == 'b' ? makeColorRef(0, 0, 255)
                                  : kWhite);
        }
    return r;
}

} // namespace

TEST(PictureGeometry, RotateFlipAndCropMoveEveryPixel) {
    const Raster p = drawn({"rg.", "b.#"});
    EXPECT_EQ(rotatePicture(p, 90), drawn({"br", ".g", "#."}));
    EXPECT_EQ(rotatePicture(p, 180), drawn({"#.b", ".gr"}));
    EXPECT_EQ(rotatePicture(p, 270), drawn({".#", "g.", "rb"}));
    EXPECT_EQ(rotatePicture(rotatePicture(p, 90), 270), p);
    EXPECT_EQ(flipPicture(p, 'h'), drawn({".gr", "#.b"}));
    EXPECT_EQ(flipPicture(p, 'v'), drawn({"b.#", "rg."}));
    EXPECT_EQ(cropPicture(p, {1, 0, 2, 2}), drawn({"g.", ".#"}));
    EXPECT_THROW(cropPicture(p, {2, 0, 2, 1}), std::invalid_argument); // one column past the edge
    EXPECT_THROW(cropPicture(p, {0, 0, 0, 1}), std::invalid_argument);
}

TEST(PictureGeometry, FitsContainCoverAndStretchWithTheirAlignment) {
    const Raster p = drawn({"rb", "rb"}); // a square into a 4 x 2 size
    struct Case {
        Fit fit;
        Align align;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {Fit::Contain, {0, 0}, {".rb.", ".rb."}},
        {Fit::Contain, {-1, 0}, {"rb..", "rb.."}},
        {Fit::Contain, {1, 1}, {"..rb", "..rb"}},
        {Fit::Stretch, {0, 0}, {"rrbb", "rrbb"}},
        {Fit::Cover, {0, 0}, {"rrbb", "rrbb"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitPicture(p, 4, 2, c.fit, c.align, kWhite), drawn(c.expected))
            << static_cast<int>(c.fit) << " " << c.align.horizontal;
    // Cover keeps the part the alignment names: a wide picture into a square.
    const Raster wide = drawn({"rgb"});
    EXPECT_EQ(fitPicture(wide, 1, 1, Fit::Cover, {-1, 0}, kWhite), drawn({"r"}));
    EXPECT_EQ(fitPicture(wide, 1, 1, Fit::Cover, {0, 0}, kWhite), drawn({"g"}));
    EXPECT_EQ(fitPicture(wide, 1, 1, Fit::Cover, {1, 0}, kWhite), drawn({"b"}));
    // The background fills what contain leaves.
    EXPECT_EQ(fitPicture(drawn({"#"}), 3, 1, Fit::Contain, {0, 0}, makeColorRef(255, 0, 0)), drawn({"r#r"}));
}

TEST(PictureGeometry, ContainAtTheCentreIsTheRgbPagesKeepAspectFit) {
    Raster photo(37, 23);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, makeColorRef(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11), 90));
    for (const auto& [w, h] : {std::pair{128, 64}, std::pair{64, 128}, std::pair{5, 5}, std::pair{320, 240}})
        EXPECT_EQ(fitPicture(photo, w, h, Fit::Contain, {}, kWhite), fitKeepingAspect(photo, w, h, kWhite)) << w;
    Raster stretched = photo;
    StretchBitmap(stretched, 128, 64);
    EXPECT_EQ(fitPicture(photo, 128, 64, Fit::Stretch, {}, kWhite), stretched);
}

TEST(PictureGeometry, ExtremePicturesFitSoundly) {
    // A line of 65535 x 1 and a single pixel, fitted to a 128 x 64 panel.
    Raster line(65535, 1, kBlack);
    const Raster fittedLine = fitPicture(line, 128, 64, Fit::Contain, {}, kWhite);
    ASSERT_EQ(fittedLine.width(), 128);
    ASSERT_EQ(fittedLine.height(), 64);
    EXPECT_EQ(fittedLine.pixel(0, 31), kBlack); // one row of the line, in the middle
    EXPECT_EQ(fittedLine.pixel(0, 0), kWhite);
    const Raster dot = fitPicture(Raster(1, 1, kBlack), 128, 64, Fit::Contain, {}, kWhite);
    EXPECT_EQ(dot.pixel(32, 0), kBlack); // a 64 x 64 square in the middle
    EXPECT_EQ(dot.pixel(31, 0), kWhite);
    EXPECT_EQ(dot.pixel(95, 63), kBlack);
    EXPECT_EQ(fitPicture(Raster(1, 1, kBlack), 128, 64, Fit::Cover, {}, kWhite), Raster(128, 64, kBlack));
}

TEST(PictureGeometry, OptionTexts) {
    EXPECT_EQ(parseSize("128x64"), (std::pair{128, 64}));
    EXPECT_EQ(parseSize(" 16X8 "), (std::pair{16, 8}));
    for (const char* bad : {"0x5", "128", "x64", "16385x1", "12x-3", "axb"})
        EXPECT_FALSE(parseSize(bad)) << bad;
    ASSERT_TRUE(parseCrop("1,2,3,4"));
    EXPECT_EQ(parseCrop("1,2,3,4")->height, 4);
    for (const char* bad : {"1,2,3", "1,2,0,4", "-1,0,2,2", "1,2,3,4,5"})
        EXPECT_FALSE(parseCrop(bad)) << bad;
    EXPECT_EQ(parseColour("#FF8000"), makeColorRef(255, 128, 0));
    EXPECT_EQ(parseColour("Black"), kBlack);
    EXPECT_FALSE(parseColour("#FF80"));
    EXPECT_EQ(parseAlign("bottom-left"), (Align{-1, 1}));
    EXPECT_EQ(parseFit("COVER"), Fit::Cover);
    EXPECT_FALSE(parseFit("fill"));
}
