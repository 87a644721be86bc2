/*
 * Generates C source for a hand-drawn font in two layouts. One is a single file with one byte
 * array covering every code of the range. The other is a source and header pair with a bitmap
 * array, a descriptor array giving width and offset per code, and a FONT_INFO record.
 * GenerateCsources clamps the requested codes to the font's glyphs and fills an ExportContext that
 * every text builder shares. It writes the single file, then writes the pair only when a glyph in
 * the range is defined. charToCText packs one glyph's pixels into bytes for the chosen orientation
 * for both layouts, and bitmapsText also records byte counts and size problems in SfgExportTexts.
 */
#include "sfg/sfg_export.h"

#include "common/c_emitter.h"

#include "common/c_limits.h"

#include "common/text.h"
#include "fontconv/font_codegen.h"
#include "fontconv/font_lookup.h"

#include <algorithm>
#include <cstdio>

namespace glyphmill::sfg {
namespace {

constexpr const char* kCrLf = "\r\n";

std::string codeText(int code) {
    // Two spaces, then the code in parentheses: 65 gives "  (65)".
    return "  (" + std::to_string(code) + ")";
}

// The two digits of "0xAB,".
std::string hex2(unsigned v) {
    return std::string(cHexByte(static_cast<std::uint8_t>(v)).substr(2, 2));
}

bool isVertical(RFontOrientation o) {
    // T2b and B2t pack a glyph by columns; L2r and R2l pack it by rows.
    return o == RFontOrientation::foT2b || o == RFontOrientation::foB2t;
}

struct CharText {
    std::string text;
    // Counts pixel bytes only. The width byte written when includeWidth is set is not counted
    // here; singleFileText adds it.
    int bytes = 0;
};

// One character's bytes with their comment (CharToCText).
CharText charToCText(const fontmodel::Glyph& g, int code, bool larchleaf, int fontCharWidth,
                     const SfgExportSettings& s) {
    const RFontOrientation o = s.orientation;
    CharText r;
    std::string& t = r.text;
    t = "\t";
    // The width byte appears only in the single file and only with includeWidth.
    if (!larchleaf && s.includeWidth)
        t += "0x" + hex2(static_cast<unsigned>(g.width())) + ", ";
    bool commented = false;
    // Vertical: columns (charWidth of them in the single file), rows in groups of 8.
    // Horizontal: rows, columns in groups of 8.
    const int units = isVertical(o) ? (larchleaf ? g.width() : fontCharWidth) : g.height();
    // Each unit takes ceil(length / 8) bytes: a 12-pixel column gives 2 bytes, the second holding
    // 4 pixels.
    const int length = isVertical(o) ? g.height() : g.width();
    // T2b and L2r put a group's first pixel in bit 0; B2t and R2l put it in bit 7.
    const bool lowBitFirst = o == RFontOrientation::foT2b || o == RFontOrientation::foL2r;
    for (int u = 0; u < units; ++u) {
        for (int k = 0; k * 8 < length; ++k) {
            unsigned byte = 0;
            const int inByte = std::min(8, length - k * 8);
            for (int b = 0; b < inByte; ++b) {
                const int along = k * 8 + b;
                const bool set = isVertical(o) ? (u < g.width() && g.pixels.ink(u, along))
                                               : g.pixels.ink(along, u);
                if (set)
                    byte |= 1u << (lowBitFirst ? b : 7 - b);
            }
            // A partial byte is followed by a comma with no space. The Delphi "$" form is used
            // only for full bytes in T2b, with the export window open and Delphi syntax on.
            const bool partial = inByte < 8;
            if (partial)
                t += "0x" + hex2(byte) + ",";
            else if (o == RFontOrientation::foT2b && s.exportWindowOpen && s.delphiSyntax)
                t += "$" + hex2(byte) + ", ";
            else
                t += "0x" + hex2(byte) + ", ";
            ++r.bytes;
            // After every eighth byte the line breaks. The first break carries the character
            // comment after five spaces, using " // chr " when that eighth byte was partial in
            // T2b.
            if (r.bytes % 8 == 0) {
                if (!commented) {
                    const char* marker =
                        o == RFontOrientation::foT2b && partial ? " // chr " : " // char ";
                    t += std::string(5, ' ') + marker + characterText(code) + codeText(code) +
                         kCrLf + "\t";
                    commented = true;
                } else {
                    t += std::string(kCrLf) + "\t";
                }
            }
        }
    }
    // Reached only with fewer than 8 bytes. The padding is 5 x (9 - bytes) spaces, e.g. 20 for 5
    // bytes, so shorter characters get more space before their comment.
    if (!commented)
        t += std::string(static_cast<size_t>(5 * (9 - r.bytes)), ' ') + " // char " +
             characterText(code) + codeText(code);
    // Trims trailing spaces, tabs and line ends, so a character that ended on a break loses its
    // "\r\n\t". Callers add their own line end.
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= 32)
        t.pop_back();
    return r;
}

std::string commentBlock(const std::string& fileName, const SfgExportSettings& s) {
    // Credit lines are copied as given, each followed by CR LF, between the opening and closing
    // lines.
    std::string out = std::string("/*") + kCrLf + " * \t " + fileName + kCrLf + " *" + kCrLf;
    for (const auto& line : s.creditLines)
        out += line + kCrLf;
    out += std::string(" */") + kCrLf;
    return out;
}

} // namespace

