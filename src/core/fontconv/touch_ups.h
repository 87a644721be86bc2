#pragma once

#include "common/level_image.h"

#include <vector>

namespace glyphmill::fontconv {

// A glyph of the strip as the rasterizer drew it, and as the user left it after touching it
// up in Pixel Font Edit (the same picture when untouched).
struct TouchedGlyph {
    char16_t code = 0;
    LevelImage rendered;
    LevelImage picture;
};

// A glyph drawn afresh (another set of characters, other settings).
struct FreshGlyph {
    char16_t code = 0;
    LevelImage rendered;
};

struct CarriedTouchUps {
    // The new strip's pictures, one for each fresh glyph: its rendering with the touch-up of
    // the glyph of the same code laid over it.
    std::vector<LevelImage> pictures;
    // Codes of glyphs still in the set whose touch-ups cannot be laid over their new rendering
    // (another size or style drew another shape, or the touched pixels fall outside the new
    // cell). Glyphs no longer in the set are not listed.
    std::vector<char16_t> lost;
};

// Carries the touch-ups of `before` over to the glyphs drawn afresh. A glyph drawn the same is
// carried as it stands; a glyph whose ink is the same shape in a cell that grew, shrank or was
// widened (the set's line cell depends on all its characters) gets the touched pixels moved
// with its ink. A glyph without ink moves as most of the others do.
CarriedTouchUps carryTouchUps(const std::vector<TouchedGlyph>& before, const std::vector<FreshGlyph>& fresh);

} // namespace glyphmill::fontconv
