#include "../mono_art.h"
#include "sfg/sfg_export.h"
#include "sfg/sfg_file.h"
#include "sfg/sfg_font.h"
#include "sfg/sfg_import.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace glyphmill;
using namespace glyphmill::sfg;

using glyphmill::test::art;
using glyphmill::test::toArt;

namespace {

std::vector<std::string> splitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    return lines;
}

SfgEditor editorWith(int first, int last, int w, int h) {
    SfgEditor e;
    e.setFont(BuildEmptyFont(first, last, w, h, false, {}));
    return e;
}

} // namespace

TEST(SfgModel, NewFontsAndTheSpaceRule) {
    SfgFont f = BuildEmptyFont(33, 128, 8, 8, false, {});
    EXPECT_EQ(f.charCount, 96);
    EXPECT_EQ(f.rangeTo(), 128);
    EXPECT_TRUE(std::all_of(f.tbmp_buf.begin(), f.tbmp_buf.end(), [](const SfgGlyph& g) {
        return g.marker == '-' && g.width() == 8 && g.height() == 8;
    }));
    EXPECT_FALSE(isProportional(f));
    EXPECT_EQ(BuildEmptyFont(32, 40, 5, 7, false, {}).tbmp_buf[0].marker, '.');
    EXPECT_THROW(BuildEmptyFont(50, 40, 8, 8, false, {}), SfgError);
    EXPECT_THROW(BuildEmptyFont(0, 256, 8, 8, false, {}), SfgError);

    SfgFont ext = BuildEmptyFont(97, 100, 8, 8, true, u"abc");
    EXPECT_TRUE(ext.tbmp_buf[0].inText && ext.tbmp_buf[2].inText);
    EXPECT_FALSE(ext.tbmp_buf[3].inText);

    SfgEditor e = editorWith(32, 66, 4, 5);
    e.ZapiszZnakDoFontu(0); // space
    e.SaveOneChar();
    EXPECT_EQ(e.font.tbmp_buf[0].marker, '.');
    e.ZapiszZnakDoFontu(33); // 'A'
    e.editGlyph.setInk(3, 4, true);
    e.SaveOneChar();
    EXPECT_EQ(e.font.tbmp_buf[33].marker, '.');
    e.editGlyph = MonoImage(4, 5);
    e.SaveOneChar();
    EXPECT_EQ(e.font.tbmp_buf[33].marker, '-');
}

TEST(SfgFile, HeaderRecordsAndRoundTrip) {
    SfgFont f = BuildEmptyFont(33, 128, 8, 8, false, {});
    auto lines = splitCrLf(fontFileText(f));
    EXPECT_EQ(lines[0],
              "-,96,33,8,8,fixed,Untitled: // [ !ext range / -normal ] [zakres] [Char range from] "
              "[fixed Char width] [fixed Char height] [fixed/proportional] [font name]");
    EXPECT_EQ(lines[1], "- ,8,33 - // [ .defined / -empty ] [width] [ASCII code]");
    EXPECT_EQ(lines[2], "00000000");
    EXPECT_EQ(lines.size(), 1u + 96 * 9);
    EXPECT_EQ(suggestedFileName(f), "Untitled_8x8_range_33-128");

    SfgFont space = BuildEmptyFont(32, 40, 3, 5, false, {});
    EXPECT_EQ(splitCrLf(fontFileText(space))[1],
              ". ,3,32 - // [ .defined / -empty ] [width] [ASCII code]");
    SfgFont tiny = BuildEmptyFont(0, 9, 5, 7, false, {}, "Tiny");
    EXPECT_EQ(suggestedFileName(tiny), "Tiny_5x7_range_0-9");

    // Round trip: range, size, kind, name, markers, widths, pixels, strings.
    SfgEditor e;
    e.setFont(BuildEmptyFont(60, 70, 6, 9, true, u"?ABC", "My Font"));
    e.font.unsortedString = u"CBA?";
    e.ZapiszZnakDoFontu(5);
    e.editGlyph = art({"#.#", ".#.", "#.#", "...", "...", "...", "...", "...", "###"});
    e.SaveOneChar();
    e.font.proportional = isProportional(e.font);
    glyphmill::test::TempDir dir;
    SaveFontFile(e.font, dir / "f.vxf");
    SfgFont back = LoadFontFile(dir / "f.vxf");
    EXPECT_EQ(back, e.font);
    EXPECT_TRUE(back.proportional);
    EXPECT_TRUE(back.tbmp_buf[5].inText);

    // The descent a BDF import brings stands after the records, where a reader that takes only
    // the records never looks: the records read the same without it, and it reads back.
    e.font.descent = 2;
    const std::string text = fontFileText(e.font);
    const std::vector<std::string> all = splitCrLf(text);
    EXPECT_EQ(all[all.size() - 1], "descent,2: // [rows of the cell below the baseline]");
    EXPECT_EQ(parseFontFile(text), e.font);
    SfgFont without = e.font;
    without.descent = 0;
    EXPECT_EQ(fontFileText(without) + all.back() + "\r\n", text); // one line more, nothing else
    EXPECT_EQ(parseFontFile(fontFileText(without)).descent, 0);
    EXPECT_EQ(parseFontFile(fontFileText(without) + "descent,99: // too deep\r\nnotes\r\n").descent, 0);
}

