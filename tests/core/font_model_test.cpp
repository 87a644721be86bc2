#include "fontconv/font_codegen.h"
#include "fontmodel/font.h"
#include "sfg/sfg_font.h"

#include <gtest/gtest.h>

using namespace glyphmill;

// Both font paths give the same kind of data: codes in ascending order, each glyph's box,
// advance and pixels, and the cell; a hand-drawn font keeps its empty codes as glyphs that
// are not defined, numbered by their 8-bit codes.
TEST(FontModel, BothFontPathsGiveTheModel) {
    sfg::SfgFont drawn = sfg::BuildEmptyFont(65, 67, 5, 7, false, u"", "Digits");
    drawn.tbmp_buf[1].pixels = MonoImage(3, 7);
    drawn.tbmp_buf[1].pixels.setInk(2, 6, true);
    drawn.tbmp_buf[1].marker = '.';
    const fontmodel::Font fromDrawn = sfg::toFont(drawn);
    EXPECT_EQ(fromDrawn.codeSpace, fontmodel::CodeSpace::Byte);
    EXPECT_EQ(fromDrawn.name, "Digits");
    EXPECT_EQ(fromDrawn.height, 7);
    EXPECT_EQ(fromDrawn.cellWidth, 5);
    ASSERT_EQ(fromDrawn.glyphs.size(), 3u);
    const fontmodel::Glyph* b = fromDrawn.find(66);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->defined);
    EXPECT_EQ(b->advance, 3);
    EXPECT_TRUE(b->pixels.ink(2, 6));
    EXPECT_FALSE(fromDrawn.find(65)->defined);
    EXPECT_EQ(fromDrawn.find(68), nullptr);
    EXPECT_EQ(fromDrawn.find(64), nullptr);

    MonoImage bang(1, 3), hash(3, 3);
    bang.setInk(0, 0, true);
    hash.setInk(1, 1, true);
    const fontmodel::Font fromStrip =
        fontconv::fontFromStrip(u"!#", {bang, hash}, {1, 3}, 3, "Arial");
    EXPECT_EQ(fromStrip.codeSpace, fontmodel::CodeSpace::Unicode);
    ASSERT_EQ(fromStrip.glyphs.size(), 2u);
    EXPECT_EQ(fromStrip.glyphs[1].code, U'#');
    EXPECT_EQ(fromStrip.glyphs[1].advance, 3);
    EXPECT_EQ(fromStrip.glyphs[1].pixels, hash);
    EXPECT_EQ(fromStrip.find(U'!')->pixels, bang);
    EXPECT_EQ(fromStrip.height, 3);
}
