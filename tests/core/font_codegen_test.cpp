#include "../mono_art.h"
#include "common/code_page.h"
#include "fontconv/font_codegen.h"
#include "fontconv/glyph_runs.h"
#include "fontconv/ui_strings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace glyphmill;
using namespace glyphmill::fontconv;

using glyphmill::test::art;
using glyphmill::test::toArt;

namespace {

using Lines = std::vector<std::string>;

// A two-glyph module: the glyphs ! and # of Arial 8, with their images given here.
FontModuleInput arialEight() {
    FontModuleInput in;
    in.faceName = "Arial";
    in.sizeText = "8";
    in.style = 0;
    in.glyphSet = u"!#";
    in.CharHeight = 3;
    in.font = fontFromStrip(in.glyphSet, {art({"#", "#", "."}), art({".#.", "###", ".#."})},
                            {1, 3}, in.CharHeight);
    in.downSpaceText = "1";
    in.dateTime = "2026-12-12 10:00:00";
    in.credit = "  test credit";
    return in;
}

// The lines from the first line equal to `from` on.
Lines from(const Lines& lines, const std::string& first) {
    auto it = std::find(lines.begin(), lines.end(), first);
    return Lines(it, lines.end());
}

Lines tail(const Lines& lines, size_t n) {
    return Lines(lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end());
}

const Lines kRecordTail = {
    "    1,  // Down Space in pixels ",
    "    3,  // Character height ",
    "    '!',  //  Start character ",
    "    3,  //  number of pixels of interspace between characters ",
    "    2,  // number of pixels of space character ",
};

} // namespace

TEST(FontCodegen, ArialEightTextModeHorizontal) {
    FontModule m = GenerujKodC(arialEight());
    Lines expected = {
        "//  Font data for Arial 8pt  ",
        "",
        "// Character bitmaps for Arial 8pt  ",
        "const uint8_t Arial8ptBitmaps[] PROGMEM = ",
        "{",
        "     // @0   [!]   (1 px wide) ",
        "     0x80,  //   #    //",
        "     0x80,  //   #    //",
        "     0x00,  //   .    //",
        " ",
        "     // @3   [#]   (3 px wide) ",
        "     0x40,  //   .#.    //",
        "     0xE0,  //   ###    //",
        "     0x40,  //   .#.    //",
        "};",
        " ",
        "// Character descriptors for Arial 8pt ",
        "// { [Char width in bits], [Offset into Arial8ptCharBitmaps in bytes] } ",
        "const FONT_CHAR_INFO Arial8ptDescriptors[] PROGMEM =",
        "{",
        "    { 1,0 },\t\t// !  (33) ",
        "    { 0,0 },\t\t// \" ",
        "    { 3,3 },\t\t// #  (35) ",
        "};",
        " ",
        "// Font information for Arial 8pt ",
        "const FONT_INFO Arial8pt PROGMEM =",
        "{",
    };
    expected.insert(expected.end(), kRecordTail.begin(), kRecordTail.end());
    for (const char* line :
         {"    Arial8ptDescriptors, // Character descriptor array ",
          "    Arial8ptBitmaps, // Character bitmap array ",
          "    0, // (Pointer) Font filename saved on SD card or 0 (null) otherwise ",
          "    1,// bits and byte orientation 0-T2B, 1-L2R", "};"})
        expected.emplace_back(line);
    EXPECT_EQ(from(m.sourceLines, "//  Font data for Arial 8pt  "), expected);

    const Lines opening = {"/*",
                           "*  //Arial8pt.c",
                           "",
                           "*  Created on: //2026-12-12 10:00:00  test credit",
                           "",
                           kCreditAuthorLine,
                           kCreditWebLine,
                           "*/",
                           "#include <avr/io.h>",
                           "#include <avr/pgmspace.h>",
                           "",
                           "#include <avr/io.h>",
                           "#include <avr/pgmspace.h>",
                           "",
                           "#include \"vx_fonts.h\"",
                           "",
                           "//  Font data for Arial 8pt  "};
    EXPECT_EQ(Lines(m.sourceLines.begin(), m.sourceLines.begin() + opening.size()), opening);
    EXPECT_EQ(m.names.SourceFileLabel, "Arial8pt.c");
    EXPECT_FALSE(m.companionVisible);
    EXPECT_TRUE(m.binaryFile.empty());

    // The font's own declarations under a guard of their own.
    EXPECT_EQ(tail(m.headerLines, 10),
              (Lines{"#endif /* VX_FONT_TYPES_uint8_t_uint16_t_ */", "", " ",
                     "// Font data for Arial 8pt ", "#ifndef VX_FONT_Arial8pt_H_",
                     "#define VX_FONT_Arial8pt_H_", "extern const uint8_t Arial8ptBitmaps[];",
                     "extern const FONT_CHAR_INFO Arial8ptDescriptors[];",
                     "extern const FONT_INFO Arial8pt;", "#endif /* VX_FONT_Arial8pt_H_ */"}));
}

TEST(FontCodegen, HeaderTemplateAndTypeNames) {
    FontModuleInput in = arialEight();
    in.settings.Type8Bit = "unsigned char";
    FontModule m = GenerujKodC(in);
    const Lines& h = m.headerLines;
    EXPECT_EQ(Lines(h.begin(), h.begin() + 4),
              (Lines{"/*", "*  //  vx_fonts.h", "",
                     "*  Created on: //2026-12-12 10:00:00  test credit"}));
    // The shared types stand under a guard named after the field types.
    auto at = std::find(h.begin(), h.end(), "#ifndef VX_FONT_TYPES_unsignedchar_uint16_t_");
    ASSERT_NE(at, h.end());
    ASSERT_EQ(*(at - 1), "");
    EXPECT_EQ(*(at + 11), "\tconst unsigned char widthBits;\t\t\t\t\t// width, in bits (or "
                          "pixels), of the character");
    EXPECT_EQ(*(at + 12),
              "\tconst uint16_t offset;\t\t\t\t\t// offset of the character's bitmap, in "
              "bytes, into the the FONT_INFO's data array");
    EXPECT_EQ(*(at + 26),
              "        const char * FontFileName;    // (Pointer) Font filename saved on SD card "
              "or 0 (null) otherwise ");
    EXPECT_EQ(*(at + 28), "} FONT_INFO;");
    EXPECT_EQ(*(at + 29), "#endif /* VX_FONT_TYPES_unsignedchar_uint16_t_ */");
}

