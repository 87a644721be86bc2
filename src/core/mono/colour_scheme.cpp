/*
 * Builds the panel colour schemes and recolours a raster under one of four rules. Each named
 * scheme starts from the struct's defaults and overrides only the fields it changes. Every rule
 * runs through one template that visits each pixel, top row first, and passes it the pixel's old
 * colour and its row, so that inkOfRow can give the band ink to rows 0..15. reapplyScheme chooses
 * between the white rule and the dark rule by whiteBackground alone.
 */
#include "mono/colour_scheme.h"

namespace glyphmill::mono {

ColourScheme ColourScheme::bluePanel(bool twoColour) {
    ColourScheme s;
    s.twoColour = twoColour;
    // With twoColour off, bandInk is made equal to ink, so the band row's colour matches the rest
    // even where twoColour is not consulted.
    s.bandInk = twoColour ? makeColorRef(0xFF, 0xFF, 0x00) : s.ink;
    return s;
}

ColourScheme ColourScheme::whitePanel() {
    ColourScheme s;
    s.twoColour = false;
    s.ink = kWhite;
    s.bandInk = kWhite;
    s.grid = makeColorRef(0x25, 0x25, 0x25);
    return s;
}

ColourScheme ColourScheme::monoWhiteBackground() {
    ColourScheme s;
    s.twoColour = false;
    s.whiteBackground = true;
    s.ink = kBlack;
    s.bandInk = kBlack;
    s.paper = kWhite;
    s.grid = makeColorRef(0xC0, 0xC0, 0xC0);
    s.background = makeColorRef(0xEF, 0xEF, 0xEF);
    return s;
}

namespace {
// Each pixel is read and then written in the same step, so a rule only ever sees a pixel's colour
// from before it was recoloured.
template <typename Rule> void recolour(Raster& picture, Rule rule) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, rule(picture.pixel(x, y), y));
}
} // namespace

void applyDarkRule(Raster& picture, const ColourScheme& s) {
    recolour(picture, [&](ColorRef c, int y) { return c != kBlack ? s.inkOfRow(y) : s.paper; });
}

void applyLeaveWhiteRule(Raster& picture, const ColourScheme& s) {
    recolour(picture, [&](ColorRef c, int y) { return c == kWhite ? s.inkOfRow(y) : s.paper; });
}

void applyDarkInversion(Raster& picture, const ColourScheme& s) {
    recolour(picture, [&](ColorRef c, int y) { return c != kBlack ? s.paper : s.inkOfRow(y); });
}

void applyWhiteRule(Raster& picture) {
    // Uses no scheme: only exact white survives, and cyan, grey or the band ink all become black.
    recolour(picture, [](ColorRef c, int) { return c != kWhite ? kBlack : c; });
}

void reapplyScheme(Raster& picture, const ColourScheme& scheme) {
    if (scheme.whiteBackground)
        applyWhiteRule(picture);
    else
        applyDarkRule(picture, scheme);
}

} // namespace glyphmill::mono
