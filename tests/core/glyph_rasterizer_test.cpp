/*
 * Tests the glyph rasterizer against a slow reference that draws every measure on a full surface
 * and scans it pixel by pixel. It covers the glyph set, the ink-row and ink-column scans, fixed
 * and proportional width modes with their strip headers, texts without ink, and how accents and
 * descenders share one row range. literalRender builds the reference, using reachOutsideTheCell
 * for the cell height and codeRange for the test texts. The tests depend on fonts found through
 * TextRenderer.
 */
#include "fontconv/glyph_rasterizer.h"

#include <gtest/gtest.h>

using namespace glyphmill;
using namespace glyphmill::fontconv;
using render::FontRequest;
using render::TextRenderer;

namespace {

// The rasterizer exactly as the measuring rules describe it: every measure taken by
// drawing on a full surface and scanning it pixel by pixel.
struct Literal {
    // Top and bottom ink rows shared by every glyph, with CharHeight as bottom minus top, so the
    // bottom row is exclusive.
    CharRowRange range;
    // One image per code in the glyph set, each cut to the shared rows and to the glyph's ink
    // columns, or to the fixed cell.
    std::vector<MonoImage> images;
};

// The rows the set's ink reaches above the line cell and below it: each glyph drawn alone
// with a line cell of room on either side.
std::pair<int, int> reachOutsideTheCell(TextRenderer& r, const GlyphSet& set) {
    // The glyph is drawn at y = lh on a surface three line heights tall, so rows lh to 2*lh-1 are
    // the cell and rows on either side are room for overhang.
    const int lh = r.lineHeight();
    int above = 0, below = 0;
    for (char16_t ch : set) {
        MonoImage s(r.advance(ch) + 200, 3 * lh);
        r.drawText(s, std::u16string(1, ch), 100, lh);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (s.ink(x, y)) {
                    // Ink at row y above the cell reaches lh - y rows out, e.g. lh 20 and ink at
                    // row 17 give 3.
                    above = std::max(above, lh - y);
                    // Ink at row y below the cell reaches y + 1 - 2*lh rows out, e.g. lh 20 and
                    // ink at row 41 give 2.
                    below = std::max(below, y + 1 - 2 * lh);
                }
    }
    return {above, below};
}

Literal literalRender(TextRenderer& r, const std::u16string& raw, int widthMode) {
    Literal out;
    const GlyphSet set = BuildGlyphSet(raw);
    // The line cell, grown by what the set's ink reaches outside it (nothing, mostly).
    const auto [above, below] = reachOutsideTheCell(r, BuildGlyphSet(raw));
    // Drawing at y = above leaves that many rows on top for overhang, and the below rows are added
    // at the bottom.
    const int cellHeight = r.lineHeight() + above + below;
    MonoImage heightSurface(r.advanceOf(set) + 100, cellHeight + 4);
    r.drawText(heightSurface, set, 10, above);
    // The row scan looks at cellHeight + 2 rows, and the surface has four spare rows beyond the
    // cell.
    InkRows rows = FindInkRows(heightSurface, cellHeight + 2);
    out.range = {rows.TopRow, rows.BottomRow, rows.BottomRow - rows.TopRow};

    // The surface is as wide as the whole raw text plus 100 columns, so one glyph drawn at x = 10,
    // shifted by up to the cell width, stays on it.
    const int surfaceW = r.advanceOf(raw) + 100;
    const int surfaceH = cellHeight;
    auto drawAlone = [&](char16_t ch, int x) {
        MonoImage s(surfaceW, surfaceH);
        r.drawText(s, std::u16string(1, ch), x, above);
        return s;
    };
    const bool fixed = isFixedWidth(widthMode);
    int cell = 0;
    // In fixed mode the cell is the widest ink span of any glyph in the set, measured with each
    // glyph drawn alone.
    if (fixed) {
        for (char16_t ch : set) {
            InkColumns c = FindInkColumns(drawAlone(ch, 10), r.advance(ch));
            cell = std::max(cell, c.Right - c.Left);
        }
    }
    for (char16_t ch : set) {
        int half = 0, extra = 0;
        if (fixed) {
            InkColumns c0 = FindInkColumns(drawAlone(ch, 10), r.advance(ch));
            int w0 = c0.Right - c0.Left;
            // Centring puts the rounded-down half of the spare columns on the left. For example,
            // cell 9 and ink width 4 give half 2, and since 2*2+4+1 is 9, extra adds the odd
            // column on the right.
            half = (cell - w0) / 2;
            extra = (w0 != cell && 2 * half + w0 <= cell && 2 * half + w0 + 1 == cell) ? 1 : 0;
        }
        // Drawing shifted right by half makes left = c.Left - half the unshifted ink start, so
        // half blank columns come before the ink and the image width comes out as the cell. In
        // proportional mode half and extra are 0, so the image spans just the ink columns.
        MonoImage s = drawAlone(ch, 10 + half);
        InkColumns c = FindInkColumns(s, r.advance(ch));
        int left = c.Left - half, right = c.Right + half + extra;
        MonoImage image(right - left, out.range.CharHeight);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setInk(x, y, s.ink(left + x, out.range.TopRow + y));
        out.images.push_back(std::move(image));
    }
    return out;
}

// Returns every code from from to to, both ends included.
std::u16string codeRange(char16_t from, char16_t to) {
    std::u16string s;
    for (char16_t c = from; c <= to; ++c)
        s += c;
    return s;
}

} // namespace

