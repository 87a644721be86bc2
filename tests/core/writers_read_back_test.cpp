// Every file the program writes reads back to the same data, or the writer refuses it with a
// message naming the field: never a file that comes back different. Awkward contents only;
// the ordinary cases live with each format's own tests.
#include "common/ini_file.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "fontconv/output_profile.h"
#include "project/project_file.h"
#include "rgb/rgb_format.h"
#include "sfg/sfg_file.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <fstream>
#include <functional>

using namespace glyphmill;

namespace {

// Shorthand for BuildEmptyFont with its fifth and sixth arguments fixed at false and an empty
// text.
sfg::SfgFont font(int first, int last, int w, int h, const std::string& name = "Untitled") {
    return sfg::BuildEmptyFont(first, last, w, h, false, u"", name);
}

// The same data: the file written again from what was read is the same text, and every
// glyph has the same ink in the rows the file holds.
void expectReadsBack(const sfg::SfgFont& f, const char* what) {
    // Writing again from the parsed font and comparing the texts catches any field the parser
    // drops or alters, including fields without their own check below.
    const std::string text = sfg::fontFileText(f);
    const sfg::SfgFont back = sfg::parseFontFile(text);
    EXPECT_EQ(sfg::fontFileText(back), text) << what;
    ASSERT_EQ(back.charCount, f.charCount) << what;
    EXPECT_EQ(back.fontName, f.fontName) << what;
    EXPECT_EQ(back.unsortedString, f.unsortedString) << what;
    EXPECT_EQ(back.sortedString, f.sortedString) << what;
    for (int i = 0; i < f.charCount; ++i) {
        const auto& g = f.tbmp_buf[static_cast<size_t>(i)];
        const auto& b = back.tbmp_buf[static_cast<size_t>(i)];
        if (g.width() == 0) { // written as the empty glyph of the font's width
            EXPECT_EQ(b.width(), f.charWidth) << what;
            continue;
        }
        EXPECT_EQ(b.width(), g.width()) << what << " glyph " << i;
        EXPECT_EQ(b.marker, g.marker) << what << " glyph " << i;
        // ASSERT stops at the first pixel that differs, so one bad glyph does not flood the
        // output.
        for (int y = 0; y < f.charHeight; ++y)
            for (int x = 0; x < g.width(); ++x)
                ASSERT_EQ(b.pixels.ink(x, y), g.pixels.ink(x, y)) << what << " glyph " << i;
    }
}

} // namespace

TEST(WritersReadBack, VxfFonts) {
    struct Case {
        const char* what;
        std::function<sfg::SfgFont()> make;
    };
    const Case cases[] = {
        {"empty glyphs", [] { return font(0, 255, 1, 5); }},
        {"widest and tallest", [] {
             // Each glyph is 64 by 64 with ink in the last pixel (63,63) and a marker set.
             sfg::SfgFont f = font(250, 255, 64, 64);
             for (auto& g : f.tbmp_buf) {
                 g.pixels.setInk(63, 63, true);
                 g.marker = '.';
             }
             return f;
         }},
        {"proportional, 1 to 64 wide", [] {
             sfg::SfgFont f = font(65, 67, 8, 9);
             // Glyph 0 becomes 1 column wide and glyph 2 becomes 64, while glyph 1 keeps the
             // font's 8.
             f.tbmp_buf[0].pixels = MonoImage(1, 9);
             f.tbmp_buf[0].pixels.setInk(0, 8, true);
             f.tbmp_buf[0].marker = '.';
             f.tbmp_buf[2].pixels = MonoImage(64, 9);
             f.proportional = true;
             return f;
         }},
        {"a rotated glyph lower than the font", [] {
             sfg::SfgFont f = font(48, 49, 5, 8);
             // The glyph is 8 wide by 5 high in a font 8 tall, with ink in its last column and
             // row.
             f.tbmp_buf[1].pixels = MonoImage(8, 5);
             f.tbmp_buf[1].pixels.setInk(7, 4, true);
             f.tbmp_buf[1].marker = '.';
             return f;
         }},
        {"a glyph without columns", [] {
             sfg::SfgFont f = font(65, 66, 5, 7);
             // A default MonoImage has no columns, so this glyph takes the zero-width path in
             // expectReadsBack.
             f.tbmp_buf[0].pixels = MonoImage();
             return f;
         }},
        {"names with commas, UTF-8 and inner spaces", [] {
             return font(32, 40, 5, 7, "Mój font, pogrubiony  2");
         }},
        {"an empty name", [] { return font(32, 33, 5, 7, ""); }},
        {"handed-over text with spaces at the ends, colons and letters beyond the BMP", [] {
             // true plus a text here, then unsortedString is replaced by one with blanks at both
             // ends, a colon and a character beyond the BMP, all of which must come back as
             // written.
             sfg::SfgFont f = sfg::BuildEmptyFont(32, 40, 5, 7, true, u" a:b 𝄞 ", "T");
             f.unsortedString = u"  x: y ąę𝄞 ";
             return f;
         }},
    };
    for (const Case& c : cases)
        expectReadsBack(c.make(), c.what);
}

