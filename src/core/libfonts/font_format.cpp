/*
 * Maps each FontFormat to its key, caption and file extension, parses keys back, and writes a font
 * model in a display library's format. The lookups share the kFormats table, while the list of
 * choices is kept separately because GFX appears in it twice. writeLibraryFormat converts the
 * model to a LibraryFont once and settles the record's C name, from a chosen name or the
 * conventional name built on a stem. It then notes the codes left unmapped and refuses
 * anti-aliased fonts for every format but LVGL. Finally it hands the font to that format's writer
 * and gathers the text, flash figure and warning into one LibraryOutput.
 */
#include "libfonts/font_format.h"

#include "common/text.h"
#include "libfonts/bdf.h"
#include "libfonts/gfxfont.h"
#include "libfonts/library_font.h"
#include "libfonts/lvgl_font.h"
#include "libfonts/u8g2_font.h"

#include <algorithm>

namespace glyphmill::libfonts {

namespace {
// One row of the format table: the enum value, the key that profiles and the command line use, and
// the caption that lists show.
struct FormatName {
    FontFormat format;
    const char* key;
    const char* caption;
};
// formatKey, formatCaption, parseFontFormat and formatKeyList all read this table; formatExtension
// and writeLibraryFormat switch on the enum separately.
constexpr FormatName kFormats[] = {
    {FontFormat::Module, "module", "Glyphmill module (FONT_INFO)"},
    {FontFormat::Bdf, "bdf", "BDF 2.1"},
    {FontFormat::GfxFont, "gfxfont", "Adafruit GFX (GFXfont)"},
    {FontFormat::Lvgl, "lvgl", "LVGL (lv_font_fmt_txt)"},
    {FontFormat::U8g2, "u8g2", "u8g2"},
};
} // namespace

const char* formatKey(FontFormat format) {
    for (const FormatName& f : kFormats)
        if (f.format == format)
            return f.key;
    // A value without a row falls back to the module's key.
    return "module";
}

const char* formatCaption(FontFormat format) {
    for (const FormatName& f : kFormats)
        if (f.format == format)
            return f.caption;
    // A value without a row gets an empty caption.
    return "";
}

std::optional<FontFormat> parseFontFormat(std::string_view key) {
    // Blanks are trimmed and case is folded first, so " BDF " parses as Bdf.
    const std::string k = foldCase(trimView(key));
    // The two aliases are tested before the table; any other spelling must equal a key.
    if (k == "gfx" || k == "adafruit")
        return FontFormat::GfxFont;
    for (const FormatName& f : kFormats)
        if (k == f.key)
            return f.format;
    return std::nullopt;
}

std::string formatKeyList() {
    std::string list;
    for (const FormatName& f : kFormats)
        list += (list.empty() ? "" : ", ") + std::string(f.key);
    return list;
}

const std::vector<FormatChoice>& formatChoices() {
    // Built once, on the first call. The indexes that formatChoiceIndex returns are positions in
    // this list, and GFX sits at both 2 and 3, once for each code width.
    static const std::vector<FormatChoice> choices = {
        {FontFormat::Module, false, "Glyphmill module (FONT_INFO)"},
        {FontFormat::Bdf, false, "BDF 2.1"},
        {FontFormat::GfxFont, false, "Adafruit GFX (GFXfont)"},
        {FontFormat::GfxFont, true, "Adafruit GFX, 16-bit codes"},
        {FontFormat::Lvgl, false, "LVGL (lv_font_fmt_txt)"},
        {FontFormat::U8g2, false, "u8g2"},
    };
    return choices;
}

int formatChoiceIndex(std::string_view key, bool wideRange) {
    // An empty key stands for the module; an unknown key gives 0, which is the module's entry.
    const auto format = key.empty() ? std::optional(FontFormat::Module) : parseFontFormat(key);
    if (!format)
        return 0;
    const auto& choices = formatChoices();
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].format == *format && (choices[i].wideRange == wideRange || *format != FontFormat::GfxFont))
            return static_cast<int>(i);
    return 0;
}

const char* formatExtension(FontFormat format) {
    switch (format) {
    case FontFormat::Bdf:
        return ".bdf";
    case FontFormat::GfxFont:
        return ".h";
    case FontFormat::Module:
    case FontFormat::Lvgl:
    case FontFormat::U8g2:
        break;
    }
    // Module, LVGL and u8g2 all fall through to C source.
    return ".c";
}

std::string saveFilterFor(std::string_view extension) {
    if (extension == ".bdf")
        return "BDF font (*.bdf)|*.bdf|All files (*)|*";
    if (extension == ".c")
        return "C source (*.c)|*.c|All files (*)|*";
    // Any extension other than .bdf or .c, ".h" included, gets the header filter.
    return "C header (*.h)|*.h|All files (*)|*";
}