TEST(GlyphSet, UniqueSortedWithoutBlanksAndBreaks) {
    EXPECT_EQ(BuildGlyphSet(u"  \r\n \t "), u"");
    // Duplicates are dropped and codes are ordered by value, so 'A' (0x41) comes before 'a'.
    EXPECT_EQ(BuildGlyphSet(u"aAa"), u"Aa");
    EXPECT_EQ(BuildGlyphSet(u" b a\r\n\tc a "), u"\tabc");
    // Ordering is by code value, not by alphabet: z (0x7A), ó (0xF3), ą (0x105).
    EXPECT_EQ(BuildGlyphSet(u"\u0105z\u00F3"), u"z\u00F3\u0105");
}

TEST(GlyphRasterizer, ScansOnSmallSurfaces) {
    MonoImage s(100, 6);
    // A blank surface still gives fixed column and row values, not a failure.
    EXPECT_EQ(FindInkColumns(s, 5), (InkColumns{1, 9}));
    EXPECT_EQ(FindInkRows(s, 4), (InkRows{1, 2}));
    s.setInk(12, 2, true);
    s.setInk(16, 4, true);
    s.setInk(90, 5, true); // past the right-edge scan's start (2 + 12 + 60): not found
    // With width 2 the two inks at x 12 and x 16 are found, and the right bound is one past the
    // last ink column.
    EXPECT_EQ(FindInkColumns(s, 2), (InkColumns{12, 17}));
    EXPECT_EQ(FindInkColumns(s, 20), (InkColumns{12, 91}));
    EXPECT_EQ(FindInkRows(s, 4), (InkRows{2, 5}));
    // A row count past the surface height of 6 stops the bottom at row 6.
    EXPECT_EQ(FindInkRows(s, 40), (InkRows{2, 6}));
}

