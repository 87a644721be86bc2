#pragma once

#include <string>
#include <vector>

namespace glyphmill::fontconv {

// The two credit lines of the own-includes start template.
inline constexpr const char* kCreditAuthorLine = "*       Autor: the Glyphmill developers";
inline constexpr const char* kCreditWebLine = "*       glyphmill.org";

// The 8-line start template of the own-includes block.
std::vector<std::string> defaultOwnIncludes();

// How the generated font module looks; one record for the whole program.
struct OutputSettings {
    int HeightMode = 0; // 0 "Fixed"; 1 "Tighest": the cropped layout (each glyph's rows cut to its ink)
    int WidthMode = 0; // 0 "Fixed", anything else "Tighest"
    int InterspacePixels = 3;
    int SpacePixels = 2;
    std::string Type8Bit = "uint8_t";
    std::string Type16Bit = "uint16_t";
    std::string BitmapsFormat = "const uint8_t {0}Bitmaps[] PROGMEM";
    std::string CharInfoFormat = "const FONT_CHAR_INFO {0}Descriptors[] PROGMEM";
    std::string FontInfoFormat = "const FONT_INFO {0} PROGMEM";
    std::vector<std::string> OwnIncludes = defaultOwnIncludes();
    // The flash the target has for the module, in bytes; a module that takes more is
    // generated with a warning. 0: not set (nothing is guessed).
    long long FlashBytes = 0;
    // Characters the face has no glyph for are left out of the module (an empty descriptor in
    // the table) instead of drawn as the face's "missing" box.
    bool SkipMissing = false;
    // The module's character codes: empty for Unicode (the table indexed by each
    // character's Unicode value), else an 8-bit code page ("windows-1250"): every
    // character indexed by its byte there.
    std::string CodePage;
    // The index of the table: false, one descriptor for every code from the first character
    // to the last; true, the "ranges" layout: descriptors only for runs of codes, found
    // through a table of ranges (16-bit codes, so any character of the Basic Multilingual
    // Plane), in its own record type.
    bool RangesLayout = false;
    // Text drawing C beside the font: a UTF-8 reader, the glyph lookup and a string drawer.
    bool LookupRoutine = false;
    // The glyph bits run-length coded (the compressed layout, rows only); the text drawing C,
    // which decodes them, then always comes with the module.
    bool Compressed = false;
    // The bitmaps in parts of at most 32,767 bytes (avr-gcc's largest object), each glyph in
    // one part, read with far reads beyond 64 KiB by the generated drawString, which then
    // always comes with the module.
    bool SplitArrays = false;
    // The format "Generuj" writes: empty for the module above, else a display library's
    // format by its key ("bdf", "gfxfont"); the module's own settings then do not apply.
    std::string FontFormat;
    // An Adafruit GFX font of 16-bit Unicode codes instead of 8-bit ones (which the stock
    // library's write() cannot draw past 0xFF).
    bool GfxWideRange = false;
    // 1: every pixel ink or paper; 2 or 4: anti-aliased glyphs, each pixel one of 4 or 16
    // levels (the display libraries' formats that blend them: LVGL).
    int BitsPerPixel = 1;

    bool operator==(const OutputSettings&) const = default;
};

} // namespace glyphmill::fontconv