TEST(WritersReadBack, VxfNamesTheFileCannotHoldAreRefused) {
    // Each name holds a colon, a line break or a blank at one end; commas and inner blanks pass,
    // as the read-back test shows. The writer must throw an SfgError whose message names the font
    // name.
    for (const char* name : {"a:b", "two\nlines", "cr\rhere", " leading", "trailing "}) {
        try {
            sfg::fontFileText(font(32, 33, 5, 7, name));
            ADD_FAILURE() << name;
        } catch (const sfg::SfgError& e) {
            EXPECT_NE(std::string(e.what()).find("font name"), std::string::npos) << name;
        }
    }
    sfg::SfgFont f = sfg::BuildEmptyFont(32, 33, 5, 7, true, u"ab", "T");
    // A CR LF inside the handed-over text is refused as well.
    f.unsortedString = u"a\r\nb";
    EXPECT_THROW(sfg::fontFileText(f), sfg::SfgError);
    // Refused means nothing is written: an existing file stays as it was.
    test::TempDir dir;
    const auto path = dir / "keep.vxf";
    sfg::SaveFontFile(font(32, 33, 5, 7, "Kept"), path);
    EXPECT_THROW(sfg::SaveFontFile(font(32, 33, 5, 7, "x:y"), path), sfg::SfgError);
    EXPECT_EQ(sfg::LoadFontFile(path).fontName, "Kept");
}

