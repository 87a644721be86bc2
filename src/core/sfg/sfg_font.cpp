/*
 * Makes new fonts, maps character codes through the windows-1250 code page, and applies picture
 * operations that each return a new MonoImage rather than changing their input. SfgEditor keeps a
 * working copy of one glyph in editGlyph, apart from the stored glyphs in font.tbmp_buf.
 * ZapiszZnakDoFontu loads a stored glyph into that copy, SaveOneChar stores the copy back, and
 * write does both in that order. Edits raise charDirty and font changes raise fontDirty. The
 * column and row tools change the font's cell size together with every glyph, through resizeAll,
 * or only the current character, through resizeCurrent.
 */
#include "sfg/sfg_font.h"

#include "common/code_page.h"

#include "common/mono_image_ops.h"

#include <algorithm>

namespace glyphmill::sfg {

// Every glyph starts blank at width x height. For example, firstCode 32 and lastCode 126 give
// charCount 95.
SfgFont BuildEmptyFont(int firstCode, int lastCode, int width, int height, bool extRange,
                       const std::u16string& sortedString, const std::string& fontName) {
    if (firstCode < 0 || lastCode > 255 || firstCode > lastCode)
        throw SfgError(
            "The character range must run from a first code to a last code within 0..255, "
            "the first not above the last.");
    // These limits are narrower than the ones the file reader accepts (1..256 on each side).
    if (width < 1 || width > 64 || height < 5 || height > 64)
        throw SfgError("The character size must be 1..64 pixels wide and 5..64 pixels high.");
    SfgFont f;
    f.fontName = fontName;
    f.rangeFrom = firstCode;
    f.charCount = lastCode - firstCode + 1;
    f.charWidth = width;
    f.charHeight = height;
    f.extRange = extRange;
    f.sortedString = sortedString;
    f.tbmp_buf.resize(static_cast<size_t>(f.charCount));
    for (int i = 0; i < f.charCount; ++i) {
        SfgGlyph& g = f.tbmp_buf[static_cast<size_t>(i)];
        g.pixels = MonoImage(width, height);
        // The space is marked defined even though it has no ink, which matches IsGlyphEmpty never
        // counting code 32 as empty.
        g.marker = firstCode + i == 32 ? '.' : '-';
    }
    markInText(f);
    return f;
}

fontmodel::Font toFont(const SfgFont& f) {
    fontmodel::Font out;
    out.name = f.fontName;
    out.codeSpace = fontmodel::CodeSpace::Byte;
    out.height = f.charHeight;
    out.cellWidth = f.charWidth;
    out.glyphs.reserve(f.tbmp_buf.size());
    for (size_t i = 0; i < f.tbmp_buf.size(); ++i) {
        const SfgGlyph& g = f.tbmp_buf[i];
        // The code is rangeFrom + i, the width is each glyph's own width so proportional glyphs
        // keep it, and the '.' marker becomes the last field.
        out.glyphs.push_back({static_cast<char32_t>(f.rangeFrom + static_cast<int>(i)), g.width(),
                              g.pixels, g.marker == '.'});
    }
    return out;
}

namespace {

const glyphmill::CodePage& windows1250() {
    // The static copy is built on the first call and dereferenced without a check.
    static const glyphmill::CodePage page = *glyphmill::findCodePage("windows-1250");
    return page;
}

} // namespace

char16_t sfgCharacter(int code) {
    // Codes outside 0..255 give 0.
    return code >= 0 && code < 256 ? windows1250().chars[static_cast<size_t>(code)] : 0;
}

int sfgCode(char16_t ch) {
    const auto byte = windows1250().byteOf(ch);
    // Returns -1 for a character the code page does not hold.
    return byte ? *byte : -1;
}

bool IsGlyphEmpty(const SfgGlyph& glyph, int code) {
    // Code 32 never counts as empty, so SaveOneChar keeps the space marked '.'. inkedGlyphCount
    // passes -1, so there the space is judged by its ink like any glyph.
    if (code == 32)
        return false;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (glyph.pixels.ink(x, y))
                return false;
    return true;
}

int inkedGlyphCount(const SfgFont& font) {
    int n = 0;
    for (const SfgGlyph& g : font.tbmp_buf)
        n += !IsGlyphEmpty(g, -1);
    return n;
}

// True when any glyph's width differs from charWidth; a font without glyphs gives false.
bool isProportional(const SfgFont& font) {
    return std::any_of(font.tbmp_buf.begin(), font.tbmp_buf.end(),
                       [&](const SfgGlyph& g) { return g.width() != font.charWidth; });
}

int widestGlyph(const SfgFont& font) {
    int w = 0;
    for (const auto& g : font.tbmp_buf)
        w = std::max(w, g.width());
    return w;
}

// The code value itself is searched for as a UTF-16 unit in sortedString, not its code-page
// character. Fonts without extRange have every inText set false.
void markInText(SfgFont& font) {
    for (int i = 0; i < font.charCount; ++i)
        font.tbmp_buf[static_cast<size_t>(i)].inText =
            font.extRange && font.sortedString.find(static_cast<char16_t>(font.rangeFrom + i)) !=
                                 std::u16string::npos;
}

// --- pictures ---------------------------------------------------------------------------

MonoImage resizedGlyph(const MonoImage& src, int newWidth, int newHeight, int dx, int dy) {
    // Pixel (x, y) of the result takes src at (x - dx, y - dy). With dx = 1, column 0 reads src
    // column -1, and this code relies on such reads outside src giving no ink.
    MonoImage out(newWidth, newHeight);
    for (int y = 0; y < newHeight; ++y)
        for (int x = 0; x < newWidth; ++x)
            if (src.ink(x - dx, y - dy))
                out.setInk(x, y, true);
    return out;
}

MonoImage ShiftGlyph(const MonoImage& g, Side side) {
    switch (side) {
    case Side::Right:
        // Shifting right drops the rightmost column and leaves column 0 clear; the other sides
        // work the same way.
        return resizedGlyph(g, g.width(), g.height(), 1, 0);
    case Side::Left:
        return resizedGlyph(g, g.width(), g.height(), -1, 0);
    case Side::Down:
        return resizedGlyph(g, g.width(), g.height(), 0, 1);
    case Side::Up:
        return resizedGlyph(g, g.width(), g.height(), 0, -1);
    }
    // Reached only for a value outside the four sides; the glyph comes back unchanged.
    return g;
}

MonoImage SnapGlyph(const MonoImage& g, Side side) {
    auto edgeHasInk = [](const MonoImage& m, Side s) {
        const bool column = s == Side::Left || s == Side::Right;
        const int fixed = s == Side::Left    ? 0
                          : s == Side::Right ? m.width() - 1
                          : s == Side::Up    ? 0
                                             : m.height() - 1;
        const int n = column ? m.height() : m.width();
        for (int i = 0; i < n; ++i)
            if (column ? m.ink(fixed, i) : m.ink(i, fixed))
                return true;
        return false;
    };
    // Shifting stops after at most width (or height) steps, so a glyph without ink ends rather
    // than looping forever.
    const int steps = side == Side::Left || side == Side::Right ? g.width() : g.height();
    MonoImage m = g;
    // For example, with ink first at column 2 and side Left, two shifts bring it to column 0,
    // where the loop stops.
    for (int i = 0; i < steps && !edgeHasInk(m, side); ++i)
        m = ShiftGlyph(m, side);
    return m;
}

MonoImage InvertGlyph(const MonoImage& g) {
    return invertedImage(g);
}

MonoImage FlipGlyph(const MonoImage& g, FlipKind kind) {
    MonoImage out(g.width(), g.height());
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x) {
            // Vertical keeps x and mirrors y, Horizontal keeps y and mirrors x, and Both mirrors
            // the two, which is a half turn.
            const int sx = kind == FlipKind::Vertical ? x : g.width() - 1 - x;
            const int sy = kind == FlipKind::Horizontal ? y : g.height() - 1 - y;
            out.setInk(x, y, g.ink(sx, sy));
        }
    return out;
}