TEST(SfgFile, ReadingRules) {
    EXPECT_EQ(
        parseFontFile("-,1,65,3,5,fixed,A:B: // c\r\n. ,3,65\r\n111\r\n\r\n\r\n\r\n\r\n").fontName,
        "A");
    // "1" and "*" are set; short rows leave pixels clear; an empty marker is empty; a width
    // that is not a number reads as 3; LF or CR line breaks.
    SfgFont f =
        parseFontFile("-,2,65,5,5,fixed,X:\n ,5,65\n1*0x1\n1\n\n\n\n . ,zz,66\r111\r\r\r\r\r");
    EXPECT_EQ(f.tbmp_buf[0].marker, '-');
    EXPECT_EQ(toArt(f.tbmp_buf[0].pixels)[0], "##..#");
    EXPECT_EQ(toArt(f.tbmp_buf[0].pixels)[1], "#....");
    EXPECT_EQ(f.tbmp_buf[1].width(), 3);
    EXPECT_EQ(f.tbmp_buf[1].marker, '-');

    // "proportional" only when written so; the strings exactly as written after the label's
    // ": "; byte-order marks.
    SfgFont ext = parseFontFile("\xEF\xBB\xBF!,1,33,1,5,fixed,E:\r\nunsorted string:   ab  "
                                "\r\nsorted string: ab\r\n. ,4,33\r\n1\r\n\r\n\r\n\r\n\r\n");
    EXPECT_TRUE(ext.extRange);
    EXPECT_EQ(ext.unsortedString, u"  ab  ");
    EXPECT_EQ(ext.sortedString, u"ab");
    EXPECT_FALSE(ext.proportional);
    EXPECT_EQ(ext.tbmp_buf[0].width(), 4);
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("-,1,65,1,5,fixed,U:\n. ,1,65\n1\n0\n0\n0\n0\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(parseFontFile(utf16).tbmp_buf[0].marker, '.');

    // Refused: "!" with three lines, a bad header, a range past 255, a short file.
    EXPECT_THROW(parseFontFile("!,1,33,1,5,fixed,E:\r\nunsorted string: a\r\nsorted string: a\r\n"),
                 SfgError);
    EXPECT_THROW(parseFontFile("-,x1,33,1,5,fixed,E:\r\n- ,1,33\r\n"), SfgError);
    EXPECT_THROW(parseFontFile("-,10,250,1,5,fixed,E:\r\n- ,1,33\r\n"), SfgError);
    EXPECT_THROW(parseFontFile("-,2,65,1,5,fixed,E:\r\n. ,1,65\r\n1\r\n"), SfgError);
    EXPECT_THROW(parseFontFile("just one line"), SfgError);
    std::string rest = "-,1,65,1,5,fixed,E:";
    EXPECT_EQ(FetchToken(rest, ','), "-");
    EXPECT_EQ(rest, "1,65,1,5,fixed,E:");
    std::string none = "  abc ";
    EXPECT_EQ(FetchToken(none, ':'), "abc");
    EXPECT_TRUE(none.empty());
}

TEST(SfgTransform, ShiftSnapFlipRotateOnAFivePixelGlyph) {
    const MonoImage g = art({"#..#.", "...#.", "....."});
    EXPECT_EQ(toArt(ShiftGlyph(g, Side::Left)),
              (std::vector<std::string>{"..#..", "..#..", "....."}));
    EXPECT_EQ(toArt(ShiftGlyph(g, Side::Right)),
              (std::vector<std::string>{".#..#", "....#", "....."}));
    EXPECT_EQ(toArt(ShiftGlyph(g, Side::Down)),
              (std::vector<std::string>{".....", "#..#.", "...#."}));
    EXPECT_EQ(toArt(SnapGlyph(art({"...#.", "....."}), Side::Left)),
              (std::vector<std::string>{"#....", "....."}));
    EXPECT_EQ(toArt(SnapGlyph(art({"...", "..."}), Side::Down)),
              (std::vector<std::string>{"...", "..."}));
    EXPECT_EQ(toArt(SnapGlyph(g, Side::Down)),
              (std::vector<std::string>{".....", "#..#.", "...#."}));
    EXPECT_EQ(toArt(InvertGlyph(art({"#."}))), std::vector<std::string>{".#"});
    EXPECT_EQ(toArt(FlipGlyph(g, FlipKind::Horizontal))[0], ".#..#");
    EXPECT_EQ(toArt(FlipGlyph(g, FlipKind::Vertical))[2], "#..#.");
    EXPECT_EQ(FlipGlyph(FlipGlyph(g, FlipKind::Both), FlipKind::Both), g);

    MonoImage five(5, 8);
    five.setInk(4, 0, true);
    MonoImage left = Rotate90(90, five);
    EXPECT_EQ(left.width(), 8);
    EXPECT_EQ(left.height(), 5);
    EXPECT_TRUE(left.ink(0, 0));
    MonoImage right = Rotate90(270, five);
    EXPECT_TRUE(right.ink(7, 4));
    EXPECT_EQ(Rotate90(450, five), left);
    EXPECT_EQ(Rotate90(0, five), five);
    EXPECT_EQ(Rotate90(-90, five).width(), 0);
    try {
        Rotate90(45, five);
        FAIL();
    } catch (const SfgError& e) {
        EXPECT_STREQ(e.what(), "Rotate90:  Angle not positive multiple of 90 degrees");
    }
}

TEST(SfgTransform, ColumnsRowsAndCharacters) {
    // "One char" insert at left on a fixed 8-wide font: the stored glyph and the editor each
    // get a clear column 0; the unwritten edit stays in the editor only.
    SfgEditor e = editorWith(65, 67, 8, 8);
    e.font.tbmp_buf[0].pixels.setInk(0, 0, true);
    e.font.tbmp_buf[0].marker = '.';
    e.ZapiszZnakDoFontu(0);
    e.editGlyph.setInk(0, 7, true);
    e.charDirty = true;
    e.insertColumnLeft(ColumnScope::OneChar);
    EXPECT_EQ(e.font.tbmp_buf[0].width(), 9);
    EXPECT_TRUE(e.font.tbmp_buf[0].pixels.ink(1, 0));
    EXPECT_FALSE(e.font.tbmp_buf[0].pixels.ink(1, 7));
    EXPECT_TRUE(e.editGlyph.ink(1, 7));
    EXPECT_FALSE(e.editGlyph.ink(0, 7));
    EXPECT_TRUE(e.charDirty);
    EXPECT_EQ(e.font.tbmp_buf[1].width(), 8);
    EXPECT_TRUE(e.font.proportional);
    EXPECT_TRUE(e.fontDirty);

    // "All chars": every glyph grows by one column of its own width, charWidth + 1; the
    // wider glyph of the proportional font keeps all its ink.
    e.insertColumnRight(ColumnScope::AllChars);
    EXPECT_EQ(e.font.charWidth, 9);
    EXPECT_EQ(e.font.tbmp_buf[0].width(), 10);
    EXPECT_EQ(e.font.tbmp_buf[1].width(), 9);
    EXPECT_EQ(e.editGlyph.width(), 10);
    EXPECT_TRUE(e.font.tbmp_buf[0].pixels.ink(1, 0));
    EXPECT_TRUE(e.font.proportional); // not recomputed by "All chars"
    // Delete last column from the narrow character: the wide one loses only its own
    // (empty) last column, not the columns the narrow one lacks.
    e.font.tbmp_buf[0].pixels.setInk(8, 0, true);
    e.ZapiszZnakDoFontu(1);
    e.deleteLastColumn(ColumnScope::AllChars);
    EXPECT_EQ(e.font.tbmp_buf[0].width(), 9);
    EXPECT_TRUE(e.font.tbmp_buf[0].pixels.ink(8, 0));
    // A glyph 64 wide stops an insert that would push its last column out.
    SfgEditor full = editorWith(65, 66, 8, 8);
    full.editGlyph = MonoImage(64, 8);
    full.SaveOneChar();
    full.insertColumnLeft(ColumnScope::AllChars);
    EXPECT_EQ(full.font.tbmp_buf[0].width(), 64);
    EXPECT_EQ(full.font.charWidth, 8);
    full.insertColumnRight(ColumnScope::OneChar);
    EXPECT_EQ(full.font.tbmp_buf[0].width(), 64);
    EXPECT_FALSE(full.fontDirty);

    // At 64 wide, inserts in "All chars" do nothing; 40 wide grows to 41.
    SfgEditor wide = editorWith(65, 66, 64, 8);
    wide.insertColumnLeft(ColumnScope::AllChars);
    wide.insertColumnRight(ColumnScope::AllChars);
    EXPECT_EQ(wide.font.charWidth, 64);
    EXPECT_EQ(wide.font.tbmp_buf[0].width(), 64);
    EXPECT_FALSE(wide.fontDirty);
    SfgEditor forty = editorWith(65, 66, 40, 8);
    forty.insertColumnRight(ColumnScope::AllChars);
    EXPECT_EQ(forty.font.charWidth, 41);
    EXPECT_EQ(forty.font.tbmp_buf[1].width(), 41);

    // No column tool writes the pending edit, "All chars" delete last column included.
    SfgEditor d = editorWith(65, 66, 4, 5);
    d.editGlyph.setInk(0, 0, true);
    d.deleteFirstColumn(ColumnScope::AllChars);
    EXPECT_FALSE(d.font.tbmp_buf[0].pixels.ink(0, 0));
    d.editGlyph.setInk(0, 1, true);
    d.deleteLastColumn(ColumnScope::AllChars);
    EXPECT_EQ(d.font.charWidth, 2);
    EXPECT_FALSE(d.font.tbmp_buf[0].pixels.ink(0, 1));
    EXPECT_TRUE(d.editGlyph.ink(0, 1));
    EXPECT_EQ(d.font.tbmp_buf[1].width(), 2);
    d.deleteLastColumn(ColumnScope::AllChars);
    d.deleteLastColumn(ColumnScope::AllChars);
    EXPECT_EQ(d.font.charWidth, 1);
    EXPECT_EQ(d.font.tbmp_buf[1].width(), 1);

    // Rows: 5 high cannot lose a row; insert at top moves ink down.
    SfgEditor r = editorWith(65, 66, 3, 5);
    r.deleteFirstRow();
    EXPECT_EQ(r.font.charHeight, 5);
    EXPECT_EQ(r.font.tbmp_buf[0].height(), 5);
    r.editGlyph.setInk(1, 0, true);
    r.SaveOneChar();
    r.insertRowTop();
    EXPECT_EQ(r.font.charHeight, 6);
    EXPECT_TRUE(r.font.tbmp_buf[0].pixels.ink(1, 1));
    r.insertRowBottom();
    r.deleteLastRow();
    r.deleteFirstRow();
    EXPECT_TRUE(r.font.tbmp_buf[0].pixels.ink(1, 0));
    // A tall font loses exactly one row per delete and stops growing at 64.
    SfgEditor tall = editorWith(65, 66, 6, 40);
    tall.deleteLastRow();
    EXPECT_EQ(tall.font.charHeight, 39);
    EXPECT_EQ(tall.font.tbmp_buf[0].height(), 39);
    SfgEditor top = editorWith(65, 66, 6, 64);
    top.insertRowBottom();
    EXPECT_EQ(top.font.charHeight, 64);
    EXPECT_EQ(top.font.tbmp_buf[0].height(), 64);
    EXPECT_FALSE(top.fontDirty);

    // Add char up to 255; Del char with and without the question.
    SfgEditor a = editorWith(33, 254, 4, 5);
    EXPECT_TRUE(a.addChar());
    EXPECT_EQ(a.font.rangeTo(), 255);
    EXPECT_FALSE(a.addChar());
    int asked = 0;
    EXPECT_TRUE(a.delChar([&] {
        ++asked;
        return true;
    }));
    EXPECT_EQ(asked, 0); // the last character was empty
    a.ZapiszZnakDoFontu(a.font.charCount - 1);
    a.editGlyph.setInk(0, 0, true);
    a.SaveOneChar();
    EXPECT_FALSE(a.delChar([&] {
        ++asked;
        return false;
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(a.delChar([] { return true; }));
    EXPECT_LT(a.char_idx, a.font.charCount); // the editor never points past the font
    SfgEditor one = editorWith(65, 65, 4, 5);
    EXPECT_FALSE(one.delChar([] { return true; }));
}

TEST(SfgExport, GlyphLinesInEveryShape) {
    SfgFont f = BuildEmptyFont(65, 70, 8, 8, false, {});
    f.tbmp_buf[0].pixels = art({"..##....", ".#..#...", "#....#..", "#....#..", "######..",
                                "#....#..", "#....#..", "........"});
    f.tbmp_buf[0].marker = '.';
    SfgExportSettings s;
    auto single = splitCrLf(GenerateCsources(f, s, 65, 65).singleFile);
    ASSERT_EQ(single.size(), 13u);
    EXPECT_EQ(single[12], "};");
    EXPECT_EQ(single[0], "/*");
    EXPECT_EQ(single[1], " * \t Untitled8x8.c");
    EXPECT_EQ(single[2], " *");
    EXPECT_EQ(single[6], " */");
    EXPECT_EQ(single[7], "#include <avr/io.h>");
    EXPECT_EQ(single[9], "");
    EXPECT_EQ(single[10], "const uint8_t Untitled8x8[] PROGMEM = {");
    EXPECT_EQ(single[11].substr(0, 1), "\t");
    EXPECT_NE(single[11].find(",       // char A  (65)"), std::string::npos) << single[11];
    EXPECT_EQ(single[11].substr(1, 6), "0x7C, "); // column 0: rows 2..6 set, row 8k+b in bit b

    // 5 x 8: five values, then a comma and 22 spaces before the slashes.
    SfgFont five = BuildEmptyFont(65, 65, 5, 8, false, {});
    five.tbmp_buf[0].marker = '.';
    auto fiveLine = splitCrLf(GenerateCsources(five, s, 65, 65).singleFile)[11];
    EXPECT_EQ(fiveLine,
              "\t0x00, 0x00, 0x00, 0x00, 0x00," + std::string(22, ' ') + "// char A  (65)");

    // 5 x 12, T2B: partial bytes without a space; the comment after the 8th byte says "chr".
    SfgFont twelve = BuildEmptyFont(65, 65, 5, 12, false, {});
    twelve.tbmp_buf[0].pixels.setInk(0, 11, true);
    twelve.tbmp_buf[0].marker = '.';
    auto t2b = splitCrLf(GenerateCsources(twelve, s, 65, 65).singleFile);
    EXPECT_EQ(t2b[11], "\t0x00, 0x08,0x00, 0x00,0x00, 0x00,0x00, 0x00,      // chr A  (65)");
    EXPECT_EQ(t2b[12], "\t0x00, 0x00,");
    s.orientation = RFontOrientation::foB2t;
    auto b2t = splitCrLf(GenerateCsources(twelve, s, 65, 65).singleFile);
    EXPECT_EQ(b2t[11], "\t0x00, 0x10,0x00, 0x00,0x00, 0x00,0x00, 0x00,      // char A  (65)");
    // Delphi syntax only for complete T2B bytes with the export window open.
    s.orientation = RFontOrientation::foT2b;
    s.exportWindowOpen = true;
    s.delphiSyntax = true;
    EXPECT_EQ(splitCrLf(GenerateCsources(twelve, s, 65, 65).singleFile)[11].substr(0, 12),
              "\t$00, 0x08,$");
    s.orientation = RFontOrientation::foL2r;
    EXPECT_EQ(GenerateCsources(twelve, s, 65, 65).singleFile.find('$'), std::string::npos);
    // Include width: a width value first in the single file only.
    s.includeWidth = true;
    auto withWidth = GenerateCsources(twelve, s, 65, 65);
    EXPECT_EQ(splitCrLf(withWidth.singleFile)[11].substr(0, 7), "\t0x05, ");
    EXPECT_EQ(withWidth.larchleafSource.find("0x05, 0x"), std::string::npos);
    // The comments name the Windows-1250 character of each code.
    EXPECT_EQ(characterText(126), " ");
    EXPECT_EQ(characterText(165), "Ą");
    EXPECT_EQ(characterText(163), "Ł");
    EXPECT_EQ(characterText(200), "Č");
    EXPECT_EQ(characterText(129), " "); // undefined in Windows-1250
    EXPECT_EQ(characterText(127), " "); // DEL: a control character, never a raw byte in a comment
}

TEST(SfgExport, LarchleafTextsSubRangesAndEmptyFonts) {
    SfgFont f = BuildEmptyFont(32, 127, 4, 6, false, {});
    SfgExportSettings s;
    auto empty = GenerateCsources(f, s, 65, 70);
    EXPECT_EQ(empty.larchleafSource, "// font empty\r\n");
    EXPECT_TRUE(empty.larchleafHeader.empty());
    EXPECT_EQ(splitCrLf(empty.singleFile).size(), 12u + 6);

    for (int code : {65, 67}) {
        f.tbmp_buf[static_cast<size_t>(code - 32)].pixels.setInk(0, 0, true);
        f.tbmp_buf[static_cast<size_t>(code - 32)].marker = '.';
    }
    auto t = GenerateCsources(f, s, 65, 70);
    auto src = splitCrLf(t.larchleafSource);
    auto at = [&](const std::string& line) {
        return std::find(src.begin(), src.end(), line) - src.begin();
    };
    EXPECT_EQ(src[9], "");
    EXPECT_EQ(src[10], "#include \"vx_fonts.h\"");
    EXPECT_EQ(src[13], "//  Font data for Untitled4x6");
    EXPECT_EQ(src[16], "// Character bitmaps for Untitled4x6");
    EXPECT_EQ(src[17], "const uint8_t Untitled4x6Bitmaps[] PROGMEM = {");
    const auto desc = at("const FONT_CHAR_INFO Untitled4x6Descriptors[] PROGMEM = {");
    EXPECT_EQ(src[static_cast<size_t>(desc) + 1], "\t{ 4,0 },\t// char A  (65)");
    EXPECT_EQ(src[static_cast<size_t>(desc) + 2], "\t{ 0,0 },\t// ");
    EXPECT_EQ(src[static_cast<size_t>(desc) + 3], "\t{ 4,4 },\t// char C  (67)");
    EXPECT_EQ(src[static_cast<size_t>(desc) + 7], "};");
    const auto info = at("const FONT_INFO Untitled4x6 PROGMEM = {");
    EXPECT_EQ(src[static_cast<size_t>(info) + 1], "\t0,\t// Down Space in pixels");
    EXPECT_EQ(src[static_cast<size_t>(info) + 3], "\t'A',\t// Start character");
    EXPECT_EQ(src[static_cast<size_t>(info) + 8],
              "\t0,\t// (Pointer) Font filename saved on SD card or 0 (null) otherwise  )");
    EXPECT_EQ(src[static_cast<size_t>(info) + 9],
              "\t0,\t// bits and byte orientation 0-T2B, 1-L2R, 2-B2T, 3-R2L");
    auto hdr = splitCrLf(t.larchleafHeader);
    EXPECT_EQ(hdr[1], " * \t vx_fonts.h");
    // It includes what its types need, and guards the types and the font apart.
    EXPECT_EQ(hdr[7], "#include <avr/io.h>");
    EXPECT_EQ(hdr[10], "#ifndef VX_FONT_TYPES_uint8_t_uint16_t_");
    EXPECT_EQ(hdr[14], "// " + std::string(74, '='));
    EXPECT_NE(std::find(hdr.begin(), hdr.end(), "#ifndef VX_FONT_Untitled4x6_H_"), hdr.end());
    EXPECT_EQ(hdr.back(), "");
    EXPECT_EQ(hdr[hdr.size() - 2], "#endif /* VX_FONT_Untitled4x6_H_ */");

    s.avr = false;
    s.orientation = RFontOrientation::foL2r;
    auto noAvr = GenerateCsources(f, s, 65, 70);
    EXPECT_EQ(noAvr.larchleafSource.find("PROGMEM"), std::string::npos);
    EXPECT_NE(noAvr.larchleafSource.find("\t{ 4,0 },\t// A  (65)"), std::string::npos);
    EXPECT_NE(noAvr.larchleafSource.find("\t1,\t// bits and byte orientation"), std::string::npos);
}

TEST(SfgImport, AutomaticPlacementPutsInkTopLeft) {
    render::TextRenderer renderer({"DejaVu Sans", 16, 0});
    ImportOffsets off;
    MonoImage g = importchar(MonoImage(12, 16), u'A', 0, 0, renderer, true, &off);
    bool row0 = false, col0 = false;
    for (int x = 0; x < g.width(); ++x)
        row0 = row0 || g.ink(x, 0);
    for (int y = 0; y < g.height(); ++y)
        col0 = col0 || g.ink(0, y);
    EXPECT_TRUE(row0 && col0);
    EXPECT_LT(off.shiftY, 0);
    // Shifting down by one afterwards moves the ink to row 1.
    MonoImage down =
        importchar(MonoImage(12, 16), u'A', off.shiftX, off.shiftY + 1, renderer, false, nullptr);
    for (int x = 0; x < down.width(); ++x)
        EXPECT_FALSE(down.ink(x, 0));
    ImportOffsets none;
    EXPECT_EQ(importchar(MonoImage(8, 8), u'\x01', 0, 0, renderer, true, &none), MonoImage(8, 8));
    EXPECT_EQ(none.shiftY, -60);

    SfgFont f = importFont("DejaVu Sans", 8, 32, 127, 6, 11, "Imp");
    EXPECT_EQ(f.tbmp_buf[0].marker, '.');  // the space
    EXPECT_EQ(f.tbmp_buf[33].marker, '.'); // 'A' has ink
    EXPECT_EQ(f.tbmp_buf[95].marker, '-'); // DEL draws nothing
}

TEST(SfgImport, OneImportSharesItsRowsAndEachGlyphStartsAtColumnZero) {
    // ',' '-' '.' '/' '0'..'9' ':' from a face: the tallest ink on row 0, every glyph at its
    // height above the baseline, each one's leftmost ink in column 0.
    SfgEditor e;
    e.setFont(BuildEmptyFont(44, 58, 8, 16, false, u""));
    render::TextRenderer renderer({"DejaVu Sans", render::pointsToPixels(10), 0});
    const std::vector<int> empty = tryImportAll(e, renderer, 0);
    EXPECT_TRUE(empty.empty());
    auto glyph = [&](char c) { return e.font.tbmp_buf[static_cast<size_t>(c - 44)].pixels; };
    auto rows = [](const MonoImage& g) {
        int top = -1, bottom = -1, left = 99;
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                if (g.ink(x, y)) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    left = std::min(left, x);
                }
        return std::tuple{top, bottom, left};
    };
    int highest = 99;
    for (char c = ',' ; c <= ':'; ++c) {
        const auto [top, bottom, left] = rows(glyph(c));
        highest = std::min(highest, top);
        EXPECT_EQ(left, 0) << c;
    }
    EXPECT_EQ(highest, 0);
    const auto [zeroTop, zeroBottom, zeroLeft] = rows(glyph('0'));
    const auto [dotTop, dotBottom, dotLeft] = rows(glyph('.'));
    const auto [dashTop, dashBottom, dashLeft] = rows(glyph('-'));
    EXPECT_EQ(dotBottom, zeroBottom); // "." sits on the digits' baseline
    EXPECT_GT(dashTop, zeroTop + 2);  // "-" stays in the middle
    EXPECT_LT(dashBottom, zeroBottom);
    // A code the face draws nothing for is reported.
    SfgEditor ctl;
    ctl.setFont(BuildEmptyFont(126, 127, 5, 7, false, u""));
    EXPECT_EQ(tryImportAll(ctl, renderer, 0), (std::vector<int>{127})); // DEL draws nothing
}

TEST(SfgFile, RecordsWiderThanAnyGlyphAreRefusedBeforeAnythingIsAllocated) {
    SfgFont f = BuildEmptyFont(65, 66, 5, 7, false, u"");
    for (const char* width : {"1000000", "999999999", "65"}) {
        std::string text = fontFileText(f);
        const size_t at = text.find(" ,5,65");
        text.replace(at, 6, std::string(" ,") + width + ",65");
        EXPECT_THROW(parseFontFile(text), SfgError) << width;
    }
    // A rotated glyph may be as wide as the font is high, a pasted one up to 64.
    std::string text = fontFileText(f);
    text.replace(text.find(" ,5,65"), 6, " ,64,65");
    EXPECT_EQ(parseFontFile(text).tbmp_buf[0].width(), 64);
}

TEST(SfgFile, AGlyphWithoutColumnsIsAnEmptyGlyphOfTheFontsWidth) {
    // Older files may hold "- ,0,65" (a paste of nothing): read without a message, and the
    // glyphs after it stay reachable.
    SfgFont f = BuildEmptyFont(65, 67, 5, 7, false, u"");
    f.tbmp_buf[2].pixels.setInk(4, 6, true);
    f.tbmp_buf[2].marker = '.';
    std::string text = fontFileText(f);
    const size_t at = text.find("- ,5,65");
    text.replace(at, 7, ". ,0,65");
    for (int y = 0; y < 7; ++y) // its rows are empty lines
        text.replace(text.find("00000\r\n", at), 7, "\r\n");
    const SfgFont g = parseFontFile(text);
    EXPECT_EQ(g.tbmp_buf[0].width(), 5);
    EXPECT_EQ(g.tbmp_buf[0].marker, '-');
    EXPECT_TRUE(IsGlyphEmpty(g.tbmp_buf[0], 65));
    EXPECT_TRUE(g.tbmp_buf[2].pixels.ink(4, 6));

    // No writer writes width 0: such a glyph goes out as the empty glyph of the font's width.
    SfgFont zero = f;
    zero.tbmp_buf[1].pixels = MonoImage();
    zero.tbmp_buf[1].marker = '.';
    const std::string written = fontFileText(zero);
    EXPECT_EQ(written.find(",0,66"), std::string::npos);
    EXPECT_NE(written.find("- ,5,66"), std::string::npos);
    EXPECT_EQ(parseFontFile(written).tbmp_buf[1].width(), 5);

    // Paste of an empty copy buffer changes nothing.
    SfgEditor e = editorWith(65, 66, 5, 7);
    e.editGlyph.setInk(1, 1, true);
    EXPECT_FALSE(e.canPaste());
    e.paste();
    EXPECT_EQ(e.editGlyph.width(), 5);
    EXPECT_TRUE(e.editGlyph.ink(1, 1));
}

TEST(SfgExport, StartCharacterLiteralsCompileAndFlashIsCounted) {
    const std::pair<int, const char*> cases[] = {
        {39, "'\\''"}, {92, "'\\\\'"}, {33, "'!'"}, {126, "'~'"},
        {127, "127"},  {165, "165"},   {0, "0"},
    };
    for (auto [code, literal] : cases)
        EXPECT_EQ(startCharLiteral(code), literal) << code;

    SfgFont f = BuildEmptyFont(39, 42, 8, 10, false, u"");
    f.tbmp_buf[1].pixels.setInk(0, 0, true);
    f.tbmp_buf[1].marker = '.';
    SfgExportSettings s;
    const SfgExportTexts t = GenerateCsources(f, s, 39, 42);
    EXPECT_NE(t.larchleafSource.find("\t'\\'',\t// Start character"), std::string::npos);
    EXPECT_EQ(t.bitmapBytes, 8 * 2); // 8 columns of 10 rows: two bytes each
    EXPECT_EQ(t.descriptorBytes, 4 * 3);
    EXPECT_EQ(t.flashBytes(), 16 + 12 + 12);

    s.avr = false; // the host compiler needs the fixed-width types from somewhere
    const SfgExportTexts host = GenerateCsources(f, s, 39, 42);
    EXPECT_NE(host.larchleafSource.find("#include <stdint.h>"), std::string::npos);
    EXPECT_NE(host.singleFile.find("#include <stdint.h>"), std::string::npos);
    EXPECT_EQ(host.larchleafSource.find("PROGMEM"), std::string::npos);
}

// The export of a font an AVR cannot hold says why, per text; the texts are still made.
TEST(SfgExport, TextsTheTargetCannotHoldSayWhy) {
    struct Case {
        int last, width, height;
        bool avr;
        std::string single, larchleaf; // the problems, as far as given
    };
    const Case cases[] = {
        {95, 64, 64, true, "", ""}, // 63 glyphs of 512 bytes: 32,256
        {96, 64, 64, true, "The array Untitled64x64 would take 32,768 bytes",
         "The array Untitled64x64Bitmaps would take 32,768 bytes"},
        {160, 64, 64, false, "", ""}, // no PROGMEM; the last glyph at 127 * 512 = 65,024
        {161, 64, 64, false, "", "character code 161 starts at byte 65,536; the descriptors' "
                                 "offset (uint16_t) holds at most 65,535."},
    };
    for (const Case& c : cases) {
        SfgFont f = BuildEmptyFont(33, c.last, c.width, c.height, false, {});
        for (auto& g : f.tbmp_buf)
            g.marker = '.';
        SfgExportSettings s;
        s.avr = c.avr;
        const SfgExportTexts t = GenerateCsources(f, s, f.rangeFrom, f.rangeTo());
        EXPECT_NE(t.singleFile.find("};"), std::string::npos);
        for (const auto& [want, got] :
             {std::pair{c.single, t.singleProblem}, std::pair{c.larchleaf, t.larchleafProblem}}) {
            if (want.empty())
                EXPECT_EQ(got, "") << c.last;
            else
                EXPECT_NE(got.find(want), std::string::npos) << c.last << ": " << got;
        }
    }
}

// The hand-drawn fonts are numbered in Windows-1250: import draws, and the export names, the
// character of that code page.
TEST(SfgFont, CodesAreWindows1250) {
    for (const auto& [code, ch] : {std::pair{65, u'A'}, std::pair{185, u'ą'}, std::pair{163, u'Ł'},
                                   std::pair{140, u'Ś'}, std::pair{128, u'€'}}) {
        EXPECT_EQ(sfgCharacter(code), ch) << code;
        EXPECT_EQ(sfgCode(ch), code) << code;
    }
    EXPECT_EQ(sfgCharacter(129), 0); // undefined
    EXPECT_EQ(sfgCode(u'Ж'), -1);
    // Code 185 imports ą (ink down to its tail), not Latin-1's superscript one (ink at the top
    // only).
    const SfgFont f = importFont("DejaVu Sans", 10, 185, 185, 8, 14, "Imp");
    const MonoImage& a = f.tbmp_buf[0].pixels;
    bool lowerInk = false;
    for (int y = a.height() / 2; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            lowerInk = lowerInk || a.ink(x, y);
    EXPECT_TRUE(lowerInk);
}

using glyphmill::test::runCommand;

// The Larchleaf export's text drawing, run on the host in each of the four packings: a UTF-8
// string comes out as the font's glyphs (ą found at its Windows-1250 code), side by side with
// the interspace, the space as wide as the export says, a character outside the range drawn
// as the fallback.
TEST(SfgExport, TheLarchleafDrawRoutineDrawsTheGlyphs) {
    SfgFont f = BuildEmptyFont(63, 190, 5, 9, false, {});
    const std::vector<std::pair<int, std::vector<std::string>>> drawn = {
        {63, {".###.", "#...#", "....#", "...#.", "..#..", "..#..", ".....", "..#..", "....."}},
        {65, {"..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#", ".....", "....."}},
        {66, {"####.", "#...#", "####.", "#...#", "#...#", "#...#", "####.", ".....", "....."}},
        {185, {".....", ".....", ".###.", "....#", ".####", "#...#", ".####", "....#", "...##"}},
    };
    for (const auto& [code, rows] : drawn) {
        f.tbmp_buf[static_cast<size_t>(code - 63)].pixels = art(rows);
        f.tbmp_buf[static_cast<size_t>(code - 63)].marker = '.';
    }
    const std::string text = "A\xC4\x85" "B \xC5\xBC"; // "Aą B ż": ż (191) is past the range
    std::vector<std::string> expected(9);
    int x = 0;
    for (const int code : {65, 185, 66, 32, 63}) {
        if (code == 32) {
            x += 3;
        } else {
            const MonoImage& g = f.tbmp_buf[static_cast<size_t>(code - 63)].pixels;
            for (int y = 0; y < 9; ++y)
                for (int c = 0; c < g.width(); ++c)
                    expected[static_cast<size_t>(y)] += g.ink(c, y) ? '#' : '.';
            x += g.width() + 2;
        }
        for (auto& row : expected)
            row.resize(static_cast<size_t>(x), '.');
    }
    std::string want = std::to_string(x) + "\n";
    for (const auto& row : expected)
        want += row + "\n";

    glyphmill::test::TempDir dir;
    std::ofstream(dir / "draw.c") << R"(#include "vx_fonts.h"
#include <stdio.h>
#include <string.h>
static char canvas[9][200];
static void setPixel(int x, int y, void* context) {
    (void)context;
    if (x >= 0 && x < 200 && y >= 0 && y < 9)
        canvas[y][x] = '#';
}
int main(int argc, char** argv) {
    int end, y, x;
    (void)argc;
    memset(canvas, '.', sizeof canvas);
    end = Untitled5x9_drawString(argv[1], 0, 0, '?', setPixel, 0);
    printf("%d\n", end);
    for (y = 0; y < 9; ++y) {
        for (x = 0; x < end; ++x)
            putchar(canvas[y][x]);
        putchar('\n');
    }
    return 0;
}
)";
    for (const RFontOrientation o : {RFontOrientation::foT2b, RFontOrientation::foB2t,
                                     RFontOrientation::foL2r, RFontOrientation::foR2l}) {
        SfgExportSettings s;
        s.orientation = o;
        s.avr = false;
        s.lookup = true;
        s.spacePixels = 3;
        s.interspacePixels = 2;
        const SfgExportTexts t = GenerateCsources(f, s, f.rangeFrom, f.rangeTo());
        std::ofstream(dir / "font.c", std::ios::binary) << t.larchleafSource;
        std::ofstream(dir / "vx_fonts.h", std::ios::binary) << t.larchleafHeader;
        const std::string exe = (dir / "draw").string();
        ASSERT_EQ(runCommand("cc -std=c99 -Wall -Wextra -Werror -I " + dir.path().string() + " " +
                             (dir / "draw.c").string() + " " + (dir / "font.c").string() +
                             " -o " + exe + " 2>&1"),
                  "")
            << static_cast<int>(o);
        EXPECT_EQ(runCommand(exe + " '" + text + "'"), want) << static_cast<int>(o);
    }
}