TEST(FontCodegen, ArialEightVertical) {
    FontModuleInput in = arialEight();
    in.orientation = Orientation::Vertical;
    FontModule m = GenerujKodC(in);
    Lines glyphs = from(m.sourceLines, "     // @0   [!]   (1 px wide) ");
    glyphs.resize(7);
    EXPECT_EQ(glyphs, (Lines{"     // @0   [!]   (1 px wide) ", "     0xC0,  //   ##.    //", " ",
                             "     // @1   [#]   (3 px wide) ", "     0x40,  //   .#.    //",
                             "     0xE0,  //   ###    //", "     0x40,  //   .#.    //"}));
    EXPECT_EQ(m.sourceLines[m.sourceLines.size() - 2],
              "    2,// bits and byte orientation 0-T2B, 1-L2R");
}

TEST(FontCodegen, ArialEightBinaryWithSdPointer) {
    FontModuleInput in = arialEight();
    in.binary = true;
    in.sdPointer = true;
    FontModule m = GenerujKodC(in);
    EXPECT_EQ(m.binaryFile,
              (std::vector<std::uint8_t>{0x0B, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x03,
                                         0x00, 0x80, 0x80, 0x00, 0x40, 0xE0, 0x40}));
    Lines expected = {"#include \"vx_fonts.h\"", " ", "// Font information for Arial 8pt ",
                      "const FONT_INFO Arial8pt PROGMEM =", "{"};
    expected.insert(expected.end(), kRecordTail.begin(), kRecordTail.end());
    for (const char* line :
         {"    0, // Character descriptor array ", "    0, // Character bitmap array ",
          "    &FontNames[_Arial8pt][0], // (Pointer) Font filename saved on SD card or 0 (null) "
          "otherwise ",
          "    1,// bits and byte orientation 0-T2B, 1-L2R", "};"})
        expected.emplace_back(line);
    EXPECT_EQ(from(m.sourceLines, "#include \"vx_fonts.h\""), expected);

    EXPECT_TRUE(m.companionVisible);
    EXPECT_EQ(from(m.companionLines, "#include \"vx_fonts.h\""),
              (Lines{"#include \"vx_fonts.h\"", "", "", "#include \"../VX_SSD1963.h\"", " ", " ",
                     "#if USE_PETIT_FAT == 1", "// array of short file names for Petit Fat ",
                     "const char FontNames[][13] PROGMEM = {", "    {\"Arial8.bin\"},", "};",
                     "#endif"}));
    EXPECT_EQ(m.companionLines[1], "*  vx_fonts.c");
    EXPECT_EQ(m.companionLines[2], "*  Created on: 2026-12-12 10:00:00");

    EXPECT_EQ(tail(m.headerLines, 9),
              (Lines{"#ifndef VX_FONT_Arial8pt_H_", "#define VX_FONT_Arial8pt_H_",
                     "extern const FONT_INFO Arial8pt;", "extern const char FontNames[][13];",
                     " ", "enum {", "    _Arial8pt,", "};", "#endif /* VX_FONT_Arial8pt_H_ */"}));

    // Without the pointer box, and in text mode with it, the field is 0.
    in.sdPointer = false;
    EXPECT_EQ(GenerujKodC(in).sourceLines[GenerujKodC(in).sourceLines.size() - 3],
              "    0, // (Pointer) Font filename saved on SD card or 0 (null) otherwise ");
    in.binary = false;
    in.sdPointer = true;
    FontModule text = GenerujKodC(in);
    EXPECT_EQ(text.sourceLines[text.sourceLines.size() - 3],
              "    0, // (Pointer) Font filename saved on SD card or 0 (null) otherwise ");
}

TEST(FontCodegen, DerivedNames) {
    FontNames n = deriveFontNames("Times New-Roman", "12", 1);
    EXPECT_EQ(n.FontBaseName, "TimesNew_Roman12");
    EXPECT_EQ(n.FontId, "TimesNew_Roman12pt_bold");
    EXPECT_EQ(n.RecordName, "TimesNew_Roman12pt");
    EXPECT_EQ(n.BinFileName, "Times12b.bin");
    EXPECT_EQ(n.SourceFileLabel, "TimesNew_Roman12pt_bold.c");
    EXPECT_EQ(n.FontTitle, "Times New-Roman 12pt_bold");

    FontNames c = deriveFontNames("  DejaVu Sans ", " 9 ", 3);
    EXPECT_EQ(c.FontId, "DejaVuSans9pt_bolditalic"); // a C identifier whatever the boxes hold
    EXPECT_EQ(c.BinFileName, "DejaV9c.bin");
    // Petit FatFs takes ASCII 8.3 names: other characters go, then face letters until the
    // base has at most 8 characters; the long name is kept to say so.
    const FontNames lodz = deriveFontNames("Łódź Serif", "10", 2);
    EXPECT_EQ(lodz.BinFileName, "d10i.bin");
    EXPECT_EQ(lodz.LongBinFileName, "Łódź 10i.bin");
    EXPECT_EQ(deriveFontNames("Times", "120", 3).BinFileName, "Time120c.bin");
    EXPECT_EQ(deriveFontNames("Times", "12", 3).LongBinFileName, "");
    EXPECT_EQ(deriveFontNames("Łódź", "123456789", 0).BinFileName, "12345678.bin");
}

