#pragma once

#include "render/text_renderer.h"
#include "sfg/sfg_font.h"

#include <optional>
#include <string>
#include <vector>

// Characters of installed fonts rendered into glyphs.
namespace glyphmill::sfg {

struct ImportOffsets {
    int shiftX = 0;
    int shiftY = 0;
};

// The row offset shared by one import of the codes first..last: the topmost ink of them all
// lands on row 0, and every glyph keeps its height above the face's baseline (so "-", ":"
// and "." stay where the face puts them). 0 when none of them has ink.
int sharedTopOffset(render::TextRenderer& renderer, int firstCode, int lastCode);

// Renders the character into a picture of the target's size, black on white, with the top
// left of the character cell at (x, y). With `autoPlace` the offsets are found first: the
// rows by `sharedDy` (sharedTopOffset of the import's range) or, without it, so that the
// glyph's own topmost ink lands in row 0; the columns so that its leftmost ink lands in
// column 0. `offsets` receives them (an empty rendering gives -60 columns).
MonoImage importchar(const MonoImage& target, char16_t ch, int x, int y,
                     render::TextRenderer& renderer, bool autoPlace, ImportOffsets* offsets,
                     std::optional<int> sharedDy = std::nullopt);

// "Try import all": every character of the font rendered with automatic placement (one
// shared row offset) at the size the editor's glyph has at that moment, written back, and
// the editor reloaded; at the end the character `keepIndex` is loaded again. Returns the
// codes above 32 that came out empty (the face has no ink for them).
std::vector<int> tryImportAll(SfgEditor& editor, render::TextRenderer& renderer, int keepIndex);

// The codes first..last of the editor's font rendered as "Try import all" renders them
// (automatic placement with one shared row offset, each at its own glyph's size) and
// written back; the character in the editor is loaded again afterwards.
void importRange(SfgEditor& editor, render::TextRenderer& renderer, int firstCode, int lastCode);

// A new font over first..last built from an installed font (the headless form of the
// import tool's "Try import all").
SfgFont importFont(const std::string& face, int pointSize, int firstCode, int lastCode, int width,
                   int height, const std::string& fontName);

} // namespace glyphmill::sfg
