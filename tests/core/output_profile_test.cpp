/*
 * Tests that output settings are saved to an INI-style profile and read back. Each field
 * round-trips through writeProfile and readProfile, and lines end in CRLF. Optional keys are
 * written only while they differ from the default. The owner template is stored under
 * [owner_settings] as numbered strings entries. Reading is lenient: a lower-case section name is
 * still found, bad or missing numbers read as 0, and missing texts fall back to the struct's
 * defaults.
 */
#include "fontconv/output_profile.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace glyphmill;
using namespace glyphmill::fontconv;
using glyphmill::test::TempDir;
using glyphmill::test::writeText;

// Every field gets a non-default value, so a field dropped by either the writer or the reader
// breaks the equality below.
TEST(OutputProfile, RoundTripsEveryField) {
    TempDir dir;
    auto file = dir / "mine.ini";
    OutputSettings s;
    s.HeightMode = 1;
    s.WidthMode = 1;
    s.InterspacePixels = 4;
    s.SpacePixels = 6;
    s.Type8Bit = "unsigned char";
    s.Type16Bit = "unsigned int";
    s.BitmapsFormat = "uint8_t Bitmaps PROGMEM";
    s.CharInfoFormat = "static const FONT_CHAR_INFO {0}_ci[]";
    s.FontInfoFormat = "const FONT_INFO {0}";
    s.OwnIncludes = {"/* {filename} */", "    indented line ", "a=b"};
    s.FlashBytes = 32768;
    s.SkipMissing = true;
    s.CodePage = "windows-1250";
    s.RangesLayout = true;
    s.LookupRoutine = true;
    s.Compressed = true;
    s.SplitArrays = true;
    s.FontFormat = "gfxfont";
    s.GfxWideRange = true;
    s.BitsPerPixel = 4;
    writeProfile(file, s);
    EXPECT_EQ(readProfile(file), s);
    // UST_gfx_codes is not a field of its own; here it shows up as unicode because GfxWideRange is
    // set.
    EXPECT_NE(test::readText(file).find("UST_format=gfxfont\r\n"), std::string::npos);
    EXPECT_NE(test::readText(file).find("UST_gfx_codes=unicode\r\n"), std::string::npos);
    // The new keys are there only while they differ from the default.
    EXPECT_NE(test::readText(file).find("UST_flash_size=32768\r\n"), std::string::npos);
    EXPECT_NE(test::readText(file).find("UST_skip_missing=1\r\n"), std::string::npos);
    EXPECT_NE(test::readText(file).find("UST_codes=windows-1250\r\n"), std::string::npos);
    EXPECT_NE(test::readText(file).find("UST_layout=ranges\r\n"), std::string::npos);
    // Every optional field goes back to its default, so each key below must vanish, and the final
    // read must still be equal; a missing key therefore reads as the default.
    s.FlashBytes = 0;
    s.SkipMissing = false;
    s.CodePage.clear();
    s.RangesLayout = false;
    s.LookupRoutine = false;
    s.Compressed = false;
    s.SplitArrays = false;
    s.FontFormat.clear();
    s.GfxWideRange = false;
    s.BitsPerPixel = 1;
    writeProfile(file, s);
    EXPECT_EQ(test::readText(file).find("UST_bpp"), std::string::npos);
    EXPECT_EQ(test::readText(file).find("UST_format"), std::string::npos);
    EXPECT_EQ(test::readText(file).find("UST_gfx_codes"), std::string::npos);
    EXPECT_EQ(test::readText(file).find("UST_flash_size"), std::string::npos);
    EXPECT_EQ(test::readText(file).find("UST_skip_missing"), std::string::npos);
    EXPECT_EQ(test::readText(file).find("UST_codes"), std::string::npos);
    EXPECT_EQ(test::readText(file).find("UST_layout"), std::string::npos);
    EXPECT_EQ(test::readText(file).find("UST_lookup"), std::string::npos);
    EXPECT_EQ(test::readText(file).find("UST_coding"), std::string::npos);
    EXPECT_EQ(test::readText(file).find("UST_split"), std::string::npos);
    EXPECT_EQ(readProfile(file), s);

    // A shorter template after a longer one leaves nothing of the longer behind.
    s.OwnIncludes = {"only"};
    // The three-line list before leaves strings1 and strings2 in the file unless the writer clears
    // the section, so this checks that the rewrite removes them.
    writeProfile(file, s);
    EXPECT_EQ(readProfile(file).OwnIncludes, std::vector<std::string>{"only"});

    s.OwnIncludes.clear();
    // An empty list is written as an explicit flag entry rather than as no entries, and it still
    // reads back as empty.
    writeProfile(file, s);
    EXPECT_NE(test::readText(file).find("[owner_settings]\r\nstringsEmptyFlag=Empty\r\n"),
              std::string::npos);
    EXPECT_TRUE(readProfile(file).OwnIncludes.empty());
}