TEST(FontCodegen, IdentifiersAreAlwaysValidC) {
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"3270", "12"}, "font_327012pt"},
        {{" Arial-Black ", " 12"}, "Arial_Black12pt"},
        {{"Łódź Serif", "10"}, "__d_Serif10pt"},
        {{"Noto Sans (Display)", "12.5"}, "NotoSans_Display_12_5pt"},
    };
    for (const auto& [in, id] : cases)
        EXPECT_EQ(deriveFontNames(in.first, in.second, 0).FontId, id) << in.first;
    EXPECT_THROW(deriveFontNames("", "12", 0), GenerationError);
    EXPECT_THROW(deriveFontNames("Arial", " ", 0), GenerationError);
}

TEST(FontCodegen, StartCharacterCompilesWhateverItIs) {
    const std::pair<unsigned, const char*> cases[] = {
        {u'A', "'A'"},   {u'\'', "'\\''"}, {u'\\', "'\\\\'"}, {u'"', "'\"'"}, {u'\t', "9"},
        {0x00A0, "160"}, {0xA5, "165"},    {0xFF, "255"},     {u'~', "'~'"},
    };
    for (auto [code, text] : cases)
        EXPECT_EQ(startCharacterValue(code), text) << code;
    EXPECT_THROW(startCharacterValue(0x100), GenerationError); // the field is a byte
}

// The program's own Windows-1250 table is the C library's.
TEST(FontCodegen, CodePagesComeFromTheCLibrary) {
    const auto page = findCodePage(" Windows-1250 ");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->name, "windows-1250");
    for (unsigned b = 0x20; b < 0x100; ++b) {
        if (page->chars[b] != 0 && b != 0x7F) {
            EXPECT_EQ(windows1250Byte(page->chars[b]), std::optional<std::uint8_t>(b)) << b;
        }
    }
    EXPECT_EQ(page->byteOf(u'€'), std::optional<std::uint8_t>(0x80));
    EXPECT_EQ(page->byteOf(u'Ж'), std::nullopt);
    for (const std::string& name : codePageNames())
        EXPECT_TRUE(findCodePage(name)) << name;
    EXPECT_FALSE(findCodePage("utf-8"));
}

// One code space per module: the start value, the table's indices and its comments all
// follow it; a set the code space cannot describe is refused by name.
TEST(FontCodegen, StartValueTableAndCommentsShareOneCodeSpace) {
    auto module = [](std::u16string set, const std::string& codes) {
        FontModuleInput in = arialEight();
        in.settings.CodePage = codes;
        std::vector<MonoImage> images(set.size(), art({"#", "#", "."}));
        in.font = fontFromStrip(set, images, std::vector<int>(set.size(), 1), 3);
        return GenerujKodC(in);
    };
    struct Case {
        std::u16string set;
        std::string codes;
        std::string start;      // the start line
        std::string descriptor; // a line of the table
    };
    const Case cases[] = {
        {u"ąę", "windows-1250", "    185,  //  Start character ą ",
         "    { 1,3 },\t\t// ę  (234) "},
        {u"ąę", "iso-8859-2", "    177,  //  Start character ą ", "    { 1,3 },\t\t// ę  (234) "},
        {u"ćę", "windows-1250", "    230,  //  Start character ć ", "    { 0,0 },\t\t// ç "},
        {u"ÄÖ", "", "    196,  //  Start character Ä ", "    { 1,3 },\t\t//    (214) "},
        {u"AЖ", "windows-1251", "    'A',  //  Start character ", "    { 1,3 },\t\t// Ж  (198) "},
    };
    for (const Case& c : cases) {
        const FontModule m = module(c.set, c.codes);
        for (const std::string& line : {c.start, c.descriptor})
            EXPECT_NE(std::find(m.sourceLines.begin(), m.sourceLines.end(), line),
                      m.sourceLines.end())
                << c.codes << ": " << line;
        const bool declared =
            std::find(m.headerLines.begin(), m.headerLines.end(),
                      "#define Arial8pt_CODE_PAGE \"" + c.codes + "\"") != m.headerLines.end();
        EXPECT_EQ(declared, !c.codes.empty()) << c.codes;
    }
    for (const auto& [set, codes, refusal] :
         {std::tuple{std::u16string(u"ąę"), std::string(""), "The set starts with U+0105 ą, above 255"},
          std::tuple{std::u16string(u"AЖ"), std::string("windows-1250"),
                     "U+0416 Ж has no byte in windows-1250"},
          std::tuple{std::u16string(u"A"), std::string("utf-8"), "Unknown code page \"utf-8\""}}) {
        try {
            module(set, codes);
            ADD_FAILURE() << codes;
        } catch (const GenerationError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(refusal));
        }
    }
}

TEST(FontCodegen, FormatsAndStripping) {
    EXPECT_EQ(FormatVarName("const uint8_t {0}Bitmaps[] PROGMEM", "A8pt"),
              "const uint8_t A8ptBitmaps[] PROGMEM");
    EXPECT_EQ(FormatVarName("uint8_t Bitmaps PROGMEM", "A8pt"), "A8ptuint8_t Bitmaps PROGMEM");
    EXPECT_EQ(stripProgmem("const uint8_t {0}Bitmaps[] PROGMEM"), "const uint8_t {0}Bitmaps[]");
    EXPECT_EQ(stripProgmem("PROGMEM const x"), "PROGMEM const x");
    EXPECT_EQ(stripProgmem("const x"), "const x");

    FontModuleInput in = arialEight();
    in.settings.BitmapsFormat = "uint8_t Bitmaps PROGMEM";
    in.settings.FontInfoFormat = "PROGMEM const FONT_INFO {0}";
    FontModule m = GenerujKodC(in);
    EXPECT_NE(
        std::find(m.sourceLines.begin(), m.sourceLines.end(), "Arial8ptuint8_t Bitmaps PROGMEM = "),
        m.sourceLines.end());
    EXPECT_EQ(m.headerLines[m.headerLines.size() - 2], "extern PROGMEM const FONT_INFO Arial8pt;");
    // The record names the arrays by FontId whatever the formats say.
    EXPECT_NE(std::find(m.sourceLines.begin(), m.sourceLines.end(),
                        "    Arial8ptBitmaps, // Character bitmap array "),
              m.sourceLines.end());
}