std::string startCharLiteral(int code) {
    // A quote or a backslash is escaped inside the literal: 39 gives '\''.
    if (code == '\'')
        return "'\\''";
    if (code == '\\')
        return "'\\\\'";
    if (code >= 32 && code <= 126)
        return std::string("'") + static_cast<char>(code) + "'";
    // Any code outside 32..126 is written as a plain decimal number.
    return std::to_string(code); // a control character or a byte of the 8-bit code page
}

std::string startCharComment(int code) {
    // Printable ASCII needs no more. Other codes show their number, and also their character
    // unless characterText gives a space.
    if (code >= 32 && code <= 126)
        return "// Start character";
    const std::string shown = characterText(code);
    return "// Start character (code " + std::to_string(code) + (shown == " " ? "" : ", " + shown) +
           ")";
}

std::string bitOrientText(RFontOrientation o) {
    switch (o) {
    // The numbers match the FONT_INFO comment: T2B 0, L2R 1, B2T 2, R2L 3.
    case RFontOrientation::foT2b:
        return "0";
    case RFontOrientation::foB2t:
        return "2";
    case RFontOrientation::foL2r:
        return "1";
    case RFontOrientation::foR2l:
        return "3";
    }
    // A value outside the four enumerators falls back to 0.
    return "0";
}

std::string exportName(const SfgFont& f) {
    // The font's name as a C identifier: "My Digits" gives MyDigits5x7.
    return cIdentifier(f.fontName, "font_") + std::to_string(f.charWidth) + "x" +
           std::to_string(f.charHeight);
}

std::string exportName(const fontmodel::Font& f) {
    // The model's version takes its cell width and height from cellWidth and height.
    return cIdentifier(f.name, "font_") + std::to_string(f.cellWidth) + "x" +
           std::to_string(f.height);
}

std::string characterText(int code) {
    // The font's codes are Windows-1250: 185 is ą, 163 Ł. A code the code page leaves
    // undefined, a control character (DEL at 127 too) and the tilde show as a space.
    const char16_t c = code > 126 ? sfgCharacter(code) : static_cast<char16_t>(code);
    // Code 65 passes and gives "A". Code 126 fails the code > 125 test and gives " ", as do the C1
    // characters 0x80..0x9F.
    if (c == 0 || c < 0x20 || (c >= 0x7F && c <= 0x9F) || (code <= 126 && (code < 32 || code > 125)))
        return " ";
    // One UTF-16 unit converted to UTF-8, one to three bytes.
    return utf16ToUtf8(std::u16string_view(&c, 1));
}

SfgExportTexts GenerateCsources(const SfgFont& f, const SfgExportSettings& s, int first, int last) {
    // Converts to the font model, so both overloads share one path.
    return GenerateCsources(toFont(f), s, first, last);
}