TEST(OutputProfile, KeysAreWrittenInOrder) {
    TempDir dir;
    auto file = dir / "p.ini";
    // A default-constructed OutputSettings gives the values listed below, for example an
    // interspace of 3 and a space of 2.
    writeProfile(file, OutputSettings{});
    const std::string text = test::readText(file);
    size_t last = 0;
    for (const char* key : {"[USTAWIENIA]", "UST_height=0", "UST_width=0", "UST_interspace_px=3",
                            "UST_space_px=2", "UST_8_bit_typ=uint8_t", "UST_16_bit_typ=uint16_t",
                            "UST_bitmaps=const uint8_t {0}Bitmaps[] PROGMEM",
                            "UST_char_info=const FONT_CHAR_INFO {0}Descriptors[] PROGMEM",
                            "UST_font_info=const FONT_INFO {0} PROGMEM", "[owner_settings]",
                            "strings0=/*", "strings7=#include <avr/pgmspace.h>"}) {
        // find returns the first match, so each key is located by its first occurrence in the
        // text.
        size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        // at + 1 > last means at >= last; the first key sits at 0 while last starts at 0, so a
        // plain at > last would fail it.
        EXPECT_GT(at + 1, last) << key;
        last = at;
    }
}

TEST(OutputProfile, HandEditedAndMissingValuesReadAsDefaults) {
    TempDir dir;
    auto file = dir / "hand.ini";
    writeText(file, "[ustawienia]\nUST_width=7\nUST_space_px=x\n");
    OutputSettings s = readProfile(file);
    EXPECT_EQ(s.WidthMode, 7);
    // The non-numeric "x" reads as 0, and a missing UST_interspace_px also reads as 0 rather than
    // the struct's default of 3.
    EXPECT_EQ(s.SpacePixels, 0);
    EXPECT_EQ(s.InterspacePixels, 0);
    EXPECT_EQ(s.Type8Bit, "uint8_t");
    EXPECT_EQ(s.BitmapsFormat, OutputSettings{}.BitmapsFormat);
    EXPECT_TRUE(s.OwnIncludes.empty());

    // A directory cannot be read as a file, so every number comes back as 0 and the list comes
    // back empty.
    OutputSettings none = readProfile(dir.path()); // the folder itself: nothing readable
    EXPECT_EQ(none.InterspacePixels, 0);
    EXPECT_TRUE(none.OwnIncludes.empty());
}

TEST(OutputProfile, DialogTemplateAndProfileList) {
    auto t = dialogDefaultTemplate();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0], "/*");
    EXPECT_EQ(t[1], " *  {filename}");
    EXPECT_EQ(t[2], " *  Created on: {data}");
    EXPECT_EQ(t[5], " */");
    EXPECT_EQ(t[6], "#include <avr/io.h>");

    TempDir dir;
    writeText(dir / "b.ini", "");
    writeText(dir / "a.INI", "");
    writeText(dir / "c.txt", "");
    // Only .ini names are listed, matched without regard to case, sorted, and given without their
    // folder.
    EXPECT_EQ(listProfiles(dir.path().string()), (std::vector<std::string>{"a.INI", "b.ini"}));
}
