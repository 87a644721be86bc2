#pragma once

#include "common/raster.h"

// The colours in which the picture is held: those of the target panel. Exporters do not
// look at them: for them a pixel is lit when it is not black.
namespace glyphmill::mono {

struct ColourScheme {
    ColorRef ink = makeColorRef(0x00, 0xFF, 0xFF);
    ColorRef bandInk = makeColorRef(0xFF, 0xFF, 0x00);
    ColorRef paper = kBlack;
    ColorRef grid = makeColorRef(0x42, 0x42, 0x51);
    ColorRef background = makeColorRef(0x42, 0x42, 0x51);
    bool twoColour = true;        // "two color display": rows 0..15 in the band ink
    bool whiteBackground = false; // "mono - white background"

    // Ink of row r: the band ink in rows 0..15 when "two color display" is on.
    ColorRef inkOfRow(int row) const { return row < 16 && twoColour ? bandInk : ink; }

    static ColourScheme bluePanel(bool twoColour); // the start-up scheme with twoColour
    static ColourScheme whitePanel();              // "white" instead of "blue"
    static ColourScheme monoWhiteBackground();     // black ink on white paper
    bool operator==(const ColourScheme&) const = default;
};

// The recolouring rules, each over every pixel, row by row from the top.
// Dark rule: not black -> ink of its row, else paper.
void applyDarkRule(Raster& picture, const ColourScheme& scheme);
// Leave-white rule: exactly white -> ink of its row, else paper.
void applyLeaveWhiteRule(Raster& picture, const ColourScheme& scheme);
// Dark inversion: not black -> paper, else ink of its row.
void applyDarkInversion(Raster& picture, const ColourScheme& scheme);
// White rule: not white -> black, white stays.
void applyWhiteRule(Raster& picture);

// Re-applying the scheme: the white rule in the white-background scheme, else the dark rule.
void reapplyScheme(Raster& picture, const ColourScheme& scheme);

} // namespace glyphmill::mono