TEST(FontCodegen, TemplateWithoutPlaceholdersGetsThemInFront) {
    FontModuleInput in = arialEight();
    in.settings.OwnIncludes = {"// mine"};
    FontModule m = GenerujKodC(in);
    EXPECT_EQ(m.sourceLines[0], "//2026-12-12 10:00:00  test credit");
    EXPECT_EQ(m.sourceLines[1], "//Arial8pt.c");
    EXPECT_EQ(m.sourceLines[2], "// mine");
    EXPECT_EQ(m.headerLines[1], "//  vx_fonts.h");

    in.settings.OwnIncludes = {};
    m = GenerujKodC(in);
    EXPECT_EQ(m.sourceLines[2], "");
    EXPECT_EQ(m.sourceLines[3], "#include <avr/io.h>");
}

TEST(FontCodegen, DescriptorComments) {
    FontModuleInput in = arialEight();
    in.glyphSet = u"[\\";
    in.font = fontFromStrip(in.glyphSet, {art({"#"}), art({"#"})}, {1, 1}, 1);
    FontModule m = GenerujKodC(in);
    EXPECT_NE(std::find(m.sourceLines.begin(), m.sourceLines.end(), "    { 1,1 },\t\t// //  (92) "),
              m.sourceLines.end());

    in.glyphSet = u"\u00A4\u00A5\u0104";
    in.font = fontFromStrip(in.glyphSet, {art({"#"}), art({"#"}), art({"#"})}, {1, 1, 1}, 1);
    m = GenerujKodC(in);
    EXPECT_NE(std::find(m.sourceLines.begin(), m.sourceLines.end(), "    { 1,0 },\t\t//    (164) "),
              m.sourceLines.end());
    EXPECT_NE(std::find(m.sourceLines.begin(), m.sourceLines.end(), "    { 1,1 },\t\t// ¥  (165) "),
              m.sourceLines.end());
    EXPECT_NE(std::find(m.sourceLines.begin(), m.sourceLines.end(), "    { 1,2 },\t\t//    (260) "),
              m.sourceLines.end());
    EXPECT_NE(
        std::find(m.sourceLines.begin(), m.sourceLines.end(), "     // @2   [Ą]   (1 px wide) "),
        m.sourceLines.end());
    // One line per code from the first to the last.
    auto first =
        std::find(m.sourceLines.begin(), m.sourceLines.end(), "    { 1,0 },\t\t//    (164) ");
    auto last =
        std::find(m.sourceLines.begin(), m.sourceLines.end(), "    { 1,2 },\t\t//    (260) ");
    EXPECT_EQ(last - first, 260 - 164);
}

TEST(FontCodegen, PackingAroundByteBoundaries) {
    struct Case {
        int width;
        std::string firstRowLine;
    };
    const Case cases[] = {
        {1, "     0x80,  //   #    //"},
        {7, "     0xAA,  //   #.#.#.#    //"},
        {8, "     0xAA,  //   #.#.#.#.    //"},
        {9, "     0xAA, 0x80,  //   #.#.#.#.#    //"},
        {16, "     0xAA, 0xAA,  //   #.#.#.#.#.#.#.#.    //"},
        {17, "     0xAA, 0xAA, 0x80,  //   #.#.#.#.#.#.#.#.#    //"},
        {200, ""},
    };
    for (const auto& c : cases) {
        std::string row;
        for (int x = 0; x < c.width; ++x)
            row += x % 2 == 0 ? '#' : '.';
        FontModuleInput in = arialEight();
        in.glyphSet = u"A";
        in.CharHeight = 1;
        in.font = fontFromStrip(in.glyphSet, {art({row})}, {c.width}, 1);
        FontModule m = GenerujKodC(in);
        Lines glyph =
            from(m.sourceLines, "     // @0   [A]   (" + std::to_string(c.width) + " px wide) ");
        ASSERT_GE(glyph.size(), 2u) << c.width;
        if (!c.firstRowLine.empty()) {
            EXPECT_EQ(glyph[1], c.firstRowLine);
        }
        in.binary = true;
        EXPECT_EQ(GenerujKodC(in).binaryFile.size(), 5u + static_cast<size_t>((c.width + 7) / 8))
            << c.width;
    }
}

TEST(FontCodegen, FailuresAreClear) {
    // A strip with fewer images than the set has characters.
    EXPECT_THROW(fontFromStrip(u"!#", {art({"#"})}, {1, 3}, 1), GenerationError);

    FontModuleInput in = arialEight();
    in.binary = true;
    in.font.glyphs[1].advance = 300;
    EXPECT_THROW(GenerujKodC(in), GenerationError);
    in.font.glyphs[1].advance = 3;
    in.font.glyphs[1].code = 0xFFFF;
    EXPECT_THROW(GenerujKodC(in), GenerationError); // 65503 descriptor entries

    in = arialEight();
    in.font.glyphs.clear();
    EXPECT_TRUE(GenerujKodC(in).sourceLines.empty());
}