namespace {

// What every text of an export shares: the font, the settings, the name and the codes.
struct ExportContext {
    // Held by reference: a context must not outlive the font and settings passed to
    // GenerateCsources.
    const fontmodel::Font& f;
    const SfgExportSettings& s;
    std::string name;
    int first, last;
    std::string includes; // without the AVR headers, uint8_t and uint16_t still need their own
    std::string progmem;

    // Every code from the first glyph's to the last one's has its glyph, defined or not.
    const fontmodel::Glyph& glyphOf(int code) const {
        // The index is the code minus the first glyph's code: first glyph 32 and code 65 give
        // index 33. The code must lie within the glyphs' span.
        return f.glyphs[static_cast<size_t>(code) - f.glyphs.front().code];
    }
};

// The single file: every code of the range, defined or not.
void singleFileText(const ExportContext& x, SfgExportTexts& out) {
    std::string single = commentBlock(x.name + ".c", x.s) + x.includes + kCrLf;
    single += "const uint8_t " + x.name + "[]" + x.progmem + " = {" + kCrLf;
    // Pixel bytes plus one width byte per character with includeWidth, used only for the AVR size
    // check. 64 bits keep a large font from overflowing the sum.
    std::uint64_t singleBytes = 0;
    for (int code = x.first; code <= x.last; ++code) {
        const CharText c = charToCText(x.glyphOf(code), code, false, x.f.cellWidth, x.s);
        single += c.text + kCrLf;
        singleBytes += static_cast<std::uint64_t>(c.bytes) + (x.s.includeWidth ? 1 : 0);
    }
    single += std::string("};") + kCrLf;
    // Without avr, singleProblem keeps its default.
    if (x.s.avr)
        out.singleProblem = avrObjectProblem(x.name, singleBytes);
    out.singleFile = std::move(single);
}

// The glyphs' bitmaps into `src`, and their descriptors' lines.
std::vector<std::string> bitmapsText(const ExportContext& x, std::string& src, SfgExportTexts& out) {
    std::vector<std::string> descList;
    // The running byte position in the Bitmaps array. Undefined glyphs add no bytes and get a {
    // 0,0 } descriptor.
    int offset = 0;
    std::string offsetProblem;
    for (int code = x.first; code <= x.last; ++code) {
        const fontmodel::Glyph& g = x.glyphOf(code);
        if (!g.defined) {
            descList.push_back("\t{ 0,0 },\t// ");
            continue;
        }
        const CharText c = charToCText(g, code, true, x.f.cellWidth, x.s);
        // Checked before this glyph's bytes are added, so it names the first glyph that starts
        // past 65,535; one starting at exactly 65,535 passes. Only the first is reported.
        if (offset > 0xFFFF && offsetProblem.empty())
            offsetProblem = "The bitmap of character code " + std::to_string(code) + " starts at byte " +
                            groupedNumber(offset) + "; the descriptors' offset (uint16_t) holds at most 65,535.";
        out.bitmapBytes += c.bytes;
        src += c.text + kCrLf;
        descList.push_back("\t{ " + std::to_string(g.width()) + "," + std::to_string(offset) + " },\t" +
                           (x.s.orientation == RFontOrientation::foT2b ? "// char " : "// ") + characterText(code) +
                           codeText(code));
        offset += c.bytes;
    }
    // Three bytes a descriptor, one byte for widthBits and two for offset, for every code
    // including undefined ones.
    out.descriptorBytes = 3 * static_cast<int>(descList.size());
    // The AVR object-size problem takes precedence; the offset problem shows only when there is
    // none.
    out.larchleafProblem = x.s.avr ? avrObjectProblem(x.name + "Bitmaps", static_cast<std::uint64_t>(out.bitmapBytes)) : "";
    if (out.larchleafProblem.empty())
        out.larchleafProblem = offsetProblem;
    return descList;
}

void fontRecordText(const ExportContext& x, std::string& src) {
    src += "const FONT_INFO " + x.name + x.progmem + " = {" + kCrLf;
    // The down space from the settings is used only when the export window is open; otherwise it
    // is "0".
    const std::string down = x.s.exportWindowOpen ? x.s.downSpaceText : std::string("0");
    auto value = [&](const std::string& v, const std::string& comment) { src += "\t" + v + ",\t" + comment + kCrLf; };
    value(down, "// Down Space in pixels");
    value(std::to_string(x.f.height), "// Caracter height");
    value(startCharLiteral(x.first), startCharComment(x.first));
    value(std::to_string(x.s.interspacePixels), "// number of pixels of interspace between characters ");
    value(std::to_string(x.s.spacePixels), "// number of pixels of space character ");
    value(x.name + "Descriptors", "// Character descriptor array ");
    value(x.name + "Bitmaps", "// Character bitmap array ");
    value("0", "// (Pointer) Font filename saved on SD card or 0 (null) otherwise  )");
    value(bitOrientText(x.s.orientation), "// bits and byte orientation 0-T2B, 1-L2R, 2-B2T, 3-R2L");
    src += std::string("};") + kCrLf;
}

// Text drawing C for this font's packing, its codes Windows-1250.
fontconv::LookupSpec lookupOf(const ExportContext& x) {
    fontconv::LookupSpec lookup;
    lookup.fontId = x.name;
    lookup.recordName = x.name;
    lookup.first = static_cast<unsigned>(x.first);
    lookup.last = static_cast<unsigned>(x.last);
    // Entry b holds the character of byte 0x80 + b, covering the code page's upper half.
    std::array<char16_t, 128> upper{};
    for (int b = 0; b < 128; ++b)
        upper[static_cast<size_t>(b)] = sfgCharacter(0x80 + b);
    lookup.codePage = upper;
    // Horizontal orientations are packed as rows, vertical ones as columns, as in charToCText.
    lookup.rows = !isVertical(x.s.orientation);
    lookup.lsbFirst = x.s.orientation == RFontOrientation::foT2b || x.s.orientation == RFontOrientation::foL2r;
    return lookup;
}

std::string larchleafSourceText(const ExportContext& x, SfgExportTexts& out) {
    const std::string& name = x.name;
    // The source includes the header by its configured headerName, so the two files must be saved
    // with matching names.
    std::string src = commentBlock(name + ".c", x.s) + x.includes + kCrLf + "#include \"" + x.s.headerName + "\"" +
                      kCrLf + kCrLf + kCrLf + "//  Font data for " + name + kCrLf + kCrLf + kCrLf +
                      "// Character bitmaps for " + name + kCrLf + "const uint8_t " + name + "Bitmaps[]" + x.progmem +
                      " = {" + kCrLf;
    // bitmapsText appends the bitmaps to `src` and returns the descriptor lines, which are written
    // after the bitmap array closes.
    const std::vector<std::string> descList = bitmapsText(x, src, out);
    src += std::string("};") + kCrLf + kCrLf + "// descriptors " + kCrLf;
    src += "const FONT_CHAR_INFO " + name + "Descriptors[]" + x.progmem + " = {" + kCrLf;
    for (const auto& d : descList)
        src += d + kCrLf;
    src += std::string("};") + kCrLf + kCrLf + "// Font information" + kCrLf;
    fontRecordText(x, src);
    if (x.s.lookup)
        for (const std::string& line : fontconv::lookupSourceLines(lookupOf(x)))
            src += line + kCrLf;
    return src;
}

std::string larchleafHeaderText(const ExportContext& x) {
    const SfgExportSettings& s = x.s;
    const std::string& name = x.name;
    const std::string& includes = x.includes;
    const std::string rule = "// " + std::string(74, '=');
    // The header compiles on its own (it includes what its types need), and two fonts share
    // one program: the types stand under the guard both font generators use, each font's
    // declarations under a guard of its own.
    const std::string typesGuard = fontconv::fontTypesGuard("uint8_t", "uint16_t");
    const std::string fontGuard = "VX_FONT_" + name + "_H_";
    // The includes come before the types guard, so each font's header pulls in the integer types
    // even when another header already defined the structures.
    std::string h = commentBlock(s.headerName, s) + includes + kCrLf + "#ifndef " + typesGuard +
                    kCrLf + "#define " + typesGuard + kCrLf + kCrLf + kCrLf + rule + kCrLf +
                    "// structure definition" + kCrLf + rule + kCrLf + kCrLf;
    for (const char* line :
         {"// This structure describes a single character's display information",
          "typedef struct {",
          "\tconst uint8_t widthBits;\t// width, in bits (or pixels), of the character",
          "\tconst uint16_t offset;\t// offset of the character's bitmap, in bytes, into the the "
          "FONT_INFO's data array",
          "} FONT_CHAR_INFO;",
          "",
          "// Describes a single font",
          "typedef struct {",
          "\tuint8_t DownSpace;\t// Downs Space in pixels",
          "\tuint8_t heightPixels;\t// height, in pixels, of the font's characters",
          "\tuint8_t startChar;\t// the first character in the font (e.g. in charInfo and data)",
          "\tuint8_t interspacePixels;\t// number of pixels of interspace between characters ",
          "\tuint8_t spacePixels;\t// number of pixels of space character  ",
          "\tconst FONT_CHAR_INFO * charInfo;\t// pointer to array of char information ",
          "\tconst uint8_t * data;\t// pointer to generated array of character visual "
          "representation",
          "\tconst char * FontFileName;\t// (Pointer) Font filename saved on SD card or 0 (null) "
          "otherwise ",
          "\tuint8_t bitOrientation;\t// bits and byte orientation 0-T2B, 1-L2R, 2-B2T, 3-R2L",
          "",
          "} FONT_INFO;"})
        h += std::string(line) + kCrLf;
    h += "#endif /* " + typesGuard + " */" + kCrLf + kCrLf + "// Font data" + kCrLf;
    h += cemit::guardOpening(fontGuard, kCrLf);
    h += "extern const uint8_t " + name + "Bitmaps[];" + kCrLf;
    h += "extern const FONT_CHAR_INFO " + name + "Descriptors[];" + kCrLf;
    h += "extern const FONT_INFO " + name + ";" + kCrLf;
    // The lookup declarations appear only when s.lookup is set, matching the lookup code in the
    // source.
    if (s.lookup)
        for (const std::string& line : fontconv::lookupHeaderLines(lookupOf(x)))
            h += line + kCrLf;
    h += std::string(kCrLf) + "#endif /* " + fontGuard + " */" + kCrLf + kCrLf;
    return h;
}

} // namespace

