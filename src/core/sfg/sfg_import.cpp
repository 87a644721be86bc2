/*
 * Renders characters of an installed face into glyph pictures and writes them into an SfgEditor's
 * font. sharedTopOffset draws every code of a range and finds the topmost inked row of them all,
 * and importchar draws one character with offsets that are either given or found by scanning its
 * own rendering. tryImportAll and importRange call both in the same order: one shared row offset
 * for the whole range, then, for each code, a load, an import, SaveOneChar and fontDirty, with the
 * editor's character reloaded at the end. importFont runs tryImportAll on a freshly built empty
 * font.
 */
#include "sfg/sfg_import.h"

#include <algorithm>

namespace glyphmill::sfg {
namespace {

constexpr int kScan = 60; // rows and columns examined by the automatic placement

// Returns a clear w x h picture with the character's top-left cell corner at (x, y).
MonoImage draw(int w, int h, char16_t ch, int x, int y, render::TextRenderer& r) {
    MonoImage m(w, h);
    if (ch != 0) // a code Windows-1250 leaves undefined has no character to draw
        r.drawText(m, std::u16string(1, ch), x, y);
    return m;
}

} // namespace

int sharedTopOffset(render::TextRenderer& renderer, int firstCode, int lastCode) {
    // The whole line cell, and room for ink that reaches past it.
    const int h = renderer.lineHeight() * 2 + kScan;
    int top = -1;
    for (int code = firstCode; code <= lastCode; ++code) {
        const auto ch = sfgCharacter(code);
        // A zero advance still yields at least one column, plus 60 columns for ink past the
        // advance.
        const int w = std::max(renderer.advanceOf(std::u16string(1, ch)), 1) + kScan;
        const MonoImage m = draw(w, h, ch, 0, 0, renderer);
        // Only rows above the best row found so far are scanned; if one code inks row 5, later
        // codes are searched in rows 0..4 only.
        for (int r = 0; r < h && (top < 0 || r < top); ++r) {
            bool ink = false;
            for (int c = 0; c < w && !ink; ++c)
                ink = m.ink(c, r);
            if (ink) {
                top = r;
                break;
            }
        }
    }
    // Negating the row moves that row to the top: with the topmost ink at row 7, drawing at y = -7
    // puts it on row 0.
    return top < 0 ? 0 : -top;
}

MonoImage importchar(const MonoImage& target, char16_t ch, int x, int y,
                     render::TextRenderer& renderer, bool autoPlace, ImportOffsets* offsets,
                     std::optional<int> sharedDy) {
    const int w = target.width(), h = target.height();
    if (!autoPlace)
        return draw(w, h, ch, x, y, renderer);
    // This value stays if none of the 60 x 60 scanned pixels has ink.
    int dy = -kScan;
    if (sharedDy) {
        dy = *sharedDy; // the glyph keeps its height above the baseline
    } else {
        // Rows first: empty rows above the ink (positions outside the picture are white).
        const MonoImage top = draw(w, h, ch, 0, 0, renderer);
        for (int r = 0; r < kScan; ++r) {
            bool ink = false;
            for (int c = 0; c < kScan && !ink; ++c)
                ink = top.ink(c, r);
            if (ink) {
                dy = -r;
                break;
            }
        }
    }
    // Columns: the leftmost ink of this glyph goes to column 0, whatever rows it is in.
    MonoImage m = draw(kScan, std::max(h, kScan) + kScan, ch, 0, dy + kScan, renderer);
    // The column scan draws 60 rows lower (y = dy + 60) on a taller picture, so ink that dy would
    // place above row 0 is still counted.
    int dx = 0;
    int emptyColumns = 0;
    for (int c = 0; c < kScan; ++c) {
        bool ink = false;
        for (int r = 0; r < m.height() && !ink; ++r)
            ink = m.ink(c, r);
        if (ink)
            break;
        ++emptyColumns;
    }
    // With 3 empty columns, dx is -3; a rendering with no ink in all 60 columns gives -60.
    dx = emptyColumns == kScan ? -kScan : -emptyColumns;
    if (offsets)
        *offsets = {dx, dy};
    return draw(w, h, ch, dx, dy, renderer);
}

std::vector<int> tryImportAll(SfgEditor& editor, render::TextRenderer& renderer, int keepIndex) {
    std::vector<int> empty;
    if (!editor.hasFont)
        return empty;
    const int dy = sharedTopOffset(renderer, editor.font.rangeFrom, editor.font.rangeTo());
    for (int i = 0; i < editor.font.charCount; ++i) {
        // char_idx must point at code i before SaveOneChar, which writes to that index. The
        // picture is rendered at the size editGlyph has now, which is the size of the glyph
        // reloaded at the end of the previous pass.
        editor.char_idx = i;
        const int code = editor.font.rangeFrom + i;
        editor.editGlyph = importchar(editor.editGlyph, sfgCharacter(code), 0, 0,
                                      renderer, true, nullptr, dy);
        editor.SaveOneChar();
        editor.fontDirty = true;
        // Codes 32 and below are never reported. The check reads the glyph just written back.
        if (code > 32 && IsGlyphEmpty(editor.font.tbmp_buf[static_cast<size_t>(i)], code))
            empty.push_back(code);
        editor.ZapiszZnakDoFontu(i);
    }
    // The clamp keeps the index inside the font: keepIndex 300 in a 96-character font loads index
    // 95.
    editor.ZapiszZnakDoFontu(std::clamp(keepIndex, 0, editor.font.charCount - 1));
    return empty;
}

void importRange(SfgEditor& editor, render::TextRenderer& renderer, int firstCode, int lastCode) {
    if (!editor.hasFont)
        return;
    const int keep = editor.char_idx;
    // The request is clipped to the font's range. If nothing overlaps, the loop does not run and
    // the editor is only reloaded.
    const int first = std::max(firstCode, editor.font.rangeFrom);
    const int last = std::min(lastCode, editor.font.rangeTo());
    const int dy = sharedTopOffset(renderer, first, last);
    for (int code = first; code <= last; ++code) {
        // Loading first sizes editGlyph to this code's own glyph and points char_idx at it for
        // SaveOneChar.
        editor.ZapiszZnakDoFontu(code - editor.font.rangeFrom);
        editor.editGlyph = importchar(editor.editGlyph, sfgCharacter(code), 0, 0, renderer,
                                      true, nullptr, dy);
        editor.SaveOneChar();
        editor.fontDirty = true;
    }
    editor.ZapiszZnakDoFontu(keep);
}

SfgFont importFont(const std::string& face, int pointSize, int firstCode, int lastCode, int width,
                   int height, const std::string& fontName) {
    SfgEditor editor;
    // The font is built without an extended range and with an empty sortedString.
    editor.setFont(BuildEmptyFont(firstCode, lastCode, width, height, false, {}, fontName));
    render::TextRenderer renderer({face, render::pointsToPixels(pointSize), 0});
    tryImportAll(editor, renderer, 0);
    return editor.font;
}

} // namespace glyphmill::sfg