// Each field and array just inside and just past what it can hold: past it, the module is
// refused with a message that names the limit, and not a line is written.
TEST(FontCodegen, LimitsOfTheFieldsAndOfAvrObjects) {
    // One glyph of `bytes` bytes (a single row) followed by a second glyph at that offset.
    auto twoGlyphs = [](FontModuleInput& in, int bytes) {
        in.CharHeight = 1;
        in.font = fontFromStrip(in.glyphSet, {MonoImage(bytes * 8, 1), MonoImage(8, 1)}, {1, 1}, 1);
    };
    struct Case {
        const char* what;
        std::function<void(FontModuleInput&)> change;
        std::string refusal; // empty: generated
    };
    const Case cases[] = {
        {"width 255", [](FontModuleInput& in) { in.font.glyphs[1].advance = 255; }, ""},
        {"width 256", [](FontModuleInput& in) { in.font.glyphs[1].advance = 256; },
         "Character code 35 is 256 pixels wide; the width field (uint8_t) holds at most 255."},
        {"width 256 in a 16-bit field",
         [](FontModuleInput& in) {
             in.settings.Type8Bit = "uint16_t";
             in.font.glyphs[1].advance = 256;
         },
         ""},
        {"height 255",
         [](FontModuleInput& in) {
             in.CharHeight = 255;
             in.font = fontFromStrip(in.glyphSet, {MonoImage(1, 255), MonoImage(1, 255)},
                                     {1, 1}, 255);
         },
         ""},
        {"height 256",
         [](FontModuleInput& in) {
             in.CharHeight = 256;
             in.font = fontFromStrip(in.glyphSet, {MonoImage(1, 256), MonoImage(1, 256)},
                                     {1, 1}, 256);
         },
         "The characters are 256 pixels high; the font record's height is a byte"},
        {"bitmaps 32,767 bytes", [&](FontModuleInput& in) { twoGlyphs(in, 32766); }, ""},
        {"bitmaps 32,768 bytes", [&](FontModuleInput& in) { twoGlyphs(in, 32767); },
         "The array Arial8ptBitmaps would take 32,768 bytes; avr-gcc compiles one object of at "
         "most 32,767 bytes. Choose fewer characters"},
        {"bitmaps not in PROGMEM",
         [&](FontModuleInput& in) {
             in.settings.BitmapsFormat = "const uint8_t {0}Glyphs[]";
             twoGlyphs(in, 40000);
         },
         ""},
        {"offset 65,535",
         [&](FontModuleInput& in) {
             in.settings.BitmapsFormat = "const uint8_t {0}Bitmaps[]";
             twoGlyphs(in, 65535);
         },
         ""},
        {"offset 65,536",
         [&](FontModuleInput& in) {
             in.settings.BitmapsFormat = "const uint8_t {0}Bitmaps[]";
             twoGlyphs(in, 65536);
         },
         "The bitmap of character code 35 starts at byte 65,536; the offset field (uint16_t) "
         "holds at most 65,535. Set the 16-bit type to uint32_t"},
        {"offset 65,536 in a 32-bit field",
         [&](FontModuleInput& in) {
             in.settings.BitmapsFormat = "const uint8_t {0}Bitmaps[]";
             in.settings.Type16Bit = "uint32_t";
             twoGlyphs(in, 65536);
         },
         ""},
        {"offset in a type of the user's",
         [&](FontModuleInput& in) {
             in.settings.BitmapsFormat = "const uint8_t {0}Bitmaps[]";
             in.settings.Type16Bit = "my_offset_t";
             twoGlyphs(in, 65536);
         },
         ""},
        {"descriptors 32,766 bytes",
         [](FontModuleInput& in) { in.font.glyphs[1].code = 33 + 10921; }, ""},
        {"descriptors 32,769 bytes",
         [](FontModuleInput& in) { in.font.glyphs[1].code = 33 + 10922; },
         "The array Arial8ptDescriptors would take 32,769 bytes"},
        {"binary: width 256",
         [](FontModuleInput& in) {
             in.binary = true;
             in.font.glyphs[1].advance = 256;
         },
         "Character code 35 is 256 pixels wide; the binary font file holds at most 255."},
        {"binary: offset 65,536",
         [&](FontModuleInput& in) {
             in.binary = true;
             twoGlyphs(in, 65536);
         },
         "The bitmap of character code 35 starts at byte 65,536; the binary font file "
         "addresses at most 65,535."},
        {"binary: bitmaps past 32,767 bytes (an SD card file)",
         [&](FontModuleInput& in) {
             in.binary = true;
             twoGlyphs(in, 40000);
         },
         ""},
    };
    for (const Case& c : cases) {
        FontModuleInput in = arialEight();
        c.change(in);
        in.glyphSet.clear();
        LineCollector source;
        const GlyphFeed feed = [&in](size_t i) -> const fontmodel::Glyph& {
            return in.font.glyphs[i];
        };
        for (const fontmodel::Glyph& g : in.font.glyphs)
            in.glyphSet.push_back(static_cast<char16_t>(g.code));
        if (c.refusal.empty()) {
            EXPECT_NO_THROW(generateFontModule(in, glyphBoxes(in.font), feed, source)) << c.what;
            continue;
        }
        try {
            generateFontModule(in, glyphBoxes(in.font), feed, source);
            ADD_FAILURE() << c.what << ": generated";
        } catch (const GenerationError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.refusal)) << c.what;
        }
        EXPECT_TRUE(source.lines.empty()) << c.what;
    }
}

