#pragma once

#include "common/mono_image.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Two-level text rendering with FreeType, faces found through fontconfig. Text is drawn
// black on white without smoothing; the top of the line cell is row 0 of a drawn line and
// the baseline lies at row ascender(). Advances are the glyphs' hinted advances, without
// kerning or shaping.
namespace glyphmill::render {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum FontStyleIndex { kRegular = 0, kBold = 1, kItalic = 2, kBoldItalic = 3 };

struct ResolvedFace {
    std::string file;
    std::string family;
};

struct FontRequest {
    std::string face;   // as typed; fontconfig picks a substitute for an unknown face
    int pixelSize = 16; // em size in pixels
    int style = kRegular;
    // A font file to read instead (TrueType, OpenType, PCF, BDF; the face within a
    // collection): no fontconfig, no substitute. A bitmap font (PCF, BDF) is drawn from the
    // strike whose height is the pixel size; another size is refused naming the strikes.
    // Bold and italic are made from the face as fontconfig would (emboldened, slanted).
    std::string file = {};
    int faceIndex = 0;
};

// Points to pixels at 96 DPI: round(pt * 96 / 72), 12 pt -> 16 px.
int pointsToPixels(int points);

// The renderers of a run remember the matches they found (a preview refresh then skips the
// match cache file); this forgets them, so that the next renderer asks the cache or
// fontconfig again. For the tests of the cache, which must not be answered by what earlier
// tests in the same process found.
void forgetRememberedMatches();

// One rendered character: its ink bitmap placed relative to the pen on the baseline.
struct GlyphBitmap {
    int left = 0; // columns from the pen position to the bitmap's first column
    int top = 0;  // rows from the baseline up to the bitmap's first row
    int width = 0;
    int rows = 0;
    int advance = 0;                  // pixels
    int pitch = 0; // bytes per row of ink bits
    // One block: the rows of ink bits (leftmost pixel in the top bit), then a byte per row
    // and a byte per column, 1 where that row or column holds ink.
    std::vector<std::uint8_t> bits;
    bool hasInk = false;

    const std::uint8_t* row(int r) const { return bits.data() + static_cast<size_t>(r) * pitch; }
    bool at(int c, int r) const { return (row(r)[c >> 3] & (0x80 >> (c & 7))) != 0; }
    bool rowHasInk(int r) const { return bits[static_cast<size_t>(rows * pitch + r)] != 0; }
    bool columnHasInk(int c) const {
        return bits[static_cast<size_t>(rows * pitch + rows + c)] != 0;
    }
};

// A coverage value (0..255) as one of the 2^bits levels of an anti-aliased glyph:
// round(coverage * (2^bits - 1) / 255).
int quantizeCoverage(int coverage, int bits);

// One character rendered with smoothing: its levels (0 paper .. 2^bits - 1 ink) row by row,
// placed relative to the pen on the baseline as GlyphBitmap's bits are.
struct GreyGlyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<std::uint8_t> levels; // width * rows
    bool hasInk = false;              // some level above 0
    int at(int c, int r) const { return levels[static_cast<size_t>(r) * width + c]; }
};

class TextRenderer {
public:
    explicit TextRenderer(const FontRequest& request); // throws RenderError
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    int ascender() const;
    int descender() const;  // zero or negative
    int lineHeight() const; // ascender - descender
    int pixelSize() const;  // the em size asked for
    std::string matchedFamily() const;
    std::string matchedFile() const;

    // Control characters (C0, C1) draw nothing and advance 0; a character the face lacks
    // draws the face's missing-glyph symbol.
    const GlyphBitmap& glyph(char16_t ch);
    // The character anti-aliased (FreeType's light hinting, normal rendering), its coverage in
    // 2^bits levels (bits 2 or 4); the metrics are the smooth glyph's own. A bitmap font's
    // strike has only ink and paper: its ink is the top level.
    GreyGlyph greyGlyph(char16_t ch, int bits);
    // The face has a glyph of its own for the character (not the missing-glyph symbol).
    bool hasCharacter(char16_t ch) const;
    int advance(char16_t ch) { return glyph(ch).advance; }
    int advanceOf(std::u16string_view text);

    // Draws the text with the top of its line cell at (x, y), ink over what is there.
    void drawText(MonoImage& surface, std::u16string_view text, int x, int y);

    // The pixel sizes of a bitmap font file's strikes, smallest first; empty for a scalable
    // font. Throws RenderError when the file cannot be read as a font.
    static std::vector<int> bitmapStrikes(const std::string& file, int faceIndex = 0);
    // The installed families nearest to `face` by their spelling (case aside), nearest first.
    // The file and family an installed face resolves to, as a renderer of it would load
    // them, without loading the face.
    static ResolvedFace resolveInstalled(const std::string& face, int style);
    static std::vector<std::string> closestFaces(const std::string& face, size_t count = 3);
    // True when fontconfig takes `matchedFamily` for the face asked: the same family, or one it
    // names as the same face under another name (a metric alias, Arial -> Liberation Sans),
    // not a fallback of the generic family; a generic family (sans-serif, monospace, ...)
    // takes whatever the system chooses.
    static bool resolvesAsAsked(const std::string& face, const std::string& matchedFamily);
    // Family names of the installed scalable faces, sorted, each once.
    static std::vector<std::string> installedFaces();
    // The FreeType library's version ("2.12.1"): outputs change with it.
    static std::string freetypeVersion();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace glyphmill::render
