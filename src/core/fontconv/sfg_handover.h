#pragma once

#include <stdexcept>
#include <string>

namespace glyphmill::fontconv {

// The platform's text for a strict integer conversion that fails.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// StrToInt: decimal whole number or ConversionError "'<text>' is not a valid integer value".
int strToInt(const std::string& text);

// The six values the main window hands to the Vered Azez Izevazure ("SFG Go !").
struct SfgHandOver {
    std::u16string text;     // the memo with every CR and LF removed
    std::u16string glyphSet; // BuildGlyphSet of the memo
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