// The flash a text module takes (bitmaps, a descriptor per code, the record) and the warning
// past the flash size set; none when it is not set, and none in binary mode.
TEST(FontCodegen, FlashCountAndWarning) {
    FontModuleInput in = arialEight(); // 3 + 3 bitmap bytes, codes 33..35, 12-byte record
    EXPECT_EQ(GenerujKodC(in).flashBytes, 6u + 3 * 3 + 12);
    EXPECT_EQ(GenerujKodC(in).flashWarning, "");
    in.settings.FlashBytes = 27;
    EXPECT_EQ(GenerujKodC(in).flashWarning, "");
    in.settings.FlashBytes = 26;
    EXPECT_EQ(GenerujKodC(in).flashWarning,
              "The module takes 27 bytes of flash, more than the 26 bytes set as the flash size.");
    in.settings.Type16Bit = "uint32_t"; // 5-byte descriptors
    EXPECT_EQ(GenerujKodC(in).flashBytes, 6u + 3 * 5 + 12);
    in.binary = true;
    EXPECT_EQ(GenerujKodC(in).flashWarning, "");
}

// The ranges layout: a gap of one code is cheaper as an empty descriptor (3 bytes) than as a
// new range (6), a gap of two is not; the record is FONT_INFO_RANGES, the flash counts the
// ranges and the 15-byte record.
TEST(FontCodegen, RangesLayoutChoosesTheCheapestRuns) {
    struct Case {
        std::u16string set;
        std::vector<std::string> ranges;
        size_t descriptors;
    };
    const Case cases[] = {
        {u"ACE", {"    { 65,5,0 },\t\t// A .. E "}, 5},
        {u"AD", {"    { 65,1,0 },\t\t// A .. A ", "    { 68,1,1 },\t\t// D .. D "}, 2},
        {u"ąę", {"    { 261,1,0 },\t\t// ą .. ą ", "    { 281,1,1 },\t\t// ę .. ę "}, 2},
    };
    for (const Case& c : cases) {
        FontModuleInput in = arialEight();
        in.settings.RangesLayout = true;
        std::vector<MonoImage> images(c.set.size(), art({"#", "#", "."}));
        in.font = fontFromStrip(c.set, images, std::vector<int>(c.set.size(), 1), 3);
        const FontModule m = GenerujKodC(in);
        const Lines ranges = from(m.sourceLines, "const FONT_RANGE Arial8ptRanges[] PROGMEM =");
        ASSERT_GT(ranges.size(), c.ranges.size() + 2);
        EXPECT_EQ(Lines(ranges.begin() + 2, ranges.begin() + 2 + static_cast<long>(c.ranges.size())),
                  c.ranges);
        EXPECT_NE(std::find(m.sourceLines.begin(), m.sourceLines.end(),
                            "const FONT_INFO_RANGES Arial8pt PROGMEM ="),
                  m.sourceLines.end());
        EXPECT_EQ(m.flashBytes, c.set.size() * 3 + c.descriptors * 3 + c.ranges.size() * 6 + 15);
        EXPECT_NE(std::find(m.headerLines.begin(), m.headerLines.end(),
                            "extern const FONT_INFO_RANGES Arial8pt;"),
                  m.headerLines.end());
    }
}

// The flash report: the module's table beside the other layouts' and code spaces' (ASCII and
// the 18 Polish letters: 348 descriptors from ! to ż in Unicode, 211 from ! to ó in
// Windows-1250, the code page the report picks as the first that holds them all).
TEST(FontCodegen, FlashReportComparesTheChoices) {
    std::u16string set;
    for (char16_t c = 0x21; c <= 0x7E; ++c)
        set += c;
    set += u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż";
    std::sort(set.begin(), set.end());
    FontModuleInput in = arialEight();
    in.font = fontFromStrip(set, std::vector<MonoImage>(set.size(), MonoImage(1, 1)),
                            std::vector<int>(set.size(), 1), 1);
    in.CharHeight = 1;
    const FontModule m = GenerujKodC(in);
    EXPECT_EQ(m.flash.tableBytes, 1044u);
    EXPECT_EQ(m.flash.emptyDescriptors, 236u);
    EXPECT_EQ(m.flash.bitmapBytes, 112u);
    ASSERT_EQ(m.alternatives.size(), 3u);
    EXPECT_EQ(m.alternatives[0].choice, "ranges, Unicode");
    EXPECT_LT(m.alternatives[0].tableBytes, 400u);
    EXPECT_EQ(m.alternatives[1].choice, "contiguous, windows-1250");
    EXPECT_EQ(m.alternatives[1].tableBytes, 633u);
    EXPECT_EQ(m.alternatives[2].choice, "ranges, windows-1250");
    EXPECT_EQ(m.flashReport().front(),
              "flash on AVR (contiguous, Unicode): 1,168 bytes: 112 glyphs, bitmaps 112 B, table "
              "1,044 B (348 descriptors, 236 empty), record 12 B");
    // A set the contiguous Unicode table cannot start: said so, not counted.
    in.settings.RangesLayout = true;
    in.font = fontFromStrip(u"ąę", {MonoImage(1, 1), MonoImage(1, 1)}, {1, 1}, 1);
    const FontModule r = GenerujKodC(in);
    EXPECT_EQ(r.alternatives[0].choice, "contiguous, Unicode");
    EXPECT_NE(r.alternatives[0].refusal, "");
    EXPECT_EQ(r.flashReport()[1], "  contiguous, Unicode: cannot describe this set");
}

// A string's bytes in a C literal: octal escapes (three digits, so a digit after one stays a
// digit), the quote, backslash and question mark escaped.
TEST(FontCodegen, StringLiteralsKeepEveryByte) {
    EXPECT_EQ(cStringBody("\xB9" "1\"\\?\n~ "), "\\2711\\\"\\\\\\?\\012~ ");
    EXPECT_EQ(cStringBody(std::string("a\0b", 3)), "a\\000b");
}

