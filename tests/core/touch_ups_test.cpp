// Touch-ups carried to glyphs drawn afresh: kept where the glyph is the same ink in another
// cell, named where they cannot be laid over the new rendering.
#include "fontconv/touch_ups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace glyphmill;
using namespace glyphmill::fontconv;

namespace {

// A picture from rows of '.' (paper) and '#' (ink).
LevelImage pic(const std::vector<std::string>& rows) {
    // Width comes from the first row, and each row is indexed up to that width, so all rows must
    // be at least as long. An empty list gives a 0 by 0 picture.
    LevelImage out(static_cast<int>(rows.empty() ? 0 : rows[0].size()), static_cast<int>(rows.size()));
    // '#' gives level 1 and any other character 0.
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setLevel(x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? 1 : 0);
    return out;
}

// kBarTouched is kBar plus one pixel at (2,1); that pixel is the touch-up the cases try to carry
// over.
const LevelImage kBar = pic({"....", ".#..", ".#..", "...."});
const LevelImage kBarTouched = pic({"....", ".##.", ".#..", "...."});

} // namespace

TEST(TouchUps, CarriedWhereTheInkIsTheSameAndNamedWhereNot) {
    struct Case {
        const char* what;
        std::vector<TouchedGlyph> before;
        std::vector<FreshGlyph> fresh;
        std::vector<LevelImage> pictures;
        // pictures holds what carryTouchUps must return for each fresh glyph, in the same order as
        // fresh. lost holds the characters whose touch-ups could not be laid over the new
        // rendering.
        std::vector<char16_t> lost;
    };
    const LevelImage blank = pic({"...", "...", "..."});
    // In the grown-cell case the bar moves from rows 1 and 2 to rows 3 and 4 in the same column,
    // so the pixel at (2,1) lands at (2,3). In the blank-glyph case the space has no ink to match,
    // so it takes the one-row shift found for A and its touch at (1,1) goes to (1,2). A touched
    // glyph with no fresh counterpart is not named in lost.
    const std::vector<Case> cases{
        {"drawn the same", {{u'A', kBar, kBarTouched}}, {{u'A', kBar}}, {kBarTouched}, {}},
        {"untouched glyphs take the new rendering", {{u'A', kBar, kBar}},
         {{u'A', pic({"..", "##"})}}, {pic({"..", "##"})}, {}},
        {"the cell grew two rows above and one column right",
         {{u'A', kBar, kBarTouched}},
         {{u'A', pic({".....", ".....", ".....", ".#...", ".#...", "....."})}},
         {pic({".....", ".....", ".....", ".##..", ".#...", "....."})}, {}},
        {"another size draws another shape", {{u'A', kBar, kBarTouched}},
         {{u'A', pic({"....", ".#..", ".#..", ".#.."})}}, {pic({"....", ".#..", ".#..", ".#.."})}, {u'A'}},
        {"the touched pixel falls outside a smaller cell",
         {{u'A', kBar, pic({"....", ".#..", ".#..", "...#"})}},
         {{u'A', pic({"...", ".#.", ".#."})}}, {pic({"...", ".#.", ".#."})}, {u'A'}},
        {"a glyph left out of the set is not named", {{u'A', kBar, kBarTouched}},
         {{u'B', kBar}}, {kBar}, {}},
        {"a blank glyph moves as the inked ones do",
         {{u'A', kBar, kBarTouched}, {u' ', blank, pic({"...", ".#.", "..."})}},
         {{u'A', pic({"....", "....", ".#..", ".#..", "...."})}, {u' ', pic({"...", "...", "...", "..."})}},
         {pic({"....", "....", ".##.", ".#..", "...."}), pic({"...", "...", ".#.", "..."})}, {}},
        {"levels of another depth", {{u'A', kBar, kBarTouched}}, {{u'A', LevelImage(4, 4, 4)}},
         {LevelImage(4, 4, 4)}, {u'A'}},
    };
    for (const Case& c : cases) {
        // Old renderings, touched versions and fresh renderings are paired by character.
        const CarriedTouchUps carried = carryTouchUps(c.before, c.fresh);
        EXPECT_EQ(carried.pictures, c.pictures) << c.what;
        EXPECT_EQ(carried.lost, c.lost) << c.what;
    }
}

TEST(TouchUps, GreyLevelsAreCarriedAsTheyWere) {
    // All three pictures use the same third constructor argument. Levels 9 and 5 check that values
    // above 1 are carried as they are and not reduced to ink or paper.
    LevelImage rendered(3, 2, 4), touched(3, 2, 4), grown(3, 3, 4);
    rendered.setLevel(1, 1, 9);
    touched = rendered;
    touched.setLevel(0, 0, 5);
    // The rendered level 9 at (1,1) reappears at (1,2) in the taller cell, so the touch at (0,0)
    // is expected at (0,1).
    grown.setLevel(1, 2, 9);
    const CarriedTouchUps carried = carryTouchUps({{u'x', rendered, touched}}, {{u'x', grown}});
    ASSERT_TRUE(carried.lost.empty());
    EXPECT_EQ(carried.pictures[0].level(0, 1), 5);
    EXPECT_EQ(carried.pictures[0].level(1, 2), 9);
}
