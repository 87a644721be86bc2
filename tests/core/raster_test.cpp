/*
 * Tests how a Raster stores its pixels and the whole-picture operations on it: inverting,
 * nearest-neighbour stretching, percent zoom and fitting with the aspect kept. The two art helpers
 * turn rows of characters into a raster and back, so each expected picture is written and compared
 * as text.
 */
#include "common/raster.h"

#include <gtest/gtest.h>

using namespace glyphmill;

namespace {

// One character a pixel: '#' black, '.' white.
Raster fromArt(const std::vector<std::string>& rows) {
    // The width is the first row's length, so every row must be at least that long.
    Raster r(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            r.setPixel(x, y, rows[y][x] == '#' ? kBlack : kWhite);
    return r;
}

std::vector<std::string> toArt(const Raster& r) {
    std::vector<std::string> rows;
    for (int y = 0; y < r.height(); ++y) {
        std::string row;
        for (int x = 0; x < r.width(); ++x)
            row += r.pixel(x, y) == kBlack ? '#' : (r.pixel(x, y) == kWhite ? '.' : '?');
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(Raster, StoresBlueGreenRedBytes) {
    Raster r(2, 1);
    r.setPixel(1, 0, makeColorRef(0x11, 0x22, 0x33));
    // Three bytes a pixel, blue first: pixel 1 starts at byte 3, which holds blue 0x33, and byte 5
    // holds red 0x11.
    EXPECT_EQ(r.row(0)[3], 0x33);
    EXPECT_EQ(r.row(0)[5], 0x11);
    EXPECT_EQ(r.pixel(1, 0), 0x332211u);
    r.setPixel(-1, 0, kBlack); // outside: ignored
    EXPECT_EQ(r.pixel(0, 0), kWhite);
}

TEST(InvertBitmap, ExchangesBlackAndWhiteAndComplementsColours) {
    Raster r = fromArt({"#.#", ".#."});
    r.setPixel(0, 1, makeColorRef(10, 200, 255));
    InvertBitmap(r);
    EXPECT_EQ(toArt(r)[0], ".#.");
    EXPECT_EQ(r.pixel(1, 1), kWhite);
    // Each channel is complemented: 255-10=245, 255-200=55, 255-255=0.
    EXPECT_EQ(r.pixel(0, 1), makeColorRef(245, 55, 0));
}

TEST(StretchBitmap, NearestNeighbourRepeatsOrDropsPixels) {
    const std::vector<std::string> art = {"#.", ".#"};
    Raster same = fromArt(art);
    StretchBitmap(same, 2, 2);
    EXPECT_EQ(toArt(same), art);

    Raster big = fromArt(art);
    StretchBitmap(big, 4, 3);
    // Each column is repeated; of the three rows, rows 0 and 1 read source row 0 and row 2 reads
    // source row 1.
    EXPECT_EQ(toArt(big), (std::vector<std::string>{"##..", "##..", "..##"}));

    Raster small = fromArt({"#.#.", "....", "#.#.", "...."});
    StretchBitmap(small, 2, 2);
    // Only source pixels (0,0), (2,0), (0,2) and (2,2) are kept, and all four are black.
    EXPECT_EQ(toArt(small), (std::vector<std::string>{"##", "##"}));

    Raster empty = fromArt(art);
    StretchBitmap(empty, 0, 5);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(ZoomBitmap, StretchesToAPercentOfTheSizeRoundedDown) {
    Raster r = fromArt({"#..", ".#."});
    // 3*150/100 = 4.5 columns, rounded down to 4; 2*150/100 = 3 rows.
    ZoomBitmap(r, 150); // 4.5 x 3 -> 4 x 3
    EXPECT_EQ(toArt(r), (std::vector<std::string>{"##..", "##..", "..#."}));
    Raster line(30000, 0);
    ZoomBitmap(line, 80000); // 30000 * 80000 overflows an int: 24,000,000 columns, not garbage
    EXPECT_EQ(line.width(), 24000000);
    EXPECT_EQ(line.height(), 0);
}

TEST(Raster, FitKeepingAspectCentresOnTheBackground) {
    Raster portrait(10, 20, kBlack);
    // The scale is min(40/10, 30/20) = 1.5, giving 15 x 30, placed at column (40-15)/2 = 12.
    const Raster fitted = fitKeepingAspect(portrait, 40, 30, kWhite);
    ASSERT_EQ(fitted.width(), 40);
    ASSERT_EQ(fitted.height(), 30);
    // 15 x 30 in the middle: columns 12..26 black, the rest white.
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(fitted.pixel(x, 15), x >= 12 && x < 27 ? kBlack : kWhite) << x;
    EXPECT_EQ(fitted.pixel(20, 0), kBlack);
    // The same proportions fill it; an empty source gives the background.
    EXPECT_EQ(fitKeepingAspect(Raster(4, 3, kBlack), 8, 6, kWhite), Raster(8, 6, kBlack));
    EXPECT_EQ(fitKeepingAspect(Raster(), 3, 2, kWhite), Raster(3, 2, kWhite));
    // A wide strip still gets one row.
    const Raster strip = fitKeepingAspect(Raster(1000, 1, kBlack), 10, 10, kWhite);
    // The scaled height of 0.01 is raised to one row, centred at row (10-1)/2 = 4.
    EXPECT_EQ(strip.pixel(5, 4), kBlack);
    EXPECT_EQ(strip.pixel(5, 3), kWhite);
}
