#pragma once

#include "render/text_renderer.h"
#include "sfg/sfg_font.h"

#include <string>

// Characters of installed fonts rendered into glyphs.
namespace glyphmill::sfg {

struct ImportOffsets {
    int shiftX = 0;
    int shiftY = 0;
};

// Renders the character into a picture of the target's size, black on white, with the top
// left of the character cell at (x, y). With `autoPlace` the offsets are found first so that
// the topmost and leftmost ink (as far as it lies in the first 60 rows and columns) land in
// row 0 and column 0; `offsets` receives them (an empty rendering gives -60, -60).
MonoImage importchar(const MonoImage& target, char16_t ch, int x, int y,
                     render::TextRenderer& renderer, bool autoPlace, ImportOffsets* offsets);

// "Try import all": every character of the font rendered with automatic placement at the
// size the editor's glyph has at that moment, written back, and the editor reloaded; at
// the end the character `keepIndex` is loaded again.
void tryImportAll(SfgEditor& editor, render::TextRenderer& renderer, int keepIndex);

// The codes first..last of the editor's font rendered as "Try import all" renders them
// (automatic placement, each at its own glyph's size) and written back; the character in
// the editor is loaded again afterwards.
void importRange(SfgEditor& editor, render::TextRenderer& renderer, int firstCode, int lastCode);

// A new font over first..last built from an installed font (the headless form of the
// import tool's "Try import all").
SfgFont importFont(const std::string& face, int pointSize, int firstCode, int lastCode, int width,
                   int height, const std::string& fontName);

} // namespace glyphmill::sfg