std::string conventionalFontName(FontFormat format, std::string_view base, const std::vector<char32_t>& codes) {
    // The highest code decides the suffix; with no codes it is 0.
    const char32_t last = codes.empty() ? 0 : *std::max_element(codes.begin(), codes.end());
    switch (format) {
    case FontFormat::GfxFont:
        // Example: stem "Mono12px" with codes up to 0x7E gives "Mono12px7b"; a single code at 0xE9
        // makes it "Mono12px8b".
        return std::string(base) + (last > 0x7F ? "8b" : "7b");
    case FontFormat::U8g2: {
        // The "numbers" set is the digits through ':' plus a few signs. all_of is true on an empty
        // list, so a font without codes gets 'n'.
        const bool numbers = std::all_of(codes.begin(), codes.end(), [](char32_t c) {
            return (c >= U'0' && c <= U':') || c == U' ' || c == U'+' || c == U',' || c == U'-' || c == U'.' ||
                   c == U'/' || c == U'%' || c == U'$';
        });
        const bool from32 = std::all_of(codes.begin(), codes.end(), [](char32_t c) { return c >= 32; });
        // The tests run in order. Example: codes 32..126 are not all numbers and are all at least
        // 32, but the last, 126, is past 95, so the letter is 'r' and the name is
        // "u8g2_font_Mono12px_tr". Adding code 10 clears from32, giving 'f' while the last code is
        // at most 255.
        const char set = numbers ? 'n'
                         : from32 && last <= 95  ? 'u'
                         : from32 && last <= 127 ? 'r'
                         : last <= 255           ? 'f'
                                                 : 'e';
        return "u8g2_font_" + std::string(base) + "_t" + set;
    }
    default:
        return std::string(base);
    }
}

LibraryOutput writeLibraryFormat(FontFormat format, const fontmodel::Font& font,
                                 const LibraryWriteOptions& options) {
    // The model is converted once; its glyph codes feed the conventional name.
    const LibraryFontResult lib = libraryFont(font);
    LibraryOutput out;
    std::vector<char32_t> codes;
    for (const LibraryGlyph& g : lib.font.glyphs)
        codes.push_back(g.code);
    // The stem is the chosen base name, or the font name's identifier characters followed by the
    // pixel size and "px", passed through cIdentifier.
    const std::string base = !options.baseName.empty()
                                 ? options.baseName
                                 : cIdentifier(cIdentifierChars(lib.font.name) + std::to_string(lib.font.pixelSize) + "px",
                                               "font_");
    // BDF has no C record, so its name stays empty. A chosen name is used as given, without the
    // conventional suffixes.
    if (format != FontFormat::Bdf)
        out.name = options.name.empty() ? conventionalFontName(format, base, codes) : options.name;
    // Unmapped codes do not stop the write; they are listed in decimal in the note.
    if (!lib.unmapped.empty()) {
        out.note = std::to_string(lib.unmapped.size()) +
                   " codes of the font have no character in Windows-1250 and are left out:";
        for (char32_t c : lib.unmapped)
            out.note += " " + std::to_string(static_cast<unsigned>(c));
    }
    // This is checked before any writer runs, so nothing is half-written. It also comes before the
    // Module case, so an anti-aliased font asked for as a module gets this error instead of the
    // module one.
    if (lib.font.bitsPerPixel > 1 && format != FontFormat::Lvgl)
        throw LibraryFontError("The font has " + std::to_string(lib.font.bitsPerPixel) +
                               " bits a pixel (anti-aliased); " + formatCaption(format) +
                               " holds ink and paper only. Of the formats Glyphmill writes, LVGL takes "
                               "anti-aliased glyphs; choose it, or 1 bit a pixel.");
    switch (format) {
    case FontFormat::Bdf:
        out.text = writeBdf(lib.font);
        out.extension = formatExtension(format);
        break;
    case FontFormat::GfxFont: {
        GfxOptions gfx;
        gfx.codePage = options.codePage;
        gfx.wideRange = options.wideRange;
        gfx.title = options.title;
        gfx.name = out.name;
        GfxFontOutput g = writeGfxFont(lib.font, gfx);
        out.text = std::move(g.text);
        out.extension = formatExtension(format);
        // Only the GFX writer supplies a warning; its flash figure is passed through as well.
        out.flashBytes = g.flashBytes;
        out.flashTarget = "on AVR";
        out.warning = g.warning;
        break;
    }
    case FontFormat::Lvgl: {
        LvglOptions lvgl;
        lvgl.name = out.name;
        lvgl.title = options.title;
        LvglFontOutput l = writeLvglFont(lib.font, lvgl);
        out.text = std::move(l.text);
        out.extension = formatExtension(format);
        out.flashBytes = l.flashBytes;
        out.flashTarget = "about, on a 32-bit target (LVGL's pointers and records)";
        break;
    }
    case FontFormat::U8g2: {
        U8g2Options u8g2;
        u8g2.name = out.name;
        u8g2.title = options.title;
        U8g2FontOutput u = writeU8g2Font(lib.font, u8g2);
        out.text = std::move(u.text);
        out.extension = formatExtension(format);
        // A u8g2 font's flash figure is the length of its byte string.
        out.flashBytes = u.bytes.size();
        out.flashTarget = "on AVR";
        break;
    }
    case FontFormat::Module:
        // Every enum value has a case; BDF leaves flashBytes at 0.
        throw LibraryFontError("The module format is written by the module generator");
    }
    return out;
}

} // namespace glyphmill::libfonts
