// The picture operations shared by the windows: the threshold rule and the two-level
// picture operations of the glyph editors.
#include "common/level_image.h"
#include "common/mono_image_ops.h"
#include "fontmodel/font.h"
#include "mono/threshold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace glyphmill;

TEST(Threshold, PackedColourBelowTheThresholdBecomesBlack) {
    struct Case {
        ColorRef colour;
        long threshold;
        ColorRef expected;
    };
    // The packed value is 0x00BBGGRR: blue weighs most.
    const Case cases[] = {
        {makeColorRef(0x7F, 0x7F, 0x7F), 0x808080, kBlack},
        {makeColorRef(0x80, 0x80, 0x80), 0x808080, kWhite},
        {makeColorRef(0xFF, 0xFF, 0x00), 0x010000, kBlack}, // yellow has no blue
        {makeColorRef(0x00, 0x00, 0x01), 0x010000, kWhite},
        {kBlack, 0, kWhite},
        {kWhite, 0x1000000, kBlack},
    };
    for (const auto& c : cases) {
        Raster p(2, 1, c.colour);
        mono::applyThreshold(p, c.threshold);
        EXPECT_EQ(p.pixel(1, 0), c.expected) << std::hex << c.colour << " " << c.threshold;
    }
}

// Brightness against the threshold's grey: yellow is bright and dark blue is dark, which the
// packed value has the other way round; BT.709 weighs green more and blue less than BT.601.
TEST(Threshold, BrightnessModesCompareTheThresholdsGrey) {
    struct Case {
        ColorRef colour;
        mono::ThresholdMode mode;
        bool white;
    };
    const Case cases[] = {
        {makeColorRef(255, 255, 0), mono::ThresholdMode::Packed, false},
        {makeColorRef(60, 60, 200), mono::ThresholdMode::Packed, true},
        {makeColorRef(255, 255, 0), mono::ThresholdMode::Luma, true},
        {makeColorRef(60, 60, 200), mono::ThresholdMode::Luma, false},
        {makeColorRef(143, 143, 143), mono::ThresholdMode::Luma, true},  // at the level: white
        {makeColorRef(142, 142, 142), mono::ThresholdMode::Luma, false},
        {makeColorRef(0, 0, 255), mono::ThresholdMode::Luma, false},
        {makeColorRef(0, 200, 0), mono::ThresholdMode::Luma, false},     // 117 in BT.601
        {makeColorRef(0, 200, 0), mono::ThresholdMode::Luma709, true},   // 143 in BT.709
    };
    for (const Case& c : cases) {
        Raster r(1, 1, c.colour);
        mono::applyThreshold(r, 0x8F8F8F, c.mode);
        EXPECT_EQ(r.pixel(0, 0), c.white ? kWhite : kBlack) << std::hex << c.colour << " " << static_cast<int>(c.mode);
    }
    EXPECT_EQ(mono::parseThresholdMode("luma709"), mono::ThresholdMode::Luma709);
    EXPECT_FALSE(mono::parseThresholdMode("brightness"));
}

// Ordered dithering: each matrix holds every level once; a flat grey at the decision level is
// half ink in the matrix's pattern, and the pattern does not depend on the picture around it.
TEST(Dither, BayerMatricesMakeStillPatterns) {
    for (int side : {2, 4, 8}) {
        std::vector<int> m(bayerMatrix(side).begin(), bayerMatrix(side).end());
        std::sort(m.begin(), m.end());
        for (int i = 0; i < side * side; ++i)
            EXPECT_EQ(m[static_cast<size_t>(i)], i) << side;
    }
    EXPECT_EQ(std::vector<int>(bayerMatrix(4).begin(), bayerMatrix(4).end()),
              (std::vector<int>{0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5}));
    Raster grey(8, 8, makeColorRef(128, 128, 128));
    mono::convertToMono(grey, 0x808080, Dither::Bayer2);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) // white where the 2x2 cell is 0 or 1: (0,0) and (1,1)
            EXPECT_EQ(grey.pixel(x, y), (x % 2 == y % 2) ? kWhite : kBlack) << x << "," << y;
    // Black stays black and white white; a pixel's result is its own, whatever its neighbours.
    Raster mixed(8, 1);
    for (int x = 0; x < 8; ++x)
        mixed.setPixel(x, 0, x < 4 ? kBlack : kWhite);
    mono::convertToMono(mixed, 0x8F8F8F, Dither::Bayer8);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(mixed.pixel(x, 0), x < 4 ? kBlack : kWhite);
    EXPECT_EQ(parseDither("bayer8"), Dither::Bayer8);
}