// The fast rasterizer must give exactly what drawing and scanning whole surfaces gives.
TEST(GlyphRasterizer, MatchesTheLiteralScansAcrossFacesSizesAndStyles) {
    const std::u16string latin = codeRange(33, 126);
    const std::u16string accents = u"ÁÉÍÓÚáéíóúÄÖÜäöüñÑçÇĄĆĘŁŃÓŚŹŻąćęłńóśźżgjpqyfJQ\u00C5\u01FA";
    const std::u16string odd = u"\t\uE000\u4E2D| .";
    struct Case {
        const char* face;
        int px;
        std::u16string text;
    };
    // The cases mix families, sizes from 8 to 72 px, accents, control and private-use codes, a CJK
    // ideograph, and a face name that no installed font has.
    const Case cases[] = {
        {"DejaVu Sans", 8, latin},
        {"DejaVu Sans", 16, latin + accents},
        {"DejaVu Serif", 11, accents},
        {"DejaVu Sans Mono", 13, latin},
        {"Liberation Sans", 23, accents + odd},
        {"Liberation Serif", 37, u"Wfjgy|@Q"},
        {"Arial", 16, latin},
        {"No Such Face", 14, u"Abg"},
        {"DejaVu Sans", 72, u"AWgjfÅ"},
        {"DejaVu Serif", 9, latin},
        {"Liberation Sans", 12, latin},
        {"DejaVu Sans Mono", 30, accents},
        {"Liberation Serif", 48, u"fifty QJjg"},
    };
    int compared = 0;
    for (const auto& c : cases) {
        for (int style = 0; style < 4; ++style) {
            TextRenderer renderer(FontRequest{c.face, c.px, style});
            for (int mode : {kWidthFixed, kWidthTighest}) {
                SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.px) + "px style " +
                             std::to_string(style) + " mode " + std::to_string(mode));
                Literal expected = literalRender(renderer, c.text, mode);
                auto fast = RenderGlyphImages(renderer, c.text, c.face, "x", style, mode);
                ASSERT_TRUE(fast);
                ASSERT_EQ(fast->range, expected.range);
                ASSERT_EQ(fast->strip.entries.size(), expected.images.size());
                // The width-only measure must agree with the width of each reference image.
                std::vector<int> widths = measureGlyphWidths(renderer, c.text, mode);
                for (size_t i = 0; i < expected.images.size(); ++i) {
                    ASSERT_EQ(fast->strip.entries[i].image, expected.images[i]) << "glyph " << i;
                    ASSERT_EQ(widths[i], expected.images[i].width());
                    ++compared;
                }
            }
        }
    }
    // This guards against the cases comparing far fewer glyphs than expected.
    EXPECT_GT(compared, 2000);
}

TEST(GlyphRasterizer, FixedModeCentresWithTheOddPixelOnTheRight) {
    TextRenderer renderer(FontRequest{"DejaVu Sans", 20, 0});
    const std::u16string text = u"il.WmA1";
    auto fixed = RenderGlyphImages(renderer, text, "DejaVu Sans", "15", 0, kWidthFixed);
    auto tight = RenderGlyphImages(renderer, text, "DejaVu Sans", "15", 0, kWidthTighest);
    ASSERT_TRUE(fixed && tight);
    // The cell is the widest proportional image, which fixed mode must use for every glyph.
    int cell = 0;
    for (const auto& e : tight->strip.entries)
        cell = std::max(cell, e.image.width());
    for (size_t i = 0; i < fixed->strip.entries.size(); ++i) {
        const MonoImage& f = fixed->strip.entries[i].image;
        const MonoImage& t = tight->strip.entries[i].image;
        ASSERT_EQ(f.width(), cell);
        // For example, cell 15 and a tight width of 6 give 4 blank columns on the left and 5 on
        // the right.
        const int leftBlank = (cell - t.width()) / 2;
        const int rightBlank = cell - t.width() - leftBlank;
        EXPECT_TRUE(rightBlank == leftBlank || rightBlank == leftBlank + 1);
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                ASSERT_EQ(f.ink(x + leftBlank, y), t.ink(x, y));
    }
    // The header reads the size argument as points ("15pt") and gives the cell width in pixels.
    // Proportional mode writes "proportional" instead.
    EXPECT_EQ(fixed->strip.header, "DejaVu Sans 15pt       width=" + std::to_string(cell) +
                                       "px      height=" + std::to_string(fixed->range.CharHeight) +
                                       "px");
    EXPECT_EQ(tight->strip.header, "DejaVu Sans 15pt       width=proportional      height=" +
                                       std::to_string(tight->range.CharHeight) + "px");

    // A single glyph: Fixed equals Tighest.
    auto one = RenderGlyphImages(renderer, u"W", "f", "1", 0, kWidthFixed);
    auto oneTight = RenderGlyphImages(renderer, u"W", "f", "1", 0, kWidthTighest);
    EXPECT_EQ(one->strip.entries[0].image, oneTight->strip.entries[0].image);
}

