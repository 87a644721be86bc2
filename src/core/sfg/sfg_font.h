#pragma once

#include "common/mono_image.h"
#include "fontmodel/font.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// The Vered Azez Izevazure's hand-drawn font: consecutive character codes 0..255, each
// glyph a grid of set and clear pixels with a marker ("." defined, "-" empty), and the
// editing state that the window's tools share.
namespace glyphmill::sfg {

class SfgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SfgGlyph {
    MonoImage pixels; // row 0 at the top; set = ink
    char marker = '-';
    bool inText = false; // extRange fonts: the character occurs in sortedString

    int width() const { return pixels.width(); }
    int height() const { return pixels.height(); }
    bool operator==(const SfgGlyph&) const = default;
};

struct SfgFont {
    std::string fontName = "Untitled";
    int rangeFrom = 0;
    int charCount = 0;
    int charWidth = 8;
    int charHeight = 8;
    bool proportional = false;
    bool extRange = false;
    std::u16string unsortedString;
    std::u16string sortedString;
    std::vector<SfgGlyph> tbmp_buf;
    // Rows of the cell below the baseline (0: the baseline under the bottom row), as a BDF
    // import brings it; the library formats' export starts from it.
    int descent = 0;

    int rangeTo() const { return rangeFrom + charCount - 1; }
    bool operator==(const SfgFont&) const = default;
};

// A font of clear glyphs for the codes first..last; the space (32) is defined from the
// start. Refuses a first code above the last, codes outside 0..255, widths outside 1..64
// and heights outside 5..64.
SfgFont BuildEmptyFont(int firstCode, int lastCode, int width, int height, bool extRange,
                       const std::u16string& sortedString,
                       const std::string& fontName = "Untitled");

// The font as the font model: a glyph for every code of the range (8-bit codes), as wide as
// it is drawn, the cell the font's width and height; a code left empty ("-") is a glyph that
// is not defined.
fontmodel::Font toFont(const SfgFont& font);

// The character of a hand-drawn font's code: the fonts are numbered in Windows-1250, so 185
// is ą. 0 for a code the code page leaves undefined.
char16_t sfgCharacter(int code);
// The code of a character in a hand-drawn font, or -1 when Windows-1250 lacks it.
int sfgCode(char16_t ch);

// No pixel set; the space (code 32) never counts as empty.
bool IsGlyphEmpty(const SfgGlyph& glyph, int code);
bool isProportional(const SfgFont& font); // some glyph's width differs from charWidth
int inkedGlyphCount(const SfgFont& font);  // glyphs with at least one pixel set
int widestGlyph(const SfgFont& font);
void markInText(SfgFont& font); // recompute inText from sortedString

enum class ColumnScope { AllChars, OneChar };
enum class Side { Up, Down, Left, Right };
enum class FlipKind { Horizontal, Vertical, Both };

// The editing state of one SFG window and the operations on it.
class SfgEditor {
public:
    SfgFont font;
    bool hasFont = false;
    int char_idx = 0;
    MonoImage editGlyph;
    MonoImage tbmp_cp;
    bool charDirty = false;
    bool fontDirty = false;

    void setFont(SfgFont f); // replaces the font, loads character 0, clears the flags
    int currentCode() const { return font.rangeFrom + char_idx; }

    // Writes editGlyph back (marker from IsGlyphEmpty). The caller sets fontDirty.
    void SaveOneChar();
    // Loads the character at `index` into the editor. (The name, "write the character into
    // the font", is the design's; the function reads, it does not write.)
    void ZapiszZnakDoFontu(int index);

    // The mouse on the editor grid (each sets charDirty). Pixels beyond the glyph's own size
    // are ignored; a column runs over rows 0..charHeight - 1, a row over columns
    // 0..charWidth - 1.
    void setPixel(int x, int y, bool on);
    void setColumn(int column, bool on);
    void setRow(int row, bool on);

    // "write": SaveOneChar, fontDirty, then the character at `listRow` loaded.
    void write(int listRow);
    // "Erase": columns 0..charWidth - 1 and rows 0..charHeight - 1 cleared.
    void erase();
    void copy();  // tbmp_cp = editGlyph
    void cut();   // tbmp_cp = editGlyph; editGlyph a clear charWidth x charHeight glyph
    void paste(); // editGlyph = tbmp_cp, with its size; nothing while tbmp_cp is empty
    bool canPaste() const { return tbmp_cp.width() > 0 && tbmp_cp.height() > 0; }

    // Tools on editGlyph (each sets charDirty).
    void shift(Side side);
    void snap(Side side);
    void invert();
    void flip(FlipKind kind);
    void rotateLeft();  // Rotate90 with 90
    void rotateRight(); // Rotate90 with 270

    // Column and row operations (each sets fontDirty when it changes the font). Widths stay
    // within 1..64 and heights within 5..64; a delete removes exactly one column or row. A
    // pending edit in the editor is transformed with its glyph but never written by them.
    void insertColumnLeft(ColumnScope scope);
    void insertColumnRight(ColumnScope scope);
    void deleteFirstColumn(ColumnScope scope);
    void deleteLastColumn(ColumnScope scope);
    void insertRowTop();
    void insertRowBottom();
    void deleteFirstRow();
    void deleteLastRow();

    // Add char: false when the font already has 255 characters or ends at code 255.
    bool addChar();
    // Del char: false when only one character is left, or when the last character is
    // defined and `confirm` says no. The editor never keeps a character beyond the font.
    bool delChar(const std::function<bool()>& confirm);

private:
    void resizeAll(int delta, int dx, int dy, bool widthChange);
    int largestSide(bool width) const;
    void changeRows(int delta, int shift);
    void resizeCurrent(int delta, int dx);
    int largestCurrentSide() const;
};

// The glyph transformations on a picture.
MonoImage ShiftGlyph(const MonoImage& g, Side side);
MonoImage SnapGlyph(const MonoImage& g, Side side);
MonoImage InvertGlyph(const MonoImage& g);
MonoImage FlipGlyph(const MonoImage& g, FlipKind kind);
// 0, 90 (counter-clockwise), 180, 270 (clockwise), larger angles modulo 360. A positive
// angle that is not a multiple of 90 throws SfgError "Rotate90:  Angle not positive
// multiple of 90 degrees"; a negative angle gives an empty picture.
MonoImage Rotate90(int angle, const MonoImage& g);
// out(x, y) = src(x - dx, y - dy) on a newWidth x newHeight grid; the rest clear.
MonoImage resizedGlyph(const MonoImage& src, int newWidth, int newHeight, int dx, int dy);

} // namespace glyphmill::sfg
