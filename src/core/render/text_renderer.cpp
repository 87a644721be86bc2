/*
 * Renders text with FreeType into one-bit and grey glyph bitmaps, using fontconfig to find
 * installed faces. A request names either a font file, opened directly, or a face resolved by
 * installedMatch. installedMatch tries this process's remembered matches, then the user's
 * FontMatchCache, then fontconfig, and stores fresh answers in both. TextRenderer's Impl owns a
 * FreeType library and face, sized once at construction. glyph caches each character's bitmap with
 * per-row and per-column ink flags, and drawText and advanceOf both go through that cache. Static
 * members answer questions about installed faces and font files without a renderer.
 */
#include "render/text_renderer.h"

#include "common/text.h"
#include "common/code_page.h"
#include "render/font_match_cache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_BDF_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <unistd.h>

namespace glyphmill::render {
namespace {

// A strike's pixel size: BDF's PIXEL_SIZE (y_ppem), else its height.
int strikeHeight(const FT_Bitmap_Size& strike) {
    // y_ppem is 26.6 fixed point, so adding 32 and shifting by 6 rounds to whole pixels: 832 (13.0
    // px) and 848 (13.25 px) both give 13.
    return strike.y_ppem > 0 ? static_cast<int>((strike.y_ppem + 32) >> 6) : strike.height;
}

FcConfig* fontConfig() {
    static std::once_flag once;
    static FcConfig* config = nullptr;
    // fontconfig is started once for the process, by whichever thread asks first; matching,
    // listing and substitution then all share the same configuration.
    std::call_once(once, [] {
        FcInit();
        config = FcConfigGetCurrent();
        // Hand fontconfig's caches back at exit, so leak checkers see a clean process.
        std::atexit([] { FcFini(); });
    });
    return config;
}

bool isControl(char16_t ch) {
    // C0 and C1 control characters and DEL get an empty glyph and are never loaded.
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

// Bold and italic become weight and slant in the pattern. After the configuration and default
// substitutions, FcFontMatch picks the best face, which may belong to another family. Properties
// missing from the answer keep FontMatch's defaults: an empty file, index 0, no emboldening and
// the identity matrix.
FontMatch matchWithFontconfig(const FontRequest& request) {
    const bool bold = request.style == kBold || request.style == kBoldItalic;
    const bool italic = request.style == kItalic || request.style == kBoldItalic;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.face.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, request.pixelSize);
    FcConfigSubstitute(fontConfig(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(fontConfig(), pattern, &result);
    FcPatternDestroy(pattern);
    if (!found)
        throw RenderError("No font could be found for \"" + request.face + "\"");
    FontMatch m;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    FcPatternGetString(found, FC_FILE, 0, &file);
    FcPatternGetString(found, FC_FAMILY, 0, &family);
    FcPatternGetInteger(found, FC_INDEX, 0, &m.index);
    FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
    // The matrix counts only when it is present and non-null. Its numbers are copied out because
    // it belongs to the found pattern, which is destroyed below.
    m.hasMatrix = FcPatternGetMatrix(found, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix;
    m.file = file ? reinterpret_cast<const char*>(file) : "";
    m.family = family ? reinterpret_cast<const char*>(family) : "";
    m.embolden = embolden == FcTrue;
    if (m.hasMatrix) {
        m.xx = matrix->xx;
        m.xy = matrix->xy;
        m.yx = matrix->yx;
        m.yy = matrix->yy;
    }
    FcPatternDestroy(found);
    return m;
}

// The folders and files whose times tell whether a remembered match still holds: every font
// folder fontconfig scans, its configuration files and their folders.
std::vector<std::string> fontconfigStamps() {
    std::vector<std::string> paths;
    // Each string list is read to its end and then released.
    auto take = [&](FcStrList* list) {
        if (!list)
            return;
        while (FcChar8* s = FcStrListNext(list))
            paths.emplace_back(reinterpret_cast<const char*>(s));
        FcStrListDone(list);
    };
    take(FcConfigGetFontDirs(fontConfig()));
    // Configuration files start at this index. Their parent folders are added as well, so a file
    // newly placed in a configuration folder changes a stamp.
    const size_t fontDirs = paths.size();
    take(FcConfigGetConfigFiles(fontConfig()));
    for (size_t i = fontDirs, n = paths.size(); i < n; ++i)
        paths.push_back(std::filesystem::path(paths[i]).parent_path().string());
    // Sorted and made unique, since one folder can be both a font folder and a configuration
    // file's parent.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

// Matches found in this run, so that a preview refresh does not read and check the match
// cache file each time. Like the list of installed faces, they hold for the whole run; a
// face whose file has gone since is looked up again.
class RememberedMatches {
public:
    std::optional<FontMatch> find(const std::string& key) {
        std::lock_guard lock(m_mutex);
        auto it = m_matches.find(key);
        if (it == m_matches.end())
            return std::nullopt;
        // A remembered file that can no longer be read drops its entry, so the next lookup goes to
        // the cache file or to fontconfig.
        if (::access(it->second.file.c_str(), R_OK) != 0) {
            m_matches.erase(it);
            return std::nullopt;
        }
        return it->second;
    }
    void remember(const std::string& key, const FontMatch& match) {
        std::lock_guard lock(m_mutex);
        m_matches[key] = match;
    }
    void forget() {
        std::lock_guard lock(m_mutex);
        m_matches.clear();
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::string, FontMatch> m_matches;
};

RememberedMatches& rememberedMatches() {
    static RememberedMatches matches;
    return matches;
}

// The user's cache file, read once a process (a build resolves dozens of faces).
std::optional<FontMatch> cachedMatch(const std::string& key) {
    static std::mutex mutex;
    // There is one FontMatchCache for the process, used under the mutex, so its file is loaded
    // once and its lazy load never runs on two threads at once.
    static FontMatchCache cache;
    std::lock_guard lock(mutex);
    return cache.find(key);
}

// An installed face's match: remembered in this process, else from the user's cache, else
// fontconfig's answer (then cached).
FontMatch installedMatch(const FontRequest& request, const std::string& key) {
    // A fresh fontconfig answer is stored through a new FontMatchCache, which loads the file
    // itself before rewriting it. cachedMatch's object keeps what it loaded earlier; the
    // remembered copy covers this run.
    if (auto remembered = rememberedMatches().find(key))
        return *remembered;
    FontMatch match;
    if (auto cached = cachedMatch(key)) {
        match = *cached;
    } else {
        match = matchWithFontconfig(request);
        FontMatchCache().store(key, match, fontconfigStamps());
    }
    rememberedMatches().remember(key, match);
    return match;
}

std::string matchKey(const FontRequest& request) {
    // Face, style and pixel size are joined by the 0x1F byte; the file and face index are not part
    // of the key. Face "Sans", style 0 and 16 px give Sans, 0x1F, 0, 0x1F, 16.
    return request.face + '\x1f' + std::to_string(request.style) + '\x1f' + std::to_string(request.pixelSize);
}

} // namespace

ResolvedFace TextRenderer::resolveInstalled(const std::string& face, int style) {
    // The answer comes through the same memory, cache and fontconfig path as a renderer's
    // installed face, and only its file and family are returned.
    const FontRequest request{face, 16, style, "", 0};
    const FontMatch match = installedMatch(request, matchKey(request));
    return {match.file, match.family};
}

void forgetRememberedMatches() {
    // Clears only this run's memory. The user's cache file, and the copy cachedMatch loaded from
    // it, stay as they are.
    rememberedMatches().forget();
}

int pointsToPixels(int points) {
    // Converts at 96 pixels and 72 points per inch: 12 pt gives 16 px, and 10 pt gives 13.33,
    // rounded to 13.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

// One renderer's FreeType library and face, freed by the destructor with the face first. cache
// maps each character asked for to its finished bitmap.
struct TextRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool embolden = false;
    std::string family;
    std::string file;
    int pixelSize = 0;
    std::unordered_map<char16_t, GlyphBitmap> cache;
    // A bitmap font of an 8-bit character set (ISO8859-2, KOI8-R, ...): FreeType gives no
    // Unicode character map for it, so a character is looked up by its byte in the set.
    std::optional<glyphmill::CodePage> charset;

    FT_UInt glyphIndex(char16_t ch) const {
        // With a charset, a character is first turned into its byte in that set. A character
        // outside the set gives glyph 0, FreeType's missing glyph.
        if (!charset)
            return FT_Get_Char_Index(face, ch);
        const auto byte = charset->byteOf(ch);
        return byte ? FT_Get_Char_Index(face, *byte) : 0;
    }
    // The character map of a bitmap font: Unicode, or the bytes of its 8-bit set.
    void selectBitmapCharmap() {
        // Nothing changes when a Unicode map exists or the face has no maps. Otherwise the BDF
        // charset names the 8-bit set, and, if it is known, the face's first map is taken as that
        // set's bytes.
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0 || face->num_charmaps == 0)
            return;
        const char* registry = nullptr;
        const char* encoding = nullptr;
        if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) != 0 || !registry)
            return;
        charset = glyphmill::codePageOfCharset(registry, encoding ? encoding : "");
        if (charset)
            FT_Set_Charmap(face, face->charmaps[0]);
    }

    // The face is freed before the library that made it.
    ~Impl() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

TextRenderer::TextRenderer(const FontRequest& request) : d(std::make_unique<Impl>()) {
    // The size is checked before FreeType is started, so nothing has been opened when this throws.
    if (request.pixelSize <= 0)
        throw RenderError("Font size must be a positive number of pixels");
    d->pixelSize = request.pixelSize;
    if (FT_Init_FreeType(&d->library) != 0)
        throw RenderError("FreeType could not be started");

    const std::string key = matchKey(request);
    FontMatch match;
    // A given file bypasses matching, the memory and the cache entirely.
    if (!request.file.empty()) {
        // The file itself; the style made from it as fontconfig makes a missing one.
        match.file = request.file;
        match.index = request.faceIndex;
        match.embolden = request.style == kBold || request.style == kBoldItalic;
        // An xy of 0.2 shifts each point right by a fifth of its height above the baseline, so a
        // 10 px tall stem leans 2 px.
        if (request.style == kItalic || request.style == kBoldItalic) {
            match.hasMatrix = true;
            match.xx = 1.0;
            match.xy = 0.2;
            match.yx = 0.0;
            match.yy = 1.0;
        }
    } else {
        match = installedMatch(request, key);
    }
    d->file = match.file;
    d->family = match.family;
    d->embolden = match.embolden;
    FT_Matrix ftMatrix{};
    if (match.hasMatrix) {
        // The matrix becomes FreeType's 16.16 fixed point: 1.0 becomes 65536 and 0.2 becomes
        // 13107.
        ftMatrix.xx = static_cast<FT_Fixed>(match.xx * 0x10000);
        ftMatrix.xy = static_cast<FT_Fixed>(match.xy * 0x10000);
        ftMatrix.yx = static_cast<FT_Fixed>(match.yx * 0x10000);
        ftMatrix.yy = static_cast<FT_Fixed>(match.yy * 0x10000);
    }
    const int index = match.index;
    const bool hasMatrix = match.hasMatrix;

    if (!request.file.empty()) {
        if (FT_New_Face(d->library, d->file.c_str(), index, &d->face) != 0)
            throw RenderError("The font file " + request.file + " cannot be read as a font" +
                              (index > 0 ? " (face " + std::to_string(index) + ")" : ""));
        // A face read from a file is named by its own family name, or by the file path when it has
        // none.
        d->family = d->face->family_name ? d->face->family_name : request.file;
        if (!FT_IS_SCALABLE(d->face)) {
            // A bitmap font: one of its strikes, at its own pixel size (BDF's PIXEL_SIZE,
            // which its ascent and descent together may exceed).
            std::string sizes;
            // A strike is used only when its height matches the requested size exactly. The
            // heights passed over are collected so the error can list them.
            for (int i = 0; i < d->face->num_fixed_sizes; ++i) {
                const int height = strikeHeight(d->face->available_sizes[i]);
                if (height == request.pixelSize) {
                    if (FT_Select_Size(d->face, i) != 0)
                        throw RenderError("The " + std::to_string(height) + " px strike of " +
                                          request.file + " cannot be read");
                    d->selectBitmapCharmap();
                    // A bitmap strike returns here, skipping the pixel sizing, the Unicode map and
                    // the transform below.
                    return;
                }
                sizes += (sizes.empty() ? "" : ", ") + std::to_string(height) + " px";
            }
            throw RenderError(request.file + " is a bitmap font without a " +
                              std::to_string(request.pixelSize) + " px strike; it has " +
                              (sizes.empty() ? std::string("none") : sizes));
        }
    } else if (d->file.empty() ||
               FT_New_Face(d->library, d->file.c_str(), index, &d->face) != 0) {
        throw RenderError("The font file of \"" + request.face + "\" cannot be read");
    }
    if (FT_Set_Pixel_Sizes(d->face, 0, static_cast<FT_UInt>(request.pixelSize)) != 0)
        throw RenderError("The font \"" + d->family + "\" cannot be scaled to " +
                          std::to_string(request.pixelSize) + " px");
    // The Unicode map is chosen where one exists; a failure is ignored and the face keeps its
    // default map.
    FT_Select_Charmap(d->face, FT_ENCODING_UNICODE);
    // The transform then applies to every later glyph load, in both glyph and greyGlyph.
    if (hasMatrix)
        FT_Set_Transform(d->face, &ftMatrix, nullptr);
}

TextRenderer::~TextRenderer() = default;


// Every scalable installed family is scored by edit distance to the request, both case-folded.
// Sorting the pairs puts ties in alphabetical order of family name.
std::vector<std::string> TextRenderer::closestFaces(const std::string& face, size_t count) {
    std::vector<std::pair<int, std::string>> scored;
    const std::string asked = foldCase(face);
    for (const std::string& family : installedFaces())
        scored.emplace_back(editDistance(asked, foldCase(family)), family);
    std::sort(scored.begin(), scored.end());
    std::vector<std::string> out;
    for (size_t i = 0; i < scored.size() && i < count; ++i)
        out.push_back(scored[i].second);
    return out;
}

// True when the match is the face asked for: the same name ignoring case, a generic family, or a
// family fontconfig's substitution binds to the asked name other than weakly.
bool TextRenderer::resolvesAsAsked(const std::string& face, const std::string& matchedFamily) {
    const std::string asked = foldCase(trim(face));
    const std::string used = foldCase(matchedFamily);
    // A generic family asks for the system's choice, whichever it is.
    static const std::set<std::string> generic{"sans-serif", "sans", "serif", "monospace", "mono",
                                               "cursive", "fantasy", "system-ui", "emoji", "math"};
    if (asked == used || generic.count(asked))
        return true;
    // The family list after fontconfig's substitutions: the name asked and the faces its
    // configuration binds to it strongly ("same": metric aliases) come first; the generic
    // family's fallbacks are bound weakly.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcConfigSubstitute(fontConfig(), pattern, FcMatchPattern);
    bool same = false;
    FcPatternIter it;
    if (FcPatternFindIter(pattern, &it, FC_FAMILY)) {
        const int n = FcPatternIterValueCount(pattern, &it);
        for (int i = 0; i < n && !same; ++i) {
            FcValue value;
            FcValueBinding binding = FcValueBindingWeak;
            if (FcPatternIterGetValue(pattern, &it, i, &value, &binding) != FcResultMatch || value.type != FcTypeString)
                continue;
            // Weak bindings are skipped, so a fallback reached only through a generic family does
            // not count as the face asked for.
            if (binding != FcValueBindingWeak &&
                foldCase(reinterpret_cast<const char*>(value.u.s)) == used)
                same = true;
        }
    }
    FcPatternDestroy(pattern);
    return same;
}

// Opens and closes its own FreeType library. Both are released before an unreadable file is
// reported. A scalable face gives an empty list; heights are sorted and duplicates dropped.
std::vector<int> TextRenderer::bitmapStrikes(const std::string& file, int faceIndex) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw RenderError("FreeType could not be started");
    std::vector<int> heights;
    const bool read = FT_New_Face(library, file.c_str(), faceIndex, &face) == 0;
    if (read && !FT_IS_SCALABLE(face))
        for (int i = 0; i < face->num_fixed_sizes; ++i)
            heights.push_back(strikeHeight(face->available_sizes[i]));
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!read)
        throw RenderError("The font file " + file + " cannot be read as a font");
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    return heights;
}

// The size metrics are whole pixels for scalable faces already; ceiling and floor keep
// the line cell around every glyph should a driver report fractions.
int TextRenderer::pixelSize() const {
    return d->pixelSize;
}

int TextRenderer::ascender() const {
    // The ascender is rounded up and the descender, negative below the baseline, rounded down. An
    // ascender of 15.3 px and a descender of -3.2 px give 16 and -4, a line height of 20.
    return static_cast<int>((d->face->size->metrics.ascender + 63) >> 6);
}

int TextRenderer::descender() const {
    return static_cast<int>(d->face->size->metrics.descender >> 6);
}

int TextRenderer::lineHeight() const {
    return ascender() - descender();
}

std::string TextRenderer::matchedFamily() const {
    return d->family;
}
std::string TextRenderer::matchedFile() const {
    return d->file;
}

bool TextRenderer::hasCharacter(char16_t ch) const {
    return d->glyphIndex(ch) != 0;
}

// Each character is rendered at most once per renderer. The returned reference stays valid while
// the renderer lives, since unordered_map does not move its elements when it grows.
const GlyphBitmap& TextRenderer::glyph(char16_t ch) {
    auto it = d->cache.find(ch);
    if (it != d->cache.end())
        return it->second;
    GlyphBitmap g;
    if (!isControl(ch)) {
        FT_UInt index = d->glyphIndex(ch);
        // Loaded with the mono hinting target. A failed load or render still caches a glyph
        // without bits; when the load itself fails, its advance is also zero.
        if (FT_Load_Glyph(d->face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0) {
            FT_GlyphSlot slot = d->face->glyph;
            if (d->embolden)
                FT_GlyphSlot_Embolden(slot);
            g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
                const FT_Bitmap& bm = slot->bitmap;
                g.left = slot->bitmap_left;
                g.top = slot->bitmap_top;
                g.width = static_cast<int>(bm.width);
                g.rows = static_cast<int>(bm.rows);
                g.pitch = (g.width + 7) / 8;
                const size_t bitBytes = static_cast<size_t>(g.pitch) * static_cast<size_t>(g.rows);
                // One buffer holds the packed bits, pitch bytes per row with the first pixel in
                // the high bit, then one ink flag per row and one per column. A 10×12 glyph has
                // pitch 2: 24 bit bytes, 12 row flags and 10 column flags, 46 bytes in all.
                g.bits.assign(bitBytes + static_cast<size_t>(g.rows) + static_cast<size_t>(g.width),
                              0);
                std::uint8_t* rowInk = g.bits.data() + bitBytes;
                std::uint8_t* colInk = rowInk + g.rows;
                // Bytes of ink bits ORed down the rows: which columns hold ink.
                std::array<std::uint8_t, 256> small{};
                std::vector<std::uint8_t> large;
                std::uint8_t* columnBits = small.data();
                // Column bits fit on the stack for a pitch of up to 256 bytes, that is glyphs up
                // to 2048 pixels wide; wider glyphs use the heap.
                if (g.pitch > static_cast<int>(small.size())) {
                    large.assign(static_cast<size_t>(g.pitch), 0);
                    columnBits = large.data();
                }
                const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
                for (int r = 0; r < g.rows; ++r) {
                    // FreeType's row pitch can differ from g.pitch, so each source row is
                    // addressed through the bitmap's own pitch.
                    const unsigned char* in = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
                    std::uint8_t* out = g.bits.data() + static_cast<size_t>(r) * g.pitch;
                    if (mono) {
                        std::copy_n(in, g.pitch, out);
                        if (g.width % 8) // FreeType leaves the padding bits clear; be sure
                            out[g.pitch - 1] &= static_cast<std::uint8_t>(0xFF00 >> (g.width % 8));
                    } else {
                        // Any other pixel mode is read as one coverage byte per pixel, with ink
                        // from 128 up.
                        for (int c = 0; c < g.width; ++c)
                            if (in[c] >= 128)
                                out[c >> 3] |= static_cast<std::uint8_t>(0x80 >> (c & 7));
                    }
                    std::uint8_t any = 0;
                    for (int b = 0; b < g.pitch; ++b) {
                        any |= out[b];
                        columnBits[b] |= out[b];
                    }
                    if (any) {
                        rowInk[r] = 1;
                        g.hasInk = true;
                    }
                }
                // A column has ink when its bit was set in any row.
                for (int c = 0; c < g.width; ++c)
                    colInk[c] = (columnBits[c >> 3] & (0x80 >> (c & 7))) ? 1 : 0;
            }
        }
    }
    return d->cache.emplace(ch, std::move(g)).first->second;
}

int quantizeCoverage(int coverage, int bits) {
    // Scales coverage 0 to 255 onto 0 to 2^bits−1, rounding half up. For 2 bits, 42 gives 0, 43
    // gives 1 and 128 gives 2.
    const int top = (1 << bits) - 1;
    return (std::clamp(coverage, 0, 255) * top * 2 + 255) / 510; // round half up
}

// A grey glyph is rendered afresh on every call, not cached, with light hinting and normal
// antialiasing. Its levels hold one byte per pixel from 0 to 2^bits−1, and a failure returns what
// has been filled in so far.
GreyGlyph TextRenderer::greyGlyph(char16_t ch, int bits) {
    GreyGlyph g;
    if (isControl(ch))
        return g;
    const FT_UInt index = d->glyphIndex(ch);
    if (FT_Load_Glyph(d->face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
        return g;
    FT_GlyphSlot slot = d->face->glyph;
    if (d->embolden)
        FT_GlyphSlot_Embolden(slot);
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.levels.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0);
    const int top = (1 << bits) - 1;
    // The level of every grey FreeType can give, looked up rather than computed per pixel.
    // FreeType's 256 greys (the normal rendering's) looked up in a table made once per width.
    static const auto tables = [] {
        std::array<std::array<std::uint8_t, 256>, 9> t{};
        for (int n = 1; n <= 8; ++n)
            for (int v = 0; v < 256; ++v)
                t[static_cast<size_t>(n)][static_cast<size_t>(v)] = static_cast<std::uint8_t>(quantizeCoverage(v, n));
        return t;
    }();
    std::array<std::uint8_t, 256> scaled{};
    const std::array<std::uint8_t, 256>* levelOf = &tables[static_cast<size_t>(std::clamp(bits, 1, 8))];
    // A bitmap with other than 256 greys is first stretched onto 0 to 255: with 5 greys, level 2
    // becomes 127 before quantizing.
    if (bm.num_grays != 256) {
        const int grays = std::clamp(static_cast<int>(bm.num_grays), 2, 256);
        for (int v = 0; v < grays; ++v)
            scaled[static_cast<size_t>(v)] = static_cast<std::uint8_t>(quantizeCoverage(v * 255 / (grays - 1), bits));
        levelOf = &scaled;
    }
    // Locals only in the loops: the output bytes could alias the glyph's fields otherwise.
    unsigned any = 0;
    const int width = g.width;
    const std::uint8_t* table = levelOf->data();
    std::uint8_t* out = g.levels.data();
    for (int r = 0; r < g.rows; ++r, out += width) {
        const unsigned char* in = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        unsigned rowAny = 0;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (int c = 0; c < width; ++c) {
                const std::uint8_t v = table[in[c]];
                out[c] = v;
                rowAny |= v;
            }
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int c = 0; c < width; ++c) {
                // A mono bitmap gives only no ink or full ink: 0 or the top level.
                const std::uint8_t v = (in[c >> 3] & (0x80 >> (c & 7))) ? static_cast<std::uint8_t>(top) : 0;
                out[c] = v;
                rowAny |= v;
            }
        }
        any |= rowAny;
    }
    // hasInk is tested after quantizing, so faint coverage that rounds to level 0 leaves the glyph
    // without ink.
    g.hasInk = any != 0;
    return g;
}

int TextRenderer::advanceOf(std::u16string_view text) {
    int total = 0;
    // Sums whole-pixel advances through the glyph cache, so any character not seen yet is rendered
    // and cached.
    for (char16_t ch : text)
        total += glyph(ch).advance;
    return total;
}

void TextRenderer::drawText(MonoImage& surface, std::u16string_view text, int x, int y) {
    // y is the top of the line, and the baseline lies ascender pixels below it. Only inked bits
    // are set; the surface's other pixels are left as they were.
    const int baseline = y + ascender();
    int pen = x;
    for (char16_t ch : text) {
        const GlyphBitmap& g = glyph(ch);
        const int x0 = pen + g.left;
        const int y0 = baseline - g.top;
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c)
                if (g.at(c, r))
                    surface.setInk(x0 + c, y0 + r, true);
        pen += g.advance;
    }
}

std::string TextRenderer::freetypeVersion() {
    // Asked once a run (a build keys every asset with it).
    static const std::string version = [] {
        // If FreeType cannot start, the version reads "unknown" rather than raising an error.
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            return std::string("unknown");
        FT_Int major = 0, minor = 0, patch = 0;
        FT_Library_Version(library, &major, &minor, &patch);
        FT_Done_FreeType(library);
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    }();
    return version;
}

std::vector<std::string> TextRenderer::installedFaces() {
    // Only scalable fonts are listed, each by its first family name. The set keeps each name once
    // and returns them sorted.
    std::set<std::string> names;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(fontConfig(), pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
                names.insert(reinterpret_cast<const char*>(family));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return {names.begin(), names.end()};
}

} // namespace glyphmill::render
