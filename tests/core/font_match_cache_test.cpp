/*
 * Checks that the font match cache persists matches in a file, stops answering once a stamped
 * folder or the fontconfig environment changes or the file is damaged, and that renderers built
 * from a cached match draw exactly what a fresh fontconfig lookup draws. Each step builds a new
 * FontMatchCache on the same path, so every result comes from what the file holds.
 */
#include "render/font_match_cache.h"
#include "render/text_renderer.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <thread>

using namespace glyphmill;
using namespace glyphmill::render;

TEST(FontMatchCache, RemembersUntilAStampedPathChanges) {
    test::TempDir dir;
    // The cache file sits in a subfolder that does not exist yet, so storing must create it.
    const std::string cacheFile = (dir / "cache" / "fontmatch.cache").string();
    const std::string fontDir = (dir / "fonts").string();
    const std::string fontFile = (dir / "fonts" / "a.ttf").string();
    test::writeText(fontFile, "x");
    FontMatch m{fontFile, 0, true, true, 1, 0.2, 0, 1, "Fam"};

    // The key joins face, style and pixel size with \x1f separators, the same form the renderer
    // test builds below; fontDir is the one folder whose state is stamped with the entry.
    FontMatchCache(cacheFile).store("Face\x1f"
                                    "1\x1f"
                                    "16",
                                    m, {fontDir});
    EXPECT_EQ(FontMatchCache(cacheFile).find("Face\x1f"
                                             "1\x1f"
                                             "16"),
              m);
    // A key that was never stored gives an empty result.
    EXPECT_FALSE(FontMatchCache(cacheFile).find("Other"));

    // A font added to a stamped folder voids the whole cache.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Adding b.ttf changes the stamped folder, after the pause has let time move on from the
    // stored entry.
    test::writeText((dir / "fonts" / "b.ttf").string(), "y");
    EXPECT_FALSE(FontMatchCache(cacheFile).find("Face\x1f"
                                                "1\x1f"
                                                "16"));

    // Written afresh, then a change of the fontconfig variables voids it too.
    FontMatchCache(cacheFile).store("Face\x1f"
                                    "1\x1f"
                                    "16",
                                    m, {fontDir});
    EXPECT_TRUE(FontMatchCache(cacheFile).find("Face\x1f"
                                               "1\x1f"
                                               "16"));
    ::setenv("FONTCONFIG_PATH", "/elsewhere", 1);
    // Changing FONTCONFIG_PATH alone, with no font file touched, is enough to miss.
    EXPECT_FALSE(FontMatchCache(cacheFile).find("Face\x1f"
                                                "1\x1f"
                                                "16"));
    ::unsetenv("FONTCONFIG_PATH");

    // A file that does not parse gives no match instead of an error.
    test::writeText(cacheFile, "garbage\n");
    EXPECT_FALSE(FontMatchCache(cacheFile).find("Face\x1f"
                                                "1\x1f"
                                                "16"));
}

TEST(FontMatchCache, RenderersAgreeWithAndWithoutIt) {
    test::ScopedHome home; // a fresh, empty cache under the temporary home
    forgetRememberedMatches(); // what earlier tests in this process found answers nothing
    // Styles 0 to 3 each get their own key, so each pass stores and reads its own entry.
    for (int style = 0; style < 4; ++style) {
        TextRenderer first({"DejaVu Sans", 20, style}); // asks fontconfig, fills the cache
        ASSERT_TRUE(FontMatchCache().find("DejaVu Sans\x1f" + std::to_string(style) +
                                          "\x1f"
                                          "20"));
        TextRenderer second({"DejaVu Sans", 20, style}); // from the cache
        EXPECT_EQ(first.matchedFile(), second.matchedFile());
        EXPECT_EQ(first.lineHeight(), second.lineHeight());
        // The letters include descenders (g, j), so glyph bitmaps, advances and left offsets are
        // compared for shapes that reach below the baseline.
        for (char16_t ch : std::u16string(u"Agj&")) {
            const auto& a = first.glyph(ch);
            const auto& b = second.glyph(ch);
            EXPECT_EQ(a.bits, b.bits);
            EXPECT_EQ(a.advance, b.advance);
            EXPECT_EQ(a.left, b.left);
        }
    }
}