MonoImage Rotate90(int angle, const MonoImage& g) {
    // A negative angle gives a default-constructed image rather than an error.
    if (angle < 0)
        return {};
    if (angle % 90 != 0)
        throw SfgError("Rotate90:  Angle not positive multiple of 90 degrees");
    // For example, 450 degrees gives 5 % 4 = 1 turn.
    const int turns = (angle / 90) % 4;
    if (turns == 0)
        return g;
    if (turns == 2)
        return FlipGlyph(g, FlipKind::Both);
    const int w = g.width(), h = g.height();
    // The sides swap: a glyph 3 wide and 5 high becomes 5 wide and 3 high.
    MonoImage out(h, w);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x)
            // Counter-clockwise: old (W - 1 - y, x); clockwise: old (y, H - 1 - x).
            out.setInk(x, y, turns == 1 ? g.ink(w - 1 - y, x) : g.ink(y, h - 1 - x));
    return out;
}

// --- the editor -------------------------------------------------------------------------

void SfgEditor::setFont(SfgFont f) {
    // A new font arrives with no pending edits, and its first glyph is loaded into the editor.
    font = std::move(f);
    hasFont = true;
    charDirty = false;
    fontDirty = false;
    ZapiszZnakDoFontu(0);
}

void SfgEditor::SaveOneChar() {
    if (!hasFont || char_idx < 0 || char_idx >= font.charCount)
        return;
    SfgGlyph& g = font.tbmp_buf[static_cast<size_t>(char_idx)];
    g.pixels = editGlyph;
    // The marker follows the stored ink, using the current code so the space stays '.'.
    g.marker = IsGlyphEmpty(g, currentCode()) ? '-' : '.';
}

