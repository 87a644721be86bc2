#include "sfg/sfg_import.h"

#include <algorithm>

namespace glyphmill::sfg {
namespace {

constexpr int kScan = 60; // rows and columns examined by the automatic placement

MonoImage draw(int w, int h, char16_t ch, int x, int y, render::TextRenderer& r) {
    MonoImage m(w, h);
    r.drawText(m, std::u16string(1, ch), x, y);
    return m;
}

} // namespace

MonoImage importchar(const MonoImage& target, char16_t ch, int x, int y,
                     render::TextRenderer& renderer, bool autoPlace, ImportOffsets* offsets) {
    const int w = target.width(), h = target.height();
    if (!autoPlace)
        return draw(w, h, ch, x, y, renderer);
    // Rows first: empty rows above the ink (positions outside the picture are white).
    MonoImage m = draw(w, h, ch, 0, 0, renderer);
    int dy = -kScan;
    for (int r = 0; r < kScan; ++r) {
        bool ink = false;
        for (int c = 0; c < kScan && !ink; ++c)
            ink = m.ink(c, r);
        if (ink) {
            dy = -r;
            break;
        }
    }
    m = draw(w, h, ch, 0, dy, renderer);
    int dx = 0;
    int emptyColumns = 0;
    for (int c = 0; c < kScan; ++c) {
        bool ink = false;
        for (int r = 0; r < kScan && !ink; ++r)
            ink = m.ink(c, r);
        if (ink)
            break;
        ++emptyColumns;
    }
    dx = -emptyColumns;
    if (offsets)
        *offsets = {dx, dy};
    return draw(w, h, ch, dx, dy, renderer);
}

void tryImportAll(SfgEditor& editor, render::TextRenderer& renderer, int keepIndex) {
    if (!editor.hasFont)
        return;
    for (int i = 0; i < editor.font.charCount; ++i) {
        editor.char_idx = i;
        editor.editGlyph =
            importchar(editor.editGlyph, static_cast<char16_t>(editor.font.rangeFrom + i), 0, 0,
                       renderer, true, nullptr);
        editor.SaveOneChar();
        editor.fontDirty = true;
        editor.ZapiszZnakDoFontu(i);
    }
    editor.ZapiszZnakDoFontu(std::clamp(keepIndex, 0, editor.font.charCount - 1));
}

void importRange(SfgEditor& editor, render::TextRenderer& renderer, int firstCode, int lastCode) {
    if (!editor.hasFont)
        return;
    const int keep = editor.char_idx;
    for (int code = std::max(firstCode, editor.font.rangeFrom);
         code <= std::min(lastCode, editor.font.rangeTo()); ++code) {
        editor.ZapiszZnakDoFontu(code - editor.font.rangeFrom);
        editor.editGlyph = importchar(editor.editGlyph, static_cast<char16_t>(code), 0, 0, renderer,
                                      true, nullptr);
        editor.SaveOneChar();
        editor.fontDirty = true;
    }
    editor.ZapiszZnakDoFontu(keep);
}

SfgFont importFont(const std::string& face, int pointSize, int firstCode, int lastCode, int width,
                   int height, const std::string& fontName) {
    SfgEditor editor;
    editor.setFont(BuildEmptyFont(firstCode, lastCode, width, height, false, {}, fontName));
    render::TextRenderer renderer({face, render::pointsToPixels(pointSize), 0});
    tryImportAll(editor, renderer, 0);
    return editor.font;
}

} // namespace glyphmill::sfg