// The cropped layout: a glyph keeps only its rows with ink, its descriptor says where they
// start and how many there are; a blank glyph keeps none; the record and descriptor types
// are the cropped ones; the binary file, which keeps every row, refuses it.
TEST(FontCodegen, CroppedGlyphsKeepTheirInkRowsOnly) {
    FontModuleInput in = arialEight();
    in.settings.HeightMode = 1;
    in.CharHeight = 4;
    in.font = fontFromStrip(u"!#", {art({"....", ".#..", "##..", "...."}), art({"...", "...", "...", "..."})},
                            {4, 3}, 4);
    for (const Orientation o : {Orientation::Horizontal, Orientation::Vertical}) {
        in.orientation = o;
        const FontModule m = GenerujKodC(in);
        const Lines& src = m.sourceLines;
        const auto has = [&](const std::string& line) {
            return std::find(src.begin(), src.end(), line) != src.end();
        };
        const bool rows = o == Orientation::Horizontal;
        // Rows: 2 bytes; columns: 4 columns of 1 byte.
        EXPECT_TRUE(has("    { 4,0,1,2 },\t\t// !  (33) ")) << rows;
        EXPECT_TRUE(has(rows ? "    { 3,2,0,0 },\t\t// #  (35) " : "    { 3,4,0,0 },\t\t// #  (35) "));
        EXPECT_TRUE(has(rows ? "     0x40,  //   .#..    //" : "     0x40,  //   .#    //"));
        EXPECT_TRUE(has("const FONT_CHAR_INFO_CROPPED Arial8ptDescriptors[] PROGMEM ="));
        EXPECT_TRUE(has("const FONT_INFO_CROPPED Arial8pt PROGMEM ="));
        EXPECT_EQ(m.flash.tableBytes, 3u * 5);
        EXPECT_EQ(m.flash.bitmapBytes, rows ? 2u : 4u);
    }
    in.binary = true;
    EXPECT_THROW(GenerujKodC(in), GenerationError);
}

// Split arrays: parts of at most 32,767 bytes, each glyph in one, its descriptor naming the
// part and counting the offset from the part's start; a glyph larger than a part and the
// binary file are refused.
TEST(FontCodegen, SplitArraysKeepEachPartWithinAnAvrObject) {
    FontModuleInput in = arialEight();
    in.settings.SplitArrays = true;
    in.CharHeight = 1;
    in.font = fontFromStrip(u"!#$", {MonoImage(20000 * 8, 1), MonoImage(20000 * 8, 1), MonoImage(8, 1)},
                            {1, 1, 1}, 1);
    const FontModule m = GenerujKodC(in);
    const Lines& src = m.sourceLines;
    const auto has = [&](const std::string& line) {
        return std::find(src.begin(), src.end(), line) != src.end();
    };
    EXPECT_TRUE(has("const uint8_t Arial8ptBitmaps0[] VX_FONT_LOW = "));
    EXPECT_TRUE(has("const uint8_t Arial8ptBitmaps1[] PROGMEM = "));
    EXPECT_TRUE(has("    { 1,0,0 },\t\t// !  (33) "));
    EXPECT_TRUE(has("    { 1,0,1 },\t\t// #  (35) "));
    EXPECT_TRUE(has("    { 1,20000,1 },\t\t// $  (36) "));
    EXPECT_TRUE(has("const FONT_CHAR_INFO_SPLIT Arial8ptDescriptors[] VX_FONT_LOW ="));
    EXPECT_TRUE(has("const FONT_INFO_SPLIT Arial8pt VX_FONT_LOW ="));
    EXPECT_NE(joinLines(m.headerLines).find("int Arial8pt_drawString("), std::string::npos);

    in.font.glyphs[0].pixels = MonoImage(32768 * 8, 1);
    EXPECT_THROW(GenerujKodC(in), GenerationError);
    in.font.glyphs[0].pixels = MonoImage(8, 1);
    in.binary = true;
    EXPECT_THROW(GenerujKodC(in), GenerationError);
}

