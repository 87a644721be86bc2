#include "libfonts/font_format.h"

#include "common/text.h"
#include "libfonts/bdf.h"
#include "libfonts/gfxfont.h"
#include "libfonts/library_font.h"
#include "libfonts/lvgl_font.h"
#include "libfonts/u8g2_font.h"

namespace glyphmill::libfonts {

namespace {
struct FormatName {
    FontFormat format;
    const char* key;
    const char* caption;
};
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
    return "module";
}

const char* formatCaption(FontFormat format) {
    for (const FormatName& f : kFormats)
        if (f.format == format)
            return f.caption;
    return "";
}

std::optional<FontFormat> parseFontFormat(std::string_view key) {
    const std::string k = foldCase(trimView(key));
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
    return ".c";
}

std::string saveFilterFor(std::string_view extension) {
    if (extension == ".bdf")
        return "BDF font (*.bdf)|*.bdf|All files (*)|*";
    if (extension == ".c")
        return "C source (*.c)|*.c|All files (*)|*";
    return "C header (*.h)|*.h|All files (*)|*";
}

LibraryOutput writeLibraryFormat(FontFormat format, const fontmodel::Font& font,
                                 const LibraryWriteOptions& options) {
    const LibraryFontResult lib = libraryFont(font);
    LibraryOutput out;
    if (!lib.unmapped.empty()) {
        out.note = std::to_string(lib.unmapped.size()) +
                   " codes of the font have no character in Windows-1250 and are left out:";
        for (char32_t c : lib.unmapped)
            out.note += " " + std::to_string(static_cast<unsigned>(c));
    }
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
        gfx.name = options.name;
        GfxFontOutput g = writeGfxFont(lib.font, gfx);
        out.text = std::move(g.text);
        out.extension = formatExtension(format);
        out.flashBytes = g.flashBytes;
        out.flashTarget = "on AVR";
        out.warning = g.warning;
        break;
    }
    case FontFormat::Lvgl: {
        LvglOptions lvgl;
        lvgl.name = options.name;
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
        u8g2.name = options.name.empty() ? std::string() : "u8g2_font_" + options.name;
        u8g2.title = options.title;
        U8g2FontOutput u = writeU8g2Font(lib.font, u8g2);
        out.text = std::move(u.text);
        out.extension = formatExtension(format);
        out.flashBytes = u.bytes.size();
        out.flashTarget = "on AVR";
        break;
    }
    case FontFormat::Module:
        throw LibraryFontError("The module format is written by the module generator");
    }
    return out;
}

} // namespace glyphmill::libfonts