void SfgEditor::ZapiszZnakDoFontu(int index) {
    if (!hasFont || index < 0 || index >= font.charCount)
        return;
    char_idx = index;
    // editGlyph is a separate image; edits reach the font only through SaveOneChar.
    editGlyph = font.tbmp_buf[static_cast<size_t>(index)].pixels;
    charDirty = false;
}

void SfgEditor::setPixel(int x, int y, bool on) {
    editGlyph.setInk(x, y, on); // outside the glyph: ignored
    charDirty = true;
}

void SfgEditor::setColumn(int column, bool on) {
    // Runs over the font's charHeight, not editGlyph's own height.
    for (int y = 0; y < font.charHeight; ++y)
        editGlyph.setInk(column, y, on);
    charDirty = true;
}

void SfgEditor::setRow(int row, bool on) {
    // Runs over charWidth only, so in a wider proportional glyph the columns past charWidth are
    // left as they were.
    for (int x = 0; x < font.charWidth; ++x)
        editGlyph.setInk(x, row, on);
    charDirty = true;
}

void SfgEditor::write(int listRow) {
    if (!hasFont)
        return;
    // The edit is stored before the next glyph is loaded; in the other order, loading would
    // overwrite editGlyph and lose it.
    SaveOneChar();
    fontDirty = true;
    ZapiszZnakDoFontu(listRow);
}

void SfgEditor::erase() {
    for (int y = 0; y < font.charHeight; ++y)
        for (int x = 0; x < font.charWidth; ++x)
            editGlyph.setInk(x, y, false);
    charDirty = true;
}

void SfgEditor::copy() {
    tbmp_cp = editGlyph;
}

void SfgEditor::cut() {
    tbmp_cp = editGlyph;
    // The glyph left behind is a blank of the font's cell size, even when the cut glyph was
    // proportional.
    editGlyph = MonoImage(font.charWidth, font.charHeight);
    charDirty = true;
}

void SfgEditor::paste() {
    if (tbmp_cp.width() == 0 || tbmp_cp.height() == 0)
        return; // nothing was copied yet
    editGlyph = tbmp_cp;
    charDirty = true;
}