TEST(FontCodegen, JoiningAndSplitting) {
    EXPECT_EQ(splitListLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(splitEditorLines("a\r\nb\r\n"), (Lines{"a", "b", ""}));
    EXPECT_EQ(splitListLines("a\n\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(joinLines({"a", "", "b"}), "a\r\n\r\nb");
}

// The streamed text is the lines joined as the editors save them, however the lines fall
// against the writer's blocks; and a module that can be refused is refused before any text
// goes out, so a half-written module never reaches a file or a pipe.
TEST(FontCodegen, StreamedSourceEqualsTheJoinedLines) {
    FontModuleInput in = arialEight();
    in.glyphSet.clear();
    in.font.glyphs.clear();
    // Megabytes of text: fields and an array no AVR could hold, so the profile is one for a
    // 32-bit target (wide types, no PROGMEM).
    in.settings.Type8Bit = "uint16_t";
    in.settings.Type16Bit = "uint32_t";
    in.settings.BitmapsFormat = "const uint8_t {0}Bitmaps[]";
    for (char16_t c = 0x21; c <= 0x7E; ++c) {
        in.glyphSet += c;
        in.font.glyphs.push_back({c, 2000, art({std::string(2000, '#'), std::string(2000, '.')})});
    }
    const Lines lines = GenerujKodC(in).sourceLines;
    std::string streamed;
    int blocks = 0;
    BlockLineWriter writer([&](std::string_view text) {
        streamed += text;
        ++blocks;
    });
    const GlyphFeed feed = [&in](size_t i) -> const fontmodel::Glyph& { return in.font.glyphs[i]; };
    EXPECT_TRUE(generateFontModule(in, glyphBoxes(in.font), feed, writer).sourceLines.empty());
    writer.finish();
    EXPECT_TRUE(streamed == joinLines(lines)); // megabytes: not printed when they differ
    EXPECT_GT(blocks, 1);

    in = arialEight();
    in.binary = true;
    in.glyphSet = u"!\uFFFF";
    LineCollector none;
    EXPECT_THROW(generateFontModule(in, glyphBoxes(in.font), feed, none), GenerationError);
    in.glyphSet = u"\u0100";
    EXPECT_THROW(generateFontModule(in, glyphBoxes(in.font), feed, none),
                 GenerationError); // no Windows-1250 byte
    EXPECT_TRUE(none.lines.empty());
}

// The run-length coding reads back to the same pixels over awkward glyphs (blank, solid, runs
// longer than their fields, a lone pixel at either end), and the widths chosen give the fewest
// bytes of all 64.
TEST(GlyphRuns, CodedGlyphsReadBack) {
    std::vector<MonoImage> glyphs;
    glyphs.push_back(MonoImage(7, 5));                                     // blank
    glyphs.push_back(art({"#######", "#######", "#######"}));             // solid
    glyphs.push_back(art({"#......", ".......", "......#"}));             // lone pixels
    glyphs.push_back(art({"##.##.##.##", "...........", "###########"}));
    MonoImage wide(300, 2); // runs longer than any field
    for (int x = 0; x < 300; ++x)
        wide.setInk(x, 1, true);
    glyphs.push_back(wide);
    MonoImage noisy(13, 11);
    unsigned seed = 12345;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x) {
            seed = seed * 1103515245u + 12345u;
            noisy.setInk(x, y, (seed >> 16) & 1);
        }
    glyphs.push_back(noisy);

    std::vector<std::vector<std::uint32_t>> runs;
    for (const MonoImage& g : glyphs)
        runs.push_back(glyphRuns(g, 0, g.height()));
    const RunCoding best = chooseRunCoding(runs);
    auto total = [&](RunCoding c) {
        std::uint64_t bytes = 0;
        for (const auto& r : runs)
            bytes += codedBytes(r, c);
        return bytes;
    };
    for (int zero = 1; zero <= 8; ++zero)
        for (int one = 1; one <= 8; ++one) {
            const RunCoding c{zero, one};
            EXPECT_LE(total(best), total(c));
            for (size_t i = 0; i < glyphs.size(); ++i) {
                const std::vector<std::uint8_t> bytes = encodeRuns(runs[i], c);
                EXPECT_EQ(bytes.size(), codedBytes(runs[i], c));
                EXPECT_EQ(decodeRuns(bytes.data(), bytes.size(), glyphs[i].width(),
                                     glyphs[i].height(), c),
                          glyphs[i])
                    << "glyph " << i << " in " << zero << "/" << one;
            }
        }
    // Cut short, the decoder stops at the end of the bytes.
    const std::vector<std::uint8_t> bytes = encodeRuns(runs[5], best);
    EXPECT_NO_FATAL_FAILURE(decodeRuns(bytes.data(), bytes.size() / 2, 13, 11, best));
}

// The coded layout states its field widths and brings its decoder; it is refused where it
// cannot be read (columns, the binary file).
TEST(GlyphRuns, TheCodedLayoutComesWithItsDecoder) {
    FontModuleInput in = arialEight();
    in.settings.Compressed = true;
    const FontModule m = GenerujKodC(in);
    const std::string source = joinLines(m.sourceLines);
    const std::string header = joinLines(m.headerLines);
    EXPECT_NE(source.find("    3,// bits and byte orientation 0-T2B, 1-L2R; 3: runs, decoded by "
                          "Arial8pt_drawString"),
              std::string::npos);
    EXPECT_NE(source.find("static void Arial8pt_drawRuns("), std::string::npos);
    EXPECT_NE(header.find("#define Arial8pt_RUN_BITS_BLANK "), std::string::npos);
    EXPECT_NE(header.find("int Arial8pt_drawString("), std::string::npos);
    // Every line break is the texts' CR LF, none inside a line.
    for (size_t at = source.find('\n'); at != std::string::npos; at = source.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && source[at - 1] == '\r') << at;
    in.orientation = Orientation::Vertical;
    EXPECT_THROW(GenerujKodC(in), GenerationError);
    in.orientation = Orientation::Horizontal;
    in.binary = true;
    EXPECT_THROW(GenerujKodC(in), GenerationError);
}

// Bytes written by hand from the formats' descriptions, so writer and decoder cannot share a
// mistake: a ranges binary font file (0xFFFF, version 1, the range count, each range's first
// code, count and first descriptor, then 3-byte descriptors and the bitmaps, all 16-bit
// fields little-endian), and a glyph's run-length code (blank and ink counts, most
// significant bit first, padded to a byte).
TEST(FontCodegen, HandWrittenBytesOfTheNewLayouts) {
    FontModuleInput in = arialEight();
    in.binary = true;
    in.settings.RangesLayout = true;
    in.CharHeight = 1;
    in.font = fontFromStrip(u"AD", {art({"#"}), art({"#"})}, {1, 1}, 1);
    const std::vector<std::uint8_t> expected = {
        0xFF, 0xFF, 0x01, 0x02, 0x00,             // marker, version, two ranges
        0x41, 0x00, 0x01, 0x00, 0x00, 0x00,       // A: one code, descriptor 0
        0x44, 0x00, 0x01, 0x00, 0x01, 0x00,       // D: one code, descriptor 1
        0x01, 0x00, 0x00, 0x01, 0x01, 0x00,       // widths 1, offsets 0 and 1
        0x80, 0x80};                              // one row of one inked pixel each
    EXPECT_EQ(GenerujKodC(in).binaryFile, expected);

    // "#.##": blank 0, ink 1, blank 1, ink 2 -> pairs (0,1) (1,2) in 1 + 2 bits: 0 01 1 10.
    EXPECT_EQ(encodeRuns(glyphRuns(art({"#.##"}), 0, 1), RunCoding{1, 2}),
              std::vector<std::uint8_t>{0x38});
}
