#pragma once

#include "fontconv/font_codegen.h"
#include "fontconv/glyph_rasterizer.h"
#include "render/text_renderer.h"

#include <cstdint>
#include <string>
#include <vector>

// The one place that turns what the user chose (face, size, style, characters, output
// settings) and a glyph strip into a font module. The main window passes the strip it
// shows (with any touch-ups made in Pixel Font Edit); the command-line tool, the tests and
// the benchmarks let it render the strip itself.
namespace glyphmill::fontconv {

struct FontModuleRequest {
    std::string faceName; // as typed
    std::string sizeText; // as typed
    int style = 0;        // 0 regular, 1 bold, 2 italic, 3 bold italic
    std::u16string text;  // the character memo, raw
    OutputSettings settings;
    Orientation orientation = Orientation::Horizontal;
    bool binary = false;
    bool sdPointer = false;
    std::string downSpaceText = "1";
    std::string dateTime;
    std::string credit = kDefaultCredit;
    std::string headerName = "vx_fonts.h"; // what the source includes
    std::string sourceName;                // the source's name in its comment (empty: derived)
    std::string sizeUnit = "pt";           // "px" when the size was given in pixels
    std::string symbolName;                // the C names' stem (empty: from face, size, style)
    // The face to render: `faceName` as installed, or this file (a collection's face
    // `faceIndex`), at `pixelSize` pixels.
    std::string fontFile;
    int faceIndex = 0;
    int pixelSize = 0;
};

// What the renderer of the request loads: the face, its size in pixels, the style, the file.
render::FontRequest renderRequest(const FontModuleRequest& request);

// An estimate, on the high side, of the source text for `glyphs` characters drawn in a line
// cell `height` rows high and up to `width` columns wide: every row (or column) holds its
// bytes as "0x00, " and a picture of its pixels in the comment.
std::uint64_t estimateModuleTextBytes(std::uint64_t glyphs, int height, int width);

// The characters of the text that the renderer's face has no glyph for (it draws them as
// its "missing character" box), in code order; and a one-line note naming the first few
// ("DejaVu Sans has no glyph for 2 of the characters: U+4E00 一, U+4E01 丁."), empty when
// the face has them all.
std::vector<char16_t> missingCharacters(const render::TextRenderer& renderer,
                                        std::u16string_view rawText);
std::string missingCharactersNote(const render::TextRenderer& renderer,
                                  std::u16string_view rawText);

// The characters the module holds: the request's set, without those the face lacks when the
// settings leave them out. Throws GenerationError when that leaves none.
std::u16string moduleGlyphSet(const FontModuleRequest& request,
                              const render::TextRenderer& renderer);

// Builds the module from a strip rendered earlier, cut to the rows `range` (as measured when
// it was drawn); the widths are measured again with the renderer, as the generator needs
// them. Throws GenerationError when the strip does not fit the character set.
FontModule buildFontModule(const FontModuleRequest& request, render::TextRenderer& renderer,
                           std::vector<MonoImage> strip, const CharRowRange& range);

// The font a strip rendered earlier describes, with where each glyph stands on the baseline
// and the face's own advances (measured again with the renderer): what the writers of the
// library formats read. Without the characters the face lacks when the settings leave them
// out. Throws GenerationError when the strip does not fit the character set.
fontmodel::Font fontOfStrip(const FontModuleRequest& request, render::TextRenderer& renderer,
                            std::vector<MonoImage> strip, const CharRowRange& range);
// The same with the strip rendered here.
fontmodel::Font renderFont(const FontModuleRequest& request, render::TextRenderer& renderer);

// The font anti-aliased, 2 or 4 bits a pixel (settings.BitsPerPixel): each glyph its smooth
// rendering's own box, advance and levels, the cell the rows any glyph inks (the baseline
// inside it). The characters the face lacks leave when the settings say so. Throws
// GenerationError for a text without characters.
fontmodel::Font renderGreyFont(const FontModuleRequest& request, render::TextRenderer& renderer);

// Renders glyph after glyph and hands the source text to `source` as it is made: the
// memory taken does not grow with the text (the command-line tool writes it straight to
// its file). The module's sourceLines stay empty. Throws GenerationError, also for a text
// without characters.
FontModule streamFontModule(const FontModuleRequest& request, render::TextRenderer& renderer,
                            LineSink& source);

// The same with the source kept as lines in the module.
FontModule renderFontModule(const FontModuleRequest& request, render::TextRenderer& renderer);

} // namespace glyphmill::fontconv
