// The picture operations shared by the windows: the threshold rule and the two-level
// picture operations of the glyph editors.
#include "common/mono_image_ops.h"
#include "mono/threshold.h"

#include <gtest/gtest.h>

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
    // Larger than the control: stretched to the control's size less 2.
    Raster big(20, 20, kBlack);
    pasted = pastedImage(target, big, 10, 8);
    EXPECT_EQ(pasted.width(), 8);
    EXPECT_EQ(pasted.height(), 6);
    EXPECT_EQ(pasted, filledImage(8, 6));
}