SfgExportTexts GenerateCsources(const fontmodel::Font& f, const SfgExportSettings& s, int first, int last) {
    SfgExportTexts out;
    // With no glyphs, only the source gets the empty marker; the single file and header stay
    // empty.
    if (f.glyphs.empty()) {
        out.larchleafSource = std::string("// font empty") + kCrLf;
        return out;
    }
    // The codes are clamped to the font: asking for 0..255 of a font spanning 32..126 gives
    // 32..126. If first ends above last, the loops below do not run and the source is marked
    // empty.
    const ExportContext x{f,
                          s,
                          s.symbolName.empty() ? exportName(f) : s.symbolName,
                          std::max(first, static_cast<int>(f.glyphs.front().code)),
                          std::min(last, static_cast<int>(f.glyphs.back().code)),
                          s.avr ? std::string("#include <avr/io.h>") + kCrLf + "#include <avr/pgmspace.h>" + kCrLf
                                : std::string("#include <stdint.h>") + kCrLf,
                          s.avr ? " PROGMEM" : ""};
    // Written before the defined check, so a range of only undefined glyphs still gets a single
    // file.
    singleFileText(x, out);
    bool anyDefined = false;
    for (int code = x.first; code <= x.last; ++code)
        anyDefined = anyDefined || x.glyphOf(code).defined;
    // With nothing defined there is no bitmap data, so the header is left empty and the source
    // gets only the marker.
    if (!anyDefined) {
        out.larchleafSource = std::string("// font empty") + kCrLf;
        return out;
    }
    out.larchleafSource = larchleafSourceText(x, out);
    out.larchleafHeader = larchleafHeaderText(x);
    return out;
}

} // namespace glyphmill::sfg