TEST(MonoImageOps, WholePictureOperations) {
    MonoImage g(3, 2);
    g.setInk(0, 0, true);
    g.setInk(2, 1, true);
    EXPECT_EQ(invertedImage(invertedImage(g)), g);
    EXPECT_FALSE(invertedImage(g).ink(0, 0));
    EXPECT_TRUE(invertedImage(g).ink(1, 0));
    EXPECT_EQ(filledImage(3, 2), invertedImage(MonoImage(3, 2)));

    // Moves wrap around: nothing is lost.
    const MonoImage left = rotatedImage(g, -1, 0);
    EXPECT_TRUE(left.ink(2, 0));
    EXPECT_TRUE(left.ink(1, 1));
    EXPECT_EQ(rotatedImage(left, 1, 0), g);
    EXPECT_EQ(rotatedImage(g, 0, 2), g);
    EXPECT_EQ(rotatedImage(MonoImage(), 1, 1), MonoImage());

    EXPECT_EQ(monoFromRaster(rasterFromMono(g)), g);
}

TEST(MonoImageOps, PasteRule) {
    MonoImage target(6, 6);
    target.setInk(5, 5, true);
    Raster small(2, 1, kWhite);
    small.setPixel(1, 0, kBlack);
    // Smaller than the control: drawn at the top-left of a whitened picture.
    MonoImage pasted = pastedImage(target, small, 10, 10);
    EXPECT_EQ(pasted.width(), 6);
    EXPECT_TRUE(pasted.ink(1, 0));
    EXPECT_FALSE(pasted.ink(5, 5));
    // Larger than the control: stretched to the glyph's own size, which it keeps.
    Raster big(20, 20, kBlack);
    pasted = pastedImage(target, big, 10, 8);
    EXPECT_EQ(pasted.width(), 6);
    EXPECT_EQ(pasted.height(), 6);
    EXPECT_EQ(pasted, filledImage(6, 6));
}

// At 1 bit the level operations are the two-level ones: a glyph editor that works on levels
// edits a 1-bit strip exactly as before.
TEST(LevelImageOps, OneBitIsTheTwoLevelPicture) {
    MonoImage g(5, 3);
    for (auto [x, y] : {std::pair{0, 0}, {4, 1}, {2, 2}, {3, 0}})
        g.setInk(x, y, true);
    const LevelImage l = LevelImage::fromMono(g);
    EXPECT_EQ(l.ink(), g);
    EXPECT_EQ(invertedLevels(l).ink(), invertedImage(g));
    EXPECT_EQ(filledLevels(5, 3, 1).ink(), filledImage(5, 3));
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -4}, {7, 2}})
        EXPECT_EQ(rotatedLevels(l, dx, dy).ink(), rotatedImage(g, dx, dy)) << dx << "," << dy;
    Raster copy(3, 2, kWhite);
    copy.setPixel(1, 1, makeColorRef(0xFE, 0xFF, 0xFF)); // anything but white is ink
    copy.setPixel(2, 0, kBlack);
    EXPECT_EQ(pastedLevels(l, copy, 10, 10).ink(), pastedImage(g, copy, 10, 10));
    EXPECT_EQ(pastedLevels(l, Raster(9, 9, kBlack), 6, 6).ink(), pastedImage(g, Raster(9, 9, kBlack), 6, 6));
}

TEST(LevelImageOps, GreyLevels) {
    LevelImage g(3, 2, 4);
    g.setLevel(0, 0, 15);
    g.setLevel(1, 0, 7);
    g.setLevel(2, 1, 1);
    g.setLevel(1, 1, 99); // clamped to the top level
    EXPECT_EQ(g.level(1, 1), 15);
    EXPECT_EQ(g.level(-1, 0), 0);
    const LevelImage inv = invertedLevels(g);
    EXPECT_EQ(inv.level(0, 0), 0);
    EXPECT_EQ(inv.level(1, 0), 8);
    EXPECT_EQ(inv.level(2, 1), 14);
    EXPECT_EQ(invertedLevels(inv), g);
    EXPECT_EQ(rotatedLevels(rotatedLevels(g, 2, 1), -2, -1), g);
    EXPECT_EQ(rotatedLevels(g, 1, 0).level(2, 0), 7);
    EXPECT_EQ(filledLevels(2, 2, 2).level(1, 1), 3);
    MonoImage ink(3, 2);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 1}, {1, 1}})
        ink.setInk(x, y, true);
    EXPECT_EQ(g.ink(), ink);
    // Through the clipboard and back: every level of every depth survives.
    for (int bits : {2, 4}) {
        LevelImage ramp(1 << bits, 1, bits);
        for (int v = 0; v <= ramp.topLevel(); ++v)
            ramp.setLevel(v, 0, v);
        EXPECT_EQ(levelsFromRaster(rasterFromLevels(ramp), bits), ramp) << bits;
    }
    // A pasted grey is quantised to the target's depth; black is the top level.
    Raster copy(2, 1, kBlack);
    copy.setPixel(1, 0, makeColorRef(0x80, 0x80, 0x80));
    const LevelImage pasted = pastedLevels(LevelImage(3, 2, 2), copy, 10, 10);
    EXPECT_EQ(pasted.level(0, 0), 3);
    EXPECT_EQ(pasted.level(1, 0), 1); // darkness 127 of 255 -> 1.49 -> 1
    EXPECT_EQ(pasted.level(2, 1), 0);
    EXPECT_THROW(LevelImage(1, 1, 3), std::invalid_argument);
    EXPECT_THROW(LevelImage::fromLevels(2, 2, 2, {0, 1, 2}), std::invalid_argument);
}