void SfgEditor::shift(Side side) {
    editGlyph = ShiftGlyph(editGlyph, side);
    charDirty = true;
}
void SfgEditor::snap(Side side) {
    editGlyph = SnapGlyph(editGlyph, side);
    charDirty = true;
}
void SfgEditor::invert() {
    editGlyph = InvertGlyph(editGlyph);
    charDirty = true;
}
void SfgEditor::flip(FlipKind kind) {
    editGlyph = FlipGlyph(editGlyph, kind);
    charDirty = true;
}
void SfgEditor::rotateLeft() {
    // Rotate90(90) turns counter-clockwise, and 270 turns three times that way, which is
    // clockwise. A glyph that is not square swaps its sides and can become wider than charWidth.
    editGlyph = Rotate90(90, editGlyph);
    charDirty = true;
}
void SfgEditor::rotateRight() {
    editGlyph = Rotate90(270, editGlyph);
    charDirty = true;
}

// Every stored glyph and editGlyph grown or shrunk by `delta` columns (or rows) of its own
// size, the kept pixels moved by (dx, dy): a proportional font keeps each glyph's ink.
void SfgEditor::resizeAll(int delta, int dx, int dy, bool widthChange) {
    auto resize = [&](const MonoImage& g) {
        // The max keeps at least one column or row.
        return widthChange ? resizedGlyph(g, std::max(g.width() + delta, 1), g.height(), dx, dy)
                           : resizedGlyph(g, g.width(), std::max(g.height() + delta, 1), dx, dy);
    };
    for (auto& g : font.tbmp_buf)
        g.pixels = resize(g.pixels);
    // The pending glyph is resized the same way so it keeps matching the stored glyphs.
    editGlyph = resize(editGlyph);
}

// The widest (or tallest) of the stored glyphs and the editor's glyph.
int SfgEditor::largestSide(bool width) const {
    // Starting from editGlyph counts a pending edit that is larger than any stored glyph.
    int most = width ? editGlyph.width() : editGlyph.height();
    for (const auto& g : font.tbmp_buf)
        most = std::max(most, width ? g.width() : g.height());
    return most;
}

namespace {
// The size boxes' limits, which the column and row tools keep too.
constexpr int kMaxSide = 64;
constexpr int kMinHeight = 5;
} // namespace

// "One char": the stored glyph and the glyph in the editor are each changed from their own
// pixels, so an edit that was not written stays pending (and the questions still cover it).
void SfgEditor::resizeCurrent(int delta, int dx) {
    // char_idx must be a valid index; the callers check only hasFont.
    SfgGlyph& current = font.tbmp_buf[static_cast<size_t>(char_idx)];
    current.pixels = resizedGlyph(current.pixels, std::max(current.width() + delta, 1),
                                  current.height(), dx, 0);
    current.marker = IsGlyphEmpty(current, currentCode()) ? '-' : '.';
    editGlyph = resizedGlyph(editGlyph, std::max(editGlyph.width() + delta, 1),
                             editGlyph.height(), dx, 0);
    // Only this glyph changes width, so the proportional flag is worked out again from all glyphs.
    font.proportional = isProportional(font);
}

void SfgEditor::insertColumnLeft(ColumnScope scope) {
    if (!hasFont)
        return;
    if (scope == ColumnScope::AllChars) {
        // Both values are checked, so a proportional glyph already wider than charWidth also
        // blocks the insert.
        if (font.charWidth + 1 > kMaxSide || largestSide(true) + 1 > kMaxSide)
            return; // no glyph grows past the limit, none loses a column
        font.charWidth += 1;
        // dx = 1 moves the pixels right, so the new clear column lands on the left.
        // insertColumnRight passes 0, so its new column lands on the right.
        resizeAll(1, 1, 0, true);
    } else {
        if (largestCurrentSide() + 1 > kMaxSide)
            return;
        resizeCurrent(1, 1);
    }
    fontDirty = true;
}

