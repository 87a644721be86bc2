#pragma once

#include "common/mono_image.h"
#include "render/text_renderer.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Turns the typed characters into one-bit glyph images of a system font: the glyph set,
// the character height shared by the whole font, each glyph's horizontal extent
// ("Fixed" or "Tighest") and the glyph strip.
//
// Every measure is defined on drawing surfaces: the whole glyph set drawn as one line,
// or one character drawn alone, scanned pixel by pixel. The rasterizer computes the same
// results from each glyph's own small bitmap instead of drawing and scanning surfaces as
// wide as the whole text.
namespace glyphmill::fontconv {

using GlyphSet = std::u16string;

// True when nothing but characters with codes up to 32 is in the text.
bool isBlankText(std::u16string_view text);

// Unique characters of the text without spaces, CR and LF, sorted by UTF-16 code.
GlyphSet BuildGlyphSet(std::u16string_view rawText);

enum WidthMode : int { kWidthFixed = 0, kWidthTighest = 1 };
inline bool isFixedWidth(int widthMode) {
    return widthMode == kWidthFixed;
}

struct CharRowRange {
    int TopRow = 0;
    int BottomRow = 0;
    int CharHeight = 0;
    bool operator==(const CharRowRange&) const = default;
};

struct InkColumns {
    int Left = 0;
    int Right = 0;
    bool operator==(const InkColumns&) const = default;
};

struct InkRows {
    int TopRow = 0;
    int BottomRow = 0;
    bool operator==(const InkRows&) const = default;
};

// The scans as the measuring rules state them, over a drawn surface.
// Columns: first inked column is Left; none gives the 8-pixel blank (1, 9); otherwise the
// scan back from hint + Left + 60 (or the last column, whichever is smaller) gives Right.
InkColumns FindInkColumns(const MonoImage& surface, int hint);
// Rows: first inked row is TopRow; none gives (1, 2); otherwise the scan back from
// startRow (or the last row) gives BottomRow.
InkRows FindInkRows(const MonoImage& surface, int startRow);

// Where one glyph sits: its cell on the one-glyph surface and where the character was
// drawn there (10 + the Fixed-mode centring shift).
struct GlyphPlacement {
    int Left = 0;
    int Right = 0;
    int drawX = 10;
    int width() const { return Right - Left; }
    bool operator==(const GlyphPlacement&) const = default;
};

// "Fixed": 0; "Tighest": anything else. Style suffixes of the header and the names.
const char* styleSuffix(int style);
// A size as typed in the size box or given to --size: "12" is points, "16px" pixels. The
// number's text (trimmed, without "px") is what the names and titles are made from.
struct TypedSize {
    std::string number;
    bool pixels = false;
    // What the generated names say after the number: "px" or "pt".
    const char* unit() const { return pixels ? "px" : "pt"; }
};
TypedSize splitTypedSize(std::string_view text);
// The em size in pixels the typed size asks for (points at 96 DPI). Throws ConversionError for
// a number that is not a whole one.
int typedPixelSize(const TypedSize& size);
// The size as the strip's header names it: "16px" for pixels, else the text as typed and "pt".
std::string sizeLabel(std::string_view sizeText);

// The measuring half of the rasterizer for one font request and one raw text (the text
// decides the one-glyph surface's width).
class GlyphRasterizer {
public:
    GlyphRasterizer(render::TextRenderer& renderer, std::u16string rawText);

    render::TextRenderer& renderer() { return m_renderer; }
    const std::u16string& rawText() const { return m_rawText; }

    // One-glyph surface: advance of the raw text + 100 wide, the line cell high; the cell
    // grown by the rows the set's ink reaches above the face's ascender and below its line
    // cell, so that no glyph is cut (for most sets it grows by nothing).
    int glyphSurfaceWidth() const { return m_glyphSurfaceWidth; }
    int glyphSurfaceHeight() const { return m_renderer.lineHeight() + m_above + m_below; }
    // Rows from the surface's top to the baseline.
    int cellAscent() const { return m_renderer.ascender() + m_above; }

    // Ink rows of the glyph set drawn as one line at (10, 0) on a surface as wide as its
    // advance + 100 and 4 rows higher than the line cell; bottom scan from line height + 2.
    CharRowRange MeasureCharHeight(const GlyphSet& set);

    // Largest ink width of the set (a glyph without ink counts 8).
    int FixedCellWidth(const GlyphSet& set);

    // Ink columns of ch drawn alone at (drawX, 0).
    InkColumns inkColumnsAt(char16_t ch, int drawX);

    GlyphPlacement MeasureGlyph(char16_t ch, int widthMode, int fixedCellWidth);

    // The (Right - Left) x CharHeight image cut from the glyph's surface at (Left, TopRow);
    // parts outside the surface come out as paper.
    MonoImage CutGlyphImage(char16_t ch, const GlyphPlacement& placement,
                            const CharRowRange& range);

    // Where each glyph of the set stands for a library that draws from a pen on the baseline
    // (same rules as the preview refresh): its placement (strip width, and the columns from
    // the pen to the strip image's first column, Left - drawX), the face's own advance; the
    // rows of the strip's cell `range` above the baseline, and the space's advance.
    struct PenMetrics {
        std::vector<GlyphPlacement> placements;
        std::vector<int> advances;
        int ascent = 0;
        int spaceAdvance = 0;
    };
    PenMetrics penMetrics(const GlyphSet& set, int widthMode, const CharRowRange& range);

private:
    struct InkProfile {
        // Bitmap columns that hold ink on rows inside the line cell, ascending.
        std::vector<int> columns;
    };
    const InkProfile& profile(char16_t ch);

    render::TextRenderer& m_renderer;
    std::u16string m_rawText;
    int m_glyphSurfaceWidth = 0;
    int m_above = 0; // rows of ink above the face's ascender
    int m_below = 0; // rows of ink below the face's line cell
    std::unordered_map<char16_t, InkProfile> m_profiles;
};

struct StripEntry {
    MonoImage image;
    char16_t code = 0;
};

// The ordered glyph images with their codes, and the one-line header shown above them.
struct GlyphStrip {
    std::vector<StripEntry> entries;
    std::string header;
};

struct RenderResult {
    CharRowRange range;
    std::string heightLabel; // "<CharHeight> px"
    GlyphStrip strip;
};

// The preview refresh: measures the character height and renders every glyph of the
// set. Nothing (nullopt) for a blank text. `faceText` and `sizeText` are used as typed in
// the strip header.
std::optional<RenderResult> RenderGlyphImages(render::TextRenderer& renderer,
                                              std::u16string_view rawText,
                                              const std::string& faceText,
                                              const std::string& sizeText, int style,
                                              int widthMode);

// The widths the generator measures again for each glyph of the set (same rules, same
// inputs as the preview refresh).
std::vector<int> measureGlyphWidths(render::TextRenderer& renderer, std::u16string_view rawText,
                                    int widthMode);

} // namespace glyphmill::fontconv