TEST(GlyphRasterizer, GlyphsWithoutInkAndBlankTexts) {
    TextRenderer renderer(FontRequest{"DejaVu Sans", 16, 0});
    // A text of nothing but blanks and line breaks gives no result.
    EXPECT_FALSE(RenderGlyphImages(renderer, u" \r\n  ", "f", "12", 0, kWidthFixed));
    EXPECT_FALSE(RenderGlyphImages(renderer, u"\t\x01", "f", "12", 0, kWidthFixed));
    // DEL draws nothing, a zero-width space has no ink.
    auto r = RenderGlyphImages(renderer, u"\x7F\u200B", "f", "12", 1, kWidthTighest);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->range, (CharRowRange{1, 2, 1}));
    EXPECT_EQ(r->heightLabel, "1 px");
    ASSERT_EQ(r->strip.entries.size(), 2u);
    EXPECT_EQ(r->strip.entries[0].image, MonoImage(8, 1));
    EXPECT_EQ(r->strip.entries[0].code, u'\x7F');
    EXPECT_EQ(r->strip.entries[1].image, MonoImage(8, 1));
    EXPECT_EQ(r->strip.header, "f 12pt_bold       width=proportional      height=1px");
}

TEST(GlyphRasterizer, AccentsAndDescendersShareTheRows) {
    TextRenderer renderer(FontRequest{"DejaVu Sans", 24, 0});
    auto r = RenderGlyphImages(renderer, u"gÅ", "DejaVu Sans", "18", 0, kWidthTighest);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->strip.entries[0].code, u'g'); // code order: g (0x67) before Å (0xC5)
    const MonoImage& g = r->strip.entries[0].image;
    const MonoImage& ring = r->strip.entries[1].image;
    auto rowHasInk = [](const MonoImage& img, int y) {
        for (int x = 0; x < img.width(); ++x)
            if (img.ink(x, y))
                return true;
        return false;
    };
    // Both images are cut from the same row range, so they have equal heights even though their
    // ink is at opposite ends.
    EXPECT_EQ(g.height(), ring.height());
    EXPECT_TRUE(rowHasInk(ring, 0));           // the ring's top is the font's top
    EXPECT_TRUE(rowHasInk(g, g.height() - 1)); // the descender's bottom is its bottom
    EXPECT_FALSE(rowHasInk(g, 0));
    EXPECT_FALSE(rowHasInk(ring, ring.height() - 1));
}

TEST(TextRenderer, FacesAndSizes) {
    // Points map to pixels at 4/3, rounded to nearest: 8 pt gives 10.67, which becomes 11.
    EXPECT_EQ(render::pointsToPixels(12), 16);
    EXPECT_EQ(render::pointsToPixels(8), 11);
    EXPECT_EQ(render::pointsToPixels(54), 72);
    auto faces = TextRenderer::installedFaces();
    EXPECT_NE(std::find(faces.begin(), faces.end(), "DejaVu Sans"), faces.end());
    EXPECT_TRUE(std::is_sorted(faces.begin(), faces.end()));
    TextRenderer arial(FontRequest{"Arial", 16, 0});
    EXPECT_FALSE(arial.matchedFamily().empty()); // a metric-compatible stand-in
    // The line height is exactly the ascender minus the descender, with no extra line gap.
    EXPECT_EQ(arial.lineHeight(), arial.ascender() - arial.descender());
    // A zero pixel size is rejected with RenderError.
    EXPECT_THROW(TextRenderer(FontRequest{"DejaVu Sans", 0, 0}), render::RenderError);
}
