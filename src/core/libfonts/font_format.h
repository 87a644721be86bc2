#pragma once

#include "fontmodel/font.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The formats a font is written in: the program's own module (the default) or a display
// library's. One place names them for the output panel, the export window, the profiles and
// the command line, and writes a font model in a library format.
namespace glyphmill::libfonts {

enum class FontFormat { Module, Bdf, GfxFont, Lvgl, U8g2 };

// "module", "bdf", "gfxfont", "lvgl", "u8g2": the names the profiles and the command line use.
const char* formatKey(FontFormat format);
// "Glyphmill module (FONT_INFO)", "BDF 2.1", "Adafruit GFX (GFXfont)": what the lists show.
const char* formatCaption(FontFormat format);
// A key (case-insensitive; "gfx" too), or nullopt.
std::optional<FontFormat> parseFontFormat(std::string_view key);
// "module, bdf, gfxfont": for messages.
std::string formatKeyList();

// The entries of a format list (the output panel's, the export window's): each format, and
// the Adafruit GFX font once more with 16-bit codes.
struct FormatChoice {
    FontFormat format;
    bool wideRange;
    const char* caption;
};
const std::vector<FormatChoice>& formatChoices();
// The entry of a format (its key, "" for the module) and the 16-bit choice; 0 for a key
// not in the list.
int formatChoiceIndex(std::string_view key, bool wideRange);

struct LibraryWriteOptions {
    std::string codePage;   // the module's declared code page (8-bit formats)
    bool wideRange = false; // GFXfont: 16-bit Unicode codes on request
    std::string title;      // the first comment line of the C formats
    std::string name;       // the C name of the font record as chosen (--name): taken as it is
    // Without a chosen name, the stem the library's own naming is built on ("DejaVuSans16px":
    // DejaVuSans16px7b for GFX, u8g2_font_DejaVuSans16px_tr for u8g2); empty: from the font's
    // name and size.
    std::string baseName;
};

// The library's conventional name of a font from a stem: GFX adds 7b, or 8b when a code lies
// past 0x7F (as fontconvert does); u8g2 puts u8g2_font_ in front and _t with the character
// set's letter behind (n digits and time punctuation, u 32-95, r 32-127, f up to 255, e past
// it); LVGL and BDF take the stem as it is.
std::string conventionalFontName(FontFormat format, std::string_view base, const std::vector<char32_t>& codes);

struct LibraryOutput {
    std::string text;
    std::string name;      // the font record's C name (empty for BDF)
    std::string extension; // ".bdf", ".h", ".c"
    std::uint64_t flashBytes = 0; // what the firmware holds (0 for an exchange format)
    std::string flashTarget;      // what the figure counts for: "on AVR", "on a 32-bit target"
    std::string warning;
    std::string note; // codes of a hand-drawn font left out, and the like
};

// The file extension of the format's text: ".bdf", ".h" (GFXfont), ".c" (LVGL, u8g2, the
// module's source).
const char* formatExtension(FontFormat format);

// "BDF font (*.bdf)|*.bdf", "C header (*.h)|*.h", ...: a save dialog's filter for an extension.
std::string saveFilterFor(std::string_view extension);

// The font in a library format (not Module). Throws LibraryFontError when the format cannot
// hold it.
LibraryOutput writeLibraryFormat(FontFormat format, const fontmodel::Font& font,
                                 const LibraryWriteOptions& options);

} // namespace glyphmill::libfonts
