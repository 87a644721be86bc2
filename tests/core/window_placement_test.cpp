#include "common/vx_tools.h"
#include "common/window_placement.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace glyphmill;

TEST(WindowPlacement, RestoreRules) {
    struct Case {
        const char* what;
        StoredPlacement stored;
        Size current;
        bool onlyPosition;
        Placement expected;
    };
    const Size screen{1920, 1080};
    const Case cases[] = {
        {"first start centres the designed size",
         {},
         {600, 400},
         false,
         {false, 600, 400, 340, 660}},
        {"stored values apply as they are",
         {0, 800, 500, -30, 5000},
         {600, 400},
         false,
         {false, 800, 500, -30, 5000}},
        {"maximized ignores the rest",
         {2, 800, 500, 10, 10},
         {600, 400},
         false,
         {true, 600, 400, 0, 0}},
        {"a missing width keeps the current one",
         {0, std::nullopt, 500, std::nullopt, 7},
         {600, 400},
         false,
         {false, 600, 500, 290, 7}},
        {"only the position",
         {0, 800, 500, std::nullopt, std::nullopt},
         {600, 400},
         true,
         {false, 600, 400, 340, 660}},
        {"larger than the screen truncates toward zero",
         {},
         {1925, 1085},
         false,
         {false, 1925, 1085, -2, -2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(restoredPlacement(c.stored, c.current, screen, c.onlyPosition), c.expected)
            << c.what;
}

TEST(WindowPlacement, StoredValuesAreReadOneByOne) {
    glyphmill::test::ScopedHome home;
    const std::string key = windowPlacementKey("glyphmill", "Form1");
    EXPECT_EQ(key, "\\Software\\glyphmill\\Form1");

    writePlacement(key, WindowState::Normal, 700, 500, 20, 30);
    // The key follows the program name without regard to case.
    EXPECT_EQ(RegReadInt("Width", 0, "Software\\Glyphmill\\Form1"), 700);
    RegWriteStr("Width", "abc", key);
    StoredPlacement s = readStoredPlacement(key);
    EXPECT_EQ(s.maximized, 0);
    EXPECT_EQ(s.width, std::nullopt);
    EXPECT_EQ(s.height, 500);
    EXPECT_EQ(s.top, 20);
    EXPECT_EQ(s.left, 30);

    StoredPlacement other = readStoredPlacement(windowPlacementKey("renamed", "Form1"));
    EXPECT_FALSE(other.maximized || other.width || other.height || other.top || other.left);
}

// A new window opens beside its owner, whole on the screen; where no side holds it, on the
// side with most room, still whole on the screen.
TEST(WindowPlacement, BesideTheOwnerAndWholeOnTheScreen) {
    const ScreenRect screen1600{0, 0, 1600, 1000}, screen1024{0, 0, 1024, 768};
    struct Case {
        const char* what;
        ScreenRect owner;
        Size window;
        ScreenRect screen;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"to the right, top aligned", {100, 50, 960, 700}, {491, 440}, screen1600, {1060, 50, 491, 440}},
        {"to the left", {600, 50, 960, 700}, {491, 440}, screen1600, {109, 50, 491, 440}},
        {"below", {300, 0, 960, 700}, {640, 290}, screen1600, {300, 700, 640, 290}},
        {"above", {300, 400, 960, 600}, {640, 290}, screen1600, {300, 110, 640, 290}},
        {"top clamped so the bottom stays on", {100, 700, 960, 300}, {491, 440}, screen1600, {1060, 560, 491, 440}},
        {"no side holds it: most room (below), on the screen", {0, 0, 960, 700}, {491, 440}, screen1024, {0, 328, 491, 440}},
        {"larger than the screen: its top left", {0, 0, 500, 300}, {2000, 1200}, screen1024, {0, 0, 2000, 1200}},
        {"an offset screen", {1700, 100, 600, 400}, {300, 200}, {1600, 0, 1024, 768}, {2300, 100, 300, 200}},
    };
    for (const Case& c : cases) {
        const ScreenRect at = placeBeside(c.owner, c.window, c.screen);
        // A part to keep clear that no side's place covers changes nothing.
        EXPECT_EQ(placeBeside(c.owner, c.window, c.screen, {5000, 5000, 10, 10}), at) << c.what;
        EXPECT_EQ(at, c.expected) << c.what << ": " << at.left << "," << at.top;
        if (c.window.width <= c.screen.width && c.window.height <= c.screen.height) {
            EXPECT_GE(at.left, c.screen.left) << c.what;
            EXPECT_GE(at.top, c.screen.top) << c.what;
            EXPECT_LE(at.right(), c.screen.right()) << c.what;
            EXPECT_LE(at.bottom(), c.screen.bottom()) << c.what;
        }
    }
}

// Where the window must cover its owner, it leaves the part named uncovered when a side allows.
TEST(WindowPlacement, MustCoverTheOwnerButNotTheBoxNamed) {
    const ScreenRect screen{0, 0, 1280, 1024}, owner{160, 150, 960, 700};
    const Size window{640, 480};
    // Most room is below (174), but there the window covers a box on the owner's left: the
    // next side, right (160), against the screen's right edge.
    const ScreenRect memo{170, 260, 300, 400};
    EXPECT_EQ(placeBeside(owner, window, screen, memo), (ScreenRect{640, 150, 640, 480}));
    // A box on the owner's right stays clear below.
    const ScreenRect right{900, 260, 200, 400};
    EXPECT_EQ(placeBeside(owner, window, screen, right), (ScreenRect{160, 544, 640, 480}));
    // A box every place covers wholly: the side with most room as before.
    EXPECT_EQ(placeBeside(owner, window, screen, {400, 500, 10, 10}), placeBeside(owner, window, screen));
    // A box every place covers in part: the place that covers least (right, 24 columns).
    EXPECT_EQ(placeBeside(owner, window, screen, {170, 260, 494, 400}), (ScreenRect{640, 150, 640, 480}));
}
