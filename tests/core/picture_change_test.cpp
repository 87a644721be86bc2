#include "mono/picture_change.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace glyphmill;
using glyphmill::mono::PictureChange;

namespace {

Raster twoColours(int w, int h) {
    Raster r(w, h, kWhite);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x * 7 + y * 3) % 11 == 0)
                r.setPixel(x, y, kBlack);
    return r;
}

} // namespace

// Every kind of change goes back and forth exactly, over awkward places (corners, the last
// byte of a row, rows left alone between changed ones, a change of size).
TEST(PictureChange, UndoAndRedoGiveBothPicturesBack) {
    struct Case {
        const char* name;
        Raster before;
        std::function<Raster(Raster)> edit;
    };
    std::mt19937 random(5);
    const std::vector<Case> cases = {
        {"nothing", twoColours(9, 7), [](Raster r) { return r; }},
        {"one pixel", twoColours(9, 7),
         [](Raster r) {
             r.setPixel(4, 3, makeColorRef(1, 2, 3));
             return r;
         }},
        {"corners", twoColours(9, 7),
         [](Raster r) {
             r.setPixel(0, 0, kBlack);
             r.setPixel(8, 6, makeColorRef(9, 9, 9));
             return r;
         }},
        {"rows apart", twoColours(300, 40),
         [](Raster r) {
             r.setPixel(299, 2, kBlack);
             r.setPixel(0, 37, kBlack);
             return r;
         }},
        {"invert all", twoColours(200, 150), [](Raster r) { return InvertBitmap(r); }},
        {"noise", twoColours(64, 64),
         [&](Raster r) {
             for (auto& b : r.bytes())
                 b = static_cast<std::uint8_t>(random());
             return r;
         }},
        {"new size", twoColours(30, 20), [](Raster) { return twoColours(17, 41); }},
    };
    for (const auto& c : cases) {
        const Raster after = c.edit(c.before);
        const PictureChange change = PictureChange::between(c.before, after);
        EXPECT_EQ(change.empty(), after == c.before) << c.name;
        Raster picture = after;
        change.undo(picture);
        EXPECT_EQ(picture, c.before) << c.name;
        change.redo(picture);
        EXPECT_EQ(picture, after) << c.name;
    }
}

// What a step holds is small where the change is: inverting a 1024 x 1024 two-colour picture
// costs a small fraction of the two 3 MB copies it took before, a stroke a few bytes.
TEST(PictureChange, StepsAreSmall) {
    const Raster before = twoColours(1024, 1024);
    Raster inverted = before;
    InvertBitmap(inverted);
    EXPECT_LT(PictureChange::between(before, inverted).bytes(), before.bytes().size() / 4);
    Raster stroke = before;
    for (int x = 100; x < 120; ++x)
        stroke.setPixel(x, 500, kBlack);
    EXPECT_LT(PictureChange::between(before, stroke).bytes(), 400u);
}

// Runs longer than one length byte holds come back whole.
TEST(PictureChange, LongRunsReadBack) {
    std::vector<std::uint8_t> data(70000, 7);
    data[127] = 1;
    data[128] = 1;
    data.back() = 2;
    std::vector<std::uint8_t> back;
    mono::forEachRun(mono::encodeRuns(data.data(), data.size()),
                     [&](size_t offset, std::uint8_t value, size_t length) {
                         EXPECT_EQ(offset, back.size());
                         back.insert(back.end(), length, value);
                     });
    EXPECT_EQ(back, data);
}
