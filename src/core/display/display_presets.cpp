/*
 * Holds a fixed table of display controller presets, along with helpers that look one up by key,
 * list the keys, report which of the user's settings differ from a preset, and write a preset as
 * the option text that selects it. Mono presets are described by orientation and inversion; colour
 * presets by colour format, byte order and e-paper plane inversion. Each helper branches on the
 * preset's kind and looks only at that kind's fields.
 */
#include "display/display_presets.h"

#include "common/text.h"

namespace glyphmill::display {

// The function-local static is built once, on the first call, and lives until the program ends, so
// findPreset can return pointers into it.
const std::vector<DisplayPreset>& displayPresets() {
    using K = PresetKind;
    // Page controllers: a byte is 8 rows of one column, the top row in bit 0, the pages top to
    // bottom (T2B). Horizontal controllers and e-paper RAM: a byte is 8 columns, the left one
    // in bit 7 (R2L). The 1-bit outputs light a pixel where the picture is not black (an OLED
    // lit, an e-paper white).
    static const std::vector<DisplayPreset> list = {
        {"ssd1306-128x64", "SSD1306 128x64 OLED", K::Mono, 128, 64, "T2B", false, "", false, false, false,
         "page buffer: 8 pages of 128 column bytes, top pixel in bit 0"},
        {"ssd1306-128x32", "SSD1306 128x32 OLED", K::Mono, 128, 32, "T2B", false, "", false, false, false,
         "page buffer: 4 pages of 128 column bytes, top pixel in bit 0"},
        {"ssd1309-128x64", "SSD1309 128x64 OLED", K::Mono, 128, 64, "T2B", false, "", false, false, false,
         "the SSD1306's page buffer"},
        {"sh1106-128x64", "SH1106 128x64 OLED", K::Mono, 128, 64, "T2B", false, "", false, false, false,
         "page buffer 128 wide; the panel sits at column 2 of the 132-column RAM: that offset is the "
         "driver's, not the data's"},
        {"pcd8544-84x48", "PCD8544 84x48 (Nokia 5110)", K::Mono, 84, 48, "T2B", false, "", false, false, false,
         "6 banks of 84 column bytes, top pixel in bit 0 (horizontal addressing)"},
        {"st7920-128x64", "ST7920 128x64 (graphic mode)", K::Mono, 128, 64, "R2L", false, "", false, false, false,
         "horizontal bytes, the left pixel in bit 7, rows top to bottom (the driver splits the two halves)"},
        {"uc1701-128x64", "UC1701 128x64", K::Mono, 128, 64, "T2B", false, "", false, false, false,
         "page buffer, top pixel in bit 0"},
        {"st7565-128x64", "ST7565 128x64", K::Mono, 128, 64, "T2B", false, "", false, false, false,
         "page buffer, top pixel in bit 0"},
        {"ssd1322-256x64", "SSD1322 256x64 grey OLED", K::Colour, 256, 64, "", false, "grey4", false, false, false,
         "16 grey levels, two pixels a byte, the left one in the high nibble"},
        {"st7735-128x160", "ST7735 128x160 TFT (16-bit)", K::Colour, 128, 160, "", false, "565", true, false, false,
         "RGB565, the high byte first as the SPI bus sends it"},
        {"st7735-128x160-12bit", "ST7735 128x160 TFT (12-bit)", K::Colour, 128, 160, "", false, "444", false, false,
         false, "RGB444, two pixels in three bytes (COLMOD 0x03)"},
        {"st7789-240x240", "ST7789 240x240 TFT", K::Colour, 240, 240, "", false, "565", true, false, false,
         "RGB565, the high byte first"},
        {"st7789-240x320", "ST7789 240x320 TFT", K::Colour, 240, 320, "", false, "565", true, false, false,
         "RGB565, the high byte first"},
        {"ili9341-240x320", "ILI9341 240x320 TFT", K::Colour, 240, 320, "", false, "565", true, false, false,
         "RGB565, the high byte first; a panel wired BGR (MADCTL BGR bit) takes bgr565"},
        {"ili9488-320x480", "ILI9488 320x480 TFT (SPI)", K::Colour, 320, 480, "", false, "666", false, false, false,
         "RGB666 in three bytes (its SPI interface takes 18-bit colour only)"},
        {"epd-2in9-bw", "E-paper 2.9\" 128x296 black/white", K::Mono, 128, 296, "R2L", false, "", false, false, false,
         "1 bit a pixel, the left pixel in bit 7, 1 = white"},
        {"epd-4in2-grey", "E-paper 4.2\" 400x300 4 greys", K::Colour, 400, 300, "", false, "grey2", false, false, false,
         "2 bits a pixel, four to a byte, the left one in the top bits"},
        {"epd-2in13-bwr", "E-paper 2.13\" 104x212 black/white/red", K::Colour, 104, 212, "", false, "epaper", false,
         false, false, "two planes: black/white (1 = white), then red (1 = red)"},
        {"epd-2in9-bwr-il0373", "E-paper 2.9\" 128x296 black/white/red (IL0373)", K::Colour, 128, 296, "", false,
         "epaper", false, false, true, "two planes: black/white (1 = white), then red (0 = red)"},
    };
    return list;
}

const DisplayPreset* findPreset(std::string_view key) {
    // The asked key is trimmed and case-folded, so " SSD1306-128x64 " finds "ssd1306-128x64".
    // Every table key is lower case, so an exact compare is enough; no match gives nullptr.
    const std::string k = foldCase(trimView(key));
    for (const DisplayPreset& p : displayPresets())
        if (k == p.key)
            return &p;
    return nullptr;
}

// Keys come in table order, with ", " added only after the first: "ssd1306-128x64, ssd1306-128x32,
// …".
std::string presetKeyList() {
    std::string out;
    for (const DisplayPreset& p : displayPresets())
        out += (out.empty() ? "" : ", ") + std::string(p.key);
    return out;
}

// Returns the names of the setting groups that differ, with "size" first; an empty result means
// the fields match the preset.
std::vector<std::string> presetDifferences(const DisplayPreset& p, const PresetFields& f) {
    std::vector<std::string> out;
    if (f.width != p.width || f.height != p.height)
        out.emplace_back("size");
    // Mono presets compare orientation case-folded on both sides, and colour fields play no part.
    if (p.kind == PresetKind::Mono) {
        if (foldCase(f.orientation) != foldCase(p.orientation))
            out.emplace_back("orientation");
        if (f.inverted != p.inverted)
            out.emplace_back("inversion");
        return out;
    }
    // Byte order only matters for the 16-bit formats; the other formats have no byte order to
    // check.
    const bool sixteen = std::string(p.colourFormat) == "565" || std::string(p.colourFormat) == "bgr565";
    // Only the user's format is folded; the table's formats are already lower case. A format that
    // differs reports "format" alone, because byte order means nothing across formats.
    if (foldCase(f.colourFormat) != p.colourFormat)
        out.emplace_back("format");
    else if (sixteen && f.bigEndian != p.bigEndian)
        out.emplace_back("byte order");
    // Plane inversion is compared only when both the preset and the user's fields use the e-paper
    // format.
    if (std::string(p.colourFormat) == "epaper" && foldCase(f.colourFormat) == "epaper" &&
        (f.invertBlackWhite != p.invertBlackWhite || f.invertRed != p.invertRed))
        out.emplace_back("planes");
    return out;
}

// True for mono presets with the T2B orientation, which the table uses for page controllers; R2L
// presets such as the ST7920 and the black/white e-paper give false.
bool takesPageColumns(const DisplayPreset& p) {
    return p.kind == PresetKind::Mono && std::string(p.orientation) == "T2B";
}

// A mono T2B 128x64 preset gives "128x64, mono --orientation T2B". A 240x240 preset in 565 with
// bigEndian set gives "240x240, rgb -f 565 -b big".
std::string presetSettings(const DisplayPreset& p) {
    std::string out = std::to_string(p.width) + "x" + std::to_string(p.height) + ", ";
    if (p.kind == PresetKind::Mono) {
        out += "mono --orientation " + std::string(p.orientation);
        if (p.inverted)
            out += " --inverted";
        return out;
    }
    out += "rgb -f " + std::string(p.colourFormat);
    if (p.bigEndian)
        out += " -b big";
    if (p.invertBlackWhite)
        out += " --invert-bw";
    if (p.invertRed)
        out += " --invert-red";
    return out;
}

} // namespace glyphmill::display
