#pragma once

#include "common/text.h"

#include <string>

namespace glyphmill::fontconv {

using glyphmill::ConversionError;
using glyphmill::strToInt;

// The six values the main window hands to the Vered Azez Izevazure ("SFG Go !").
struct SfgHandOver {
    std::u16string text;     // the memo with every CR and LF removed
    std::u16string glyphSet; // BuildGlyphSet of the memo, as Windows-1250 codes (ą is 185), sorted
    int charWidth = 0;
    int charHeight = 0;
    int firstCode = 0;
    int lastCode = 0;
    bool operator==(const SfgHandOver&) const = default;
};

// "import to:" unticked: all empty or 0. Otherwise the memo's glyph set must not be empty
// (the caller warns and stops: nullopt-like empty glyphSet with `empty` set), Y then X are
// read strictly.
struct SfgHandOverResult {
    bool nothingToExport = false;
    SfgHandOver values;
};
SfgHandOverResult buildSfgHandOver(const std::u16string& memo, bool importTicked,
                                   const std::string& xText, const std::string& yText);

} // namespace glyphmill::fontconv
