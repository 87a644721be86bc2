/*
 * Checks the character-range helpers and the values handed over to the hand-drawn font editor. It
 * covers the nine built-in ranges and the rule addCharacters follows. It covers the
 * national-characters file, which is written on the first load and read back from UTF-16 or UTF-8
 * with a byte-order mark. It covers buildSfgHandOver: sorting by Windows-1250 code, the first and
 * last codes, and its two error messages.
 */
#include "common/text.h"
#include "fontconv/char_ranges.h"
#include "fontconv/sfg_handover.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace glyphmill;
using namespace glyphmill::fontconv;

TEST(CharRanges, BuiltInRangesAndTheAddRule) {
    const auto& r = builtInRanges();
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0].characters.size(), 94u);
    EXPECT_EQ(r[2].characters.front(), u'A');
    EXPECT_EQ(r[2].characters.back(), u'z');
    EXPECT_EQ(r[8].characters.size(), 223u);
    // Index 1 appends that range's digits, and index 9, one past the nine built-ins, adds nothing;
    // with the flag set the text comes from the supplied list instead, and index -1 throws
    // out_of_range.
    EXPECT_EQ(addCharacters(u"x", 1, false, {}), u"x0123456789");
    EXPECT_EQ(addCharacters(u"x", 9, false, {}), u"x");
    EXPECT_EQ(addCharacters(u"x", 0, true, {u"abc"}), u"abc");
    EXPECT_THROW(addCharacters(u"x", -1, true, {u"abc"}), std::out_of_range);
}

TEST(CharRanges, NationalFileIsWrittenOnceAndReadWithAnyMark) {
    glyphmill::test::TempDir dir;
    // The folder must exist before the first load, which writes the default file with CRLF line
    // ends and then reads it.
    auto file = nationalCharactersFile(dir.path().string());
    std::filesystem::create_directories(file.parent_path());
    auto lines = loadNationalCharacters(file);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[7], u"Polskie ogonki (Ą-Ź) duże");
    EXPECT_EQ(test::readText(file).substr(0, 11), "Wszystkie\r\n");

    // The length 12 is passed because the bytes hold zeros that would end a C string early; the
    // file is little-endian UTF-16 with its mark, so bytes 05 01 give U+0105.
    test::writeText(file, std::string("\xFF\xFE"
                                      "a\0b\0\r\0\n\0\x05\x01",
                                      12));
    EXPECT_EQ(loadNationalCharacters(file), (std::vector<std::u16string>{u"ab", u"\u0105"}));
    test::writeText(file, "\xEF\xBB\xBFone\ntwo");
    EXPECT_EQ(loadNationalCharacters(file), (std::vector<std::u16string>{u"one", u"two"}));
    // A path whose folder does not exist is reported as FileWriteError.
    EXPECT_THROW(loadNationalCharacters(dir / "no" / "such.txt"), FileWriteError);
}

TEST(SfgHandOver, ValuesAsTheMainWindowSendsThem) {
    // With the second argument false the values stay at their defaults, and the unparsable sizes
    // are not looked at.
    EXPECT_EQ(buildSfgHandOver(u"ab", false, "x", "y").values, SfgHandOver{});
    EXPECT_TRUE(buildSfgHandOver(u" \r\n", true, "8", "8").nothingToExport);
    auto r = buildSfgHandOver(u"b\r\na", true, "8", "12");
    // The first field keeps the text with its line breaks removed; the second is sorted by code;
    // 97 and 98 are the lowest and highest codes.
    EXPECT_EQ(r.values, (SfgHandOver{u"ba", u"ab", 8, 12, 97, 98}));
    // Polish letters go over as the hand-drawn fonts' Windows-1250 codes, sorted by them
    // (ś is 156, before the letters); a character without a code there is refused by name.
    EXPECT_EQ(buildSfgHandOver(u"ąaś", true, "8", "8").values,
              (SfgHandOver{u"ąaś", u"a\u009C\u00B9", 8, 8, 97, 185}));
    try {
        buildSfgHandOver(u"aЖ一", true, "8", "8");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The hand-drawn fonts are numbered in Windows-1250, which has no "
                               "code for 2 of the characters: U+0416 Ж, U+4E00 一. Leave them "
                               "out of the text.");
    }
    try {
        buildSfgHandOver(u"a", true, "8", "1 2");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'1 2' is not a valid integer value");
    }
}
