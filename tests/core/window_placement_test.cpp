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