TEST(LevelImageOps, AGlyphsPictureGoesInAndOut) {
    fontmodel::Glyph grey;
    grey.pixels = MonoImage(2, 2);
    grey.levels = {0, 3, 1, 0};
    grey.pixels.setInk(1, 0, true);
    grey.pixels.setInk(0, 1, true);
    LevelImage pic = fontmodel::glyphPicture(grey, 2);
    EXPECT_EQ(pic.level(1, 0), 3);
    pic.setLevel(1, 0, 0);
    pic.setLevel(1, 1, 2);
    fontmodel::setGlyphPicture(grey, pic, 2);
    EXPECT_EQ(grey.levels, (std::vector<std::uint8_t>{0, 0, 1, 2}));
    EXPECT_EQ(grey.pixels, pic.ink());
    // A 1-bit glyph keeps no levels; a picture of another box or depth is refused.
    fontmodel::Glyph mono;
    mono.pixels = MonoImage(2, 2);
    fontmodel::setGlyphPicture(mono, LevelImage::fromMono(pic.ink()), 1);
    EXPECT_TRUE(mono.levels.empty());
    EXPECT_EQ(mono.pixels, pic.ink());
    EXPECT_THROW(fontmodel::setGlyphPicture(grey, LevelImage(2, 2, 4), 2), std::invalid_argument);
    EXPECT_THROW(fontmodel::setGlyphPicture(grey, LevelImage(3, 2, 2), 2), std::invalid_argument);
}

TEST(Dither, AGreyRampKeepsItsInkDensity) {
    // 256 columns of the greys 0..255: in each band of 32 columns the share of white
    // pixels is the band's mean grey / 255.
    Raster ramp(256, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            ramp.setPixel(x, y, makeColorRef(x, x, x));
    for (auto [dither, tolerance] :
         {std::pair{mono::Dither::FloydSteinberg, 0.03}, std::pair{mono::Dither::Atkinson, 0.10}}) {
        Raster p = ramp;
        mono::convertToMono(p, 0x808080, dither);
        for (int band = 0; band < 8; ++band) {
            int white = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = band * 32; x < band * 32 + 32; ++x) {
                    const ColorRef c = p.pixel(x, y);
                    ASSERT_TRUE(c == kBlack || c == kWhite);
                    white += c == kWhite;
                }
            const double expected = (band * 32 + 15.5) / 255.0;
            EXPECT_NEAR(white / (32.0 * 64.0), expected, tolerance)
                << "band " << band << " dither " << int(dither);
        }
    }
    // Black stays black and white stays white.
    for (auto d : {mono::Dither::FloydSteinberg, mono::Dither::Atkinson}) {
        Raster black(10, 10, kBlack), white(10, 10, kWhite);
        mono::convertToMono(black, 0x8F8F8F, d);
        mono::convertToMono(white, 0x8F8F8F, d);
        EXPECT_EQ(black, Raster(10, 10, kBlack));
        EXPECT_EQ(white, Raster(10, 10, kWhite));
    }
    // Without dithering it is the threshold rule.
    Raster a = ramp, b = ramp;
    mono::convertToMono(a, 0x8F8F8F, mono::Dither::None);
    mono::applyThreshold(b, 0x8F8F8F);
    EXPECT_EQ(a, b);
    EXPECT_EQ(mono::parseDither("fs"), mono::Dither::FloydSteinberg);
    EXPECT_FALSE(mono::parseDither("ordered"));
}

TEST(MonoImageOps, LineCellsJoinTwoMousePositions) {
    using Cells = std::vector<std::pair<int, int>>;
    EXPECT_EQ(lineCells(2, 3, 2, 3), (Cells{{2, 3}}));
    EXPECT_EQ(lineCells(0, 0, 3, 0), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(lineCells(0, 0, -2, -2), (Cells{{0, 0}, {-1, -1}, {-2, -2}}));
    // One cell per step of the longer axis, ends included, no gaps.
    const Cells steep = lineCells(5, 0, 3, 6);
    ASSERT_EQ(steep.size(), 7u);
    EXPECT_EQ(steep.front(), (std::pair{5, 0}));
    EXPECT_EQ(steep.back(), (std::pair{3, 6}));
    for (size_t i = 1; i < steep.size(); ++i) {
        EXPECT_EQ(steep[i].second, steep[i - 1].second + 1);
        EXPECT_LE(std::abs(steep[i].first - steep[i - 1].first), 1);
    }
}
