#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Named display presets: what a controller's frame buffer takes, so that a user picks
// "SSD1306 128x64" instead of knowing it is a T2B page buffer. One table; each preset sets
// the panel's size and either the 1-bit layout (bit orientation, inversion) or the colour
// layout (format, byte order, e-paper plane inversions). Every field stays the user's to
// change afterwards.
namespace glyphmill::display {

enum class PresetKind { Mono, Colour };

struct DisplayPreset {
    const char* key;  // the command line's --preset value
    const char* name; // as a list shows it
    PresetKind kind;
    int width;
    int height;
    // Mono: the graphics page's orientation key (T2B, B2T, L2R, R2L) and inversion.
    const char* orientation;
    bool inverted;
    // Colour: the rgb command's --format key, the 16-bit byte order, the e-paper planes.
    const char* colourFormat;
    bool bigEndian;
    bool invertBlackWhite;
    bool invertRed;
    const char* description;
};

const std::vector<DisplayPreset>& displayPresets();
const DisplayPreset* findPreset(std::string_view key);
// "ssd1306-128x64, ...": for messages.
std::string presetKeyList();
// The fields a page shows, to compare with a preset.
struct PresetFields {
    int width = 0;
    int height = 0;
    std::string orientation; // mono
    bool inverted = false;
    std::string colourFormat; // colour: a --format key
    bool bigEndian = false;
    bool invertBlackWhite = false;
    bool invertRed = false;
};
// The names of the fields that differ from the preset ("size", "orientation", "format",
// "byte order", "inversion", "planes"), in that order; empty when the page shows the preset.
std::vector<std::string> presetDifferences(const DisplayPreset& preset, const PresetFields& fields);

// Whether the controller takes column bytes with the top row in bit 0 (a page buffer): a font
// for it is written in page columns, for the others in rows.
bool takesPageColumns(const DisplayPreset& preset);

// What the preset sets, in the command's option words ("--orientation T2B", "-f 565 -b big").
std::string presetSettings(const DisplayPreset& preset);

} // namespace glyphmill::display