TEST(WritersReadBack, OutputProfiles) {
    test::TempDir dir;
    fontconv::OutputSettings s;
    s.WidthMode = 1;
    s.InterspacePixels = 0;
    s.SpacePixels = 255;
    s.Type8Bit = " unsigned char"; // kept as written after the "="
    // The type and format texts hold characters an INI file gives meaning to (=, ;, brackets, a
    // leading blank) and UTF-8, so a writer that does not keep them exactly fails the comparison.
    s.Type16Bit = "uint16_t=x;";
    s.BitmapsFormat = ";const uint8_t {0}Bitmaps[] PROGMEM";
    s.CharInfoFormat = "[section] {0}";
    s.FontInfoFormat = "const FONT_INFO {0} /* ąę€ */ PROGMEM";
    // The three include lists are none, one empty line, and lines that look like INI syntax. An
    // empty list and a list holding one empty string must come back different from each other.
    for (const std::vector<std::string>& includes :
         {std::vector<std::string>{}, std::vector<std::string>{""},
          std::vector<std::string>{"#include <avr/pgmspace.h>", "", "  // {0} = ;x", "[x]"}}) {
        s.OwnIncludes = includes;
        // Every pass writes over the same p.ini, so later passes also check that the earlier
        // file's values are replaced.
        const auto path = dir / "p.ini";
        fontconv::writeProfile(path, s);
        const fontconv::OutputSettings back = fontconv::readProfile(path);
        EXPECT_EQ(back.WidthMode, s.WidthMode);
        EXPECT_EQ(back.InterspacePixels, s.InterspacePixels);
        EXPECT_EQ(back.SpacePixels, s.SpacePixels);
        EXPECT_EQ(back.Type8Bit, s.Type8Bit);
        EXPECT_EQ(back.Type16Bit, s.Type16Bit);
        EXPECT_EQ(back.BitmapsFormat, s.BitmapsFormat);
        EXPECT_EQ(back.CharInfoFormat, s.CharInfoFormat);
        EXPECT_EQ(back.FontInfoFormat, s.FontInfoFormat);
        EXPECT_EQ(back.OwnIncludes, s.OwnIncludes) << includes.size();
    }
    // A line break would split a value: refused, naming the key; the file stays as it was.
    const auto path = dir / "p.ini";
    // before holds the last profile written by the loop above.
    const auto before = readWholeFile(path);
    s.BitmapsFormat = "const uint8_t\r\n{0}Bitmaps[]";
    try {
        fontconv::writeProfile(path, s);
        ADD_FAILURE();
    } catch (const FileWriteError& e) {
        // UST_bitmaps is the key that BitmapsFormat is stored under.
        EXPECT_NE(std::string(e.what()).find("UST_bitmaps"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readWholeFile(path), before);
}

TEST(WritersReadBack, SettingsStore) {
    SettingsHive hive;
    auto& key = hive.openOrCreateKey("Software\\Glyphmill");
    // The values are empty, quoted, backslashed, with line endings, with a tab, with UTF-8 beyond
    // the BMP, with blanks at the ends, and with INI punctuation. The key name with = and ] tests
    // names too, and 0xFFFFFFFF is the largest DWORD.
    const std::string texts[] = {"",          "\"quoted\"",  "back\\slash\\", "line\r\nbreak\n",
                                 "tab\there", "ąę€ 𝄞",      " spaces ",      "=[x];#"};
    for (size_t i = 0; i < std::size(texts); ++i)
        key.values.emplace_back("v" + std::to_string(i), StoredValue::fromText(texts[i]));
    key.values.emplace_back("name with \"=\" and ]", StoredValue::fromText("x"));
    key.values.emplace_back("max", StoredValue::fromDword(0xFFFFFFFFu));
    // The hive is serialised and parsed back; a false result would mean the text did not parse.
    const auto back = parseSettings(serialiseSettings(hive));
    ASSERT_TRUE(back);
    const SettingsKey* k = back->findKey("Software\\Glyphmill");
    ASSERT_TRUE(k);
    // The whole value lists are compared, so order and names must come back as well as contents.
    EXPECT_EQ(k->values, key.values);
}

TEST(WritersReadBack, RawRgbFiles) {
    Raster p(3, 2);
    p.setPixel(0, 0, makeColorRef(255, 0, 0));
    p.setPixel(2, 1, makeColorRef(0, 0, 0));
    // Red and blue are multiples of 8 and green a multiple of 4, so 565 holds this colour without
    // loss.
    p.setPixel(1, 1, makeColorRef(8, 252, 248)); // exact in 565
    // Comments: empty, one letter, é and ÿ (which fit in one byte), and separator characters.
    for (const std::u16string comment : {u"", u"x", u"caf\u00e9 \u00ff", u"a;b=c\"d"}) {
        for (auto [format, order] :
             {std::pair{rgb::RgbFormat::Rgb888, rgb::ByteOrder::LittleEndian},
              std::pair{rgb::RgbFormat::Rgb565, rgb::ByteOrder::LittleEndian},
              std::pair{rgb::RgbFormat::Rgb565, rgb::ByteOrder::BigEndian}}) {
            const auto bytes = rgb::rawFile(p, format, order, comment);
            const rgb::LoadedPicture back = rgb::loadRgbBytes(bytes, format, order);
            EXPECT_EQ(back.comment, comment);
            Raster expected = p;
            // 565 drops low bits, so the expected raster goes through the same quantising before
            // the comparison, including the pixels left unset.
            if (format == rgb::RgbFormat::Rgb565)
                rgb::quantise565(expected);
            EXPECT_EQ(back.picture, expected);
        }
    }
    // A character the one-byte comment cannot hold, or a zero inside it, is refused and named.
    for (const std::u16string& comment : {std::u16string(u"Zdj\u0119cie"), std::u16string(u"a\0b", 3),
                                         std::u16string(u"\u20ac")}) {
        try {
            rgb::rawFile(p, rgb::RgbFormat::Rgb888, rgb::ByteOrder::LittleEndian, comment);
            ADD_FAILURE();
        } catch (const rgb::RgbFileError& e) {
            EXPECT_NE(std::string(e.what()).find("U+"), std::string::npos) << e.what();
        }
    }
    // Blanks and control characters at the ends are trimmed, as the header defines.
    const auto trimmed = rgb::rawFile(p, rgb::RgbFormat::Rgb888, rgb::ByteOrder::LittleEndian,
                                      u"  logo\t");
    // loadRgbBytes is called here without a byte order, so it uses its default.
    EXPECT_EQ(rgb::loadRgbBytes(trimmed, rgb::RgbFormat::Rgb888).comment, u"logo");
}

// Files far larger than any the program writes are refused (font) or read as empty and never
// written over (INI) before they are read whole.
TEST(WritersReadBack, HugeFilesAreTurnedAwayBeforeTheyAreRead) {
    test::TempDir dir;
    const auto font = dir / "huge.vxf";
    {
        std::ofstream out(font, std::ios::binary);
        // Five blocks of 1024 × 1024 newlines make 5 MiB, above the 4 MB limit the message names.
        const std::string lines(1024 * 1024, '\n');
        for (int i = 0; i < 5; ++i)
            out << lines;
    }
    try {
        sfg::LoadFontFile(font);
        ADD_FAILURE();
    } catch (const sfg::SfgError& e) {
        EXPECT_NE(std::string(e.what()).find("at most 4 MB"), std::string::npos) << e.what();
    }
    const auto ini = dir / "huge.ini";
    // The same 5 MiB file read as INI: the key reads as absent, and save throws instead of
    // replacing the file, whose size stays unchanged.
    std::filesystem::copy_file(font, ini);
    IniFile file(ini);
    EXPECT_FALSE(file.read("USTAWIENIA", "UST_width"));
    file.write("USTAWIENIA", "UST_width", "1");
    EXPECT_THROW(file.save(), FileWriteError);
    EXPECT_EQ(std::filesystem::file_size(ini), 5u * 1024 * 1024);
}

// A project file's asset table reads back, through the TOML parser the build uses, to the very
// values written, whatever they hold.
TEST(ProjectFile, AssetTablesReadBackOverAwkwardValues) {
    // The control-character string is given length 24, one more than its 23 visible characters, so
    // it also holds the terminating zero byte.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "quote \" and backslash \\ and \\\"",
        "lines\nand\r\ntabs\t",
        std::string("control \x01\x1f and delete \x7f", 24),
        "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 g\xc4\x99\xc5\x9bl\xc4\x85 \xe2\x82\xac \xf0\x9f\x98\x80",
        "# not a comment ] [ = '''",
    };
    glyphmill::test::TempDir dir;
    const auto file = dir / "glyphmill.toml";
    std::vector<std::string> names;
    for (size_t i = 0; i < texts.size(); ++i) {
        project::AssetEntry e;
        // Odd indices go to the font table and even ones to mono, so both tables get entries,
        // while the rle flag alternates the other way.
        e.kind = i % 2 ? "font" : "mono";
        // Each name is chosen against the names already added, so every call gives a new one.
        e.name = project::uniqueAssetName("asset", names);
        e.keys = {{"text", texts[i]},
                  {"size", static_cast<long long>(i)},
                  {"rle", i % 2 == 0},
                  {"range", std::vector<std::string>{texts[i], "32-126"}}};
        project::addAsset(file, e);
        names.push_back(e.name);
    }
    const std::string text = *readWholeFile(file);
    std::vector<std::string> found = project::assetNames(text);
    // Sorting makes the comparison independent of the order in which assetNames returns names.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, names);
    const toml::table root = toml::parse(text);
    // The file that addAsset started also holds output = "generated" beside the asset tables.
    EXPECT_EQ(root["output"].value<std::string>(), "generated");
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto asset = root[i % 2 ? "font" : "mono"][names[i]];
        EXPECT_EQ(asset["text"].value<std::string>(), texts[i]) << i;
        EXPECT_EQ(asset["size"].value<long long>(), static_cast<long long>(i));
        EXPECT_EQ(asset["rle"].value<bool>(), i % 2 == 0);
        EXPECT_EQ(asset["range"][0].value<std::string>(), texts[i]);
    }
    // A name the project has is refused and the file left as it was.
    project::AssetEntry again{"rgb", names.front(), {}};
    EXPECT_THROW(project::addAsset(file, again), project::ProjectFileError);
    EXPECT_EQ(*readWholeFile(file), text);
    // An unclosed table header makes the file unparsable, and addAsset refuses it instead of
    // appending.
    std::ofstream(dir / "broken.toml") << "[font.a\n";
    EXPECT_THROW(project::addAsset(dir / "broken.toml", again), project::ProjectFileError);

    // Blanks become underscores, and a name starting with '-' gets the prefix asset. A taken name
    // gets a numeric suffix: with a and a_2 taken, the result is a_3.
    EXPECT_EQ(project::uniqueAssetName("DejaVu Sans 12pt", {}), "DejaVu_Sans_12pt");
    EXPECT_EQ(project::uniqueAssetName("-x", {}), "asset-x");
    EXPECT_EQ(project::uniqueAssetName("a", {"a", "a_2"}), "a_3");
    // A path inside the project folder is stored relative to it; a path outside stays absolute.
    EXPECT_EQ(project::projectPath(dir / "fw/fonts/x.ttf", dir / "fw"), "fonts/x.ttf");
    EXPECT_EQ(project::projectPath("/usr/share/fonts/x.ttf", dir / "fw"), "/usr/share/fonts/x.ttf");
    // A file outside the project's folder is written as one the project allows by name.
    const project::AssetEntry outside{"font", "f", {{"font-file", project::projectPathValue("/usr/share/x.ttf", dir / "fw")},
                                                    {"profile", project::projectPathValue(dir / "fw/f.ini", dir / "fw")}}};
    // assetTable writes the [kind.name] header and one line per key. An outside path becomes an
    // inline table with allow-outside = true, while an inside path is a plain relative string.
    EXPECT_EQ(project::assetTable(outside),
              "[font.f]\nfont-file = { path = \"/usr/share/x.ttf\", allow-outside = true }\nprofile = \"f.ini\"\n");
}