void SfgEditor::insertColumnRight(ColumnScope scope) {
    if (!hasFont)
        return;
    if (scope == ColumnScope::AllChars) {
        if (font.charWidth + 1 > kMaxSide || largestSide(true) + 1 > kMaxSide)
            return;
        font.charWidth += 1;
        resizeAll(1, 0, 0, true);
    } else {
        if (largestCurrentSide() + 1 > kMaxSide)
            return;
        resizeCurrent(1, 0);
    }
    fontDirty = true;
}

void SfgEditor::deleteFirstColumn(ColumnScope scope) {
    if (!hasFont)
        return;
    if (scope == ColumnScope::AllChars) {
        // charWidth never drops below 1.
        if (font.charWidth <= 1)
            return;
        font.charWidth -= 1;
        // dx = -1 moves every pixel left, so column 0 drops off.
        resizeAll(-1, -1, 0, true);
    } else {
        // Nothing happens when both the stored glyph and the edited glyph are at most one column
        // wide.
        if (largestCurrentSide() <= 1)
            return;
        resizeCurrent(-1, -1);
    }
    fontDirty = true;
}

void SfgEditor::deleteLastColumn(ColumnScope scope) {
    if (!hasFont)
        return;
    if (scope == ColumnScope::AllChars) {
        if (font.charWidth <= 1)
            return;
        font.charWidth -= 1;
        resizeAll(-1, 0, 0, true);
    } else {
        if (largestCurrentSide() <= 1)
            return;
        resizeCurrent(-1, 0);
    }
    fontDirty = true;
}

// The wider of the current character's stored glyph and the glyph in the editor.
int SfgEditor::largestCurrentSide() const {
    return std::max(font.tbmp_buf[static_cast<size_t>(char_idx)].width(), editGlyph.width());
}

// A row added (delta 1) or removed (delta -1) in every glyph; `shift` moves the kept rows
// one down (insert at the top) or one up (delete the first row). Exactly one row, within
// the height box's limits.
void SfgEditor::changeRows(int delta, int shift) {
    if (!hasFont)
        return;
    const int newHeight = font.charHeight + delta;
    // For example, deleting a row at charHeight 5 gives 4, below kMinHeight, and nothing changes.
    if (newHeight > kMaxSide || newHeight < kMinHeight)
        return;
    if (delta > 0 && largestSide(false) + 1 > kMaxSide)
        return; // no glyph grows past the limit
    font.charHeight = newHeight;
    // shift is passed as dy: 1 leaves a clear top row, -1 drops row 0, and 0 works at the bottom.
    resizeAll(delta, 0, shift, false);
    fontDirty = true;
}

void SfgEditor::insertRowTop() {
    changeRows(1, 1);
}
void SfgEditor::insertRowBottom() {
    changeRows(1, 0);
}
void SfgEditor::deleteFirstRow() {
    changeRows(-1, -1);
}
void SfgEditor::deleteLastRow() {
    changeRows(-1, 0);
}

bool SfgEditor::addChar() {
    // At most 255 characters, and the last code stays within 255; the new blank glyph takes code
    // rangeTo() + 1.
    if (!hasFont || font.charCount >= 255 || font.rangeTo() >= 255)
        return false;
    SfgGlyph g;
    g.pixels = MonoImage(font.charWidth, font.charHeight);
    g.marker = '-';
    font.tbmp_buf.push_back(std::move(g));
    font.charCount += 1;
    fontDirty = true;
    return true;
}

bool SfgEditor::delChar(const std::function<bool()>& confirm) {
    if (!hasFont || font.charCount <= 1)
        return false;
    // The question is asked only when the last glyph is defined; without a confirm function it is
    // removed without asking.
    if (font.tbmp_buf.back().marker == '.' && confirm && !confirm())
        return false;
    font.tbmp_buf.pop_back();
    font.charCount -= 1;
    fontDirty = true;
    // The removed character may be the one in the editor: show the new last one instead,
    // so a later "write" cannot reach beyond the font.
    if (char_idx >= font.charCount)
        ZapiszZnakDoFontu(font.charCount - 1);
    return true;
}

} // namespace glyphmill::sfg
