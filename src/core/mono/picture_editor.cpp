/*
 * Carries out each action of the graphics page on a PictureModel, which holds the raster, the
 * scheme controls and the colour scheme derived from them. Scheme switches change the controls
 * first; schemeFor then rebuilds the scheme and OdrysujKolory recolours the picture in it, keeping
 * the three in step. The other functions resize, clear, fill, invert, shift, paint, paste, import
 * or stamp text into the raster, mostly in the current paper and ink. demoPicture builds the
 * start-up picture from these same pieces.
 */
#include "mono/picture_editor.h"

#include "render/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace glyphmill::mono {

// The white background outranks the ink choice, and two-colour is passed on only for blue ink.
ColourScheme schemeFor(const SchemeControls& c) {
    if (c.whiteBackground)
        return ColourScheme::monoWhiteBackground();
    if (!c.blue)
        return ColourScheme::whitePanel();
    return ColourScheme::bluePanel(c.twoColour);
}

void newPicture(PictureModel& model, int width, int height) {
    model.picture = Raster(width, height, model.scheme.paper);
}

void resizePicture(PictureModel& model, int width, int height, Anchor anchor) {
    const Raster& old = model.picture;
    Raster picture(width, height, model.scheme.paper);
    // The anchor's place in a three-by-three grid; e.g. Centre (4) gives column 1, row 1.
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    // The old picture's offset in the new one: 0, half the difference, or all of it.
    const int dx = column == 0 ? 0 : column == 1 ? (width - old.width()) / 2 : width - old.width();
    const int dy = row == 0 ? 0 : row == 1 ? (height - old.height()) / 2 : height - old.height();
    // Example at Centre: an old width of 100 in a new width of 60 gives dx -20, x0 0 and x1 60, so
    // old columns 20 to 79 are copied. A wider new picture keeps paper on both sides.
    const int x0 = std::max(0, dx), x1 = std::min(width, dx + old.width());
    for (int y = std::max(0, dy); y < std::min(height, dy + old.height()); ++y)
        if (x1 > x0)
            std::copy_n(old.row(y - dy) + static_cast<size_t>(x0 - dx) * 3, static_cast<size_t>(x1 - x0) * 3,
                        picture.row(y) + static_cast<size_t>(x0) * 3);
    model.picture = std::move(picture);
}

void OdrysujKolory(PictureModel& model) {
    // Scheme from the current controls, then the picture recoloured in it; every control switch
    // ends here.
    model.scheme = schemeFor(model.controls);
    reapplyScheme(model.picture, model.scheme);
}

void clearAll(PictureModel& model) {
    model.picture.fill(model.scheme.paper);
}

void setAll(PictureModel& model) {
    Raster& p = model.picture;
    for (int y = 0; y < p.height(); ++y) {
        // In the white-background scheme every row is black; otherwise each row takes its own ink,
        // which differs in the band.
        const ColorRef c = model.scheme.whiteBackground ? kBlack : model.scheme.inkOfRow(y);
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, c);
    }
}

void invertAll(PictureModel& model) {
    if (model.scheme.whiteBackground)
        InvertBitmap(model.picture);
    else
        applyDarkInversion(model.picture, model.scheme);
}

void movePicture(PictureModel& model, MoveDirection direction) {
    Raster& p = model.picture;
    if (p.isEmpty())
        return;
    const size_t rowBytes = p.rowBytes();
    std::vector<std::uint8_t>& bytes = p.bytes();
    switch (direction) {
    case MoveDirection::Up:
        // Rows lie back to back rowBytes apart, so rotating the whole buffer by one row sends row
        // 0 to the bottom.
        std::rotate(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(rowBytes),
                    bytes.end());
        break;
    case MoveDirection::Down:
        std::rotate(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(rowBytes),
                    bytes.end());
        break;
    case MoveDirection::Left:
        for (int y = 0; y < p.height(); ++y)
            std::rotate(p.row(y), p.row(y) + 3, p.row(y) + rowBytes);
        break;
    case MoveDirection::Right:
        for (int y = 0; y < p.height(); ++y)
            std::rotate(p.row(y), p.row(y) + rowBytes - 3, p.row(y) + rowBytes);
        break;
    }
    // Rows that crossed the band boundary take their new band colour.
    if (direction == MoveDirection::Up || direction == MoveDirection::Down)
        OdrysujKolory(model);
}

ColorRef brushColour(const ColourScheme& scheme, int cy, bool erase) {
    if (erase)
        return scheme.paper;
    // Only the square's top row cy is checked, so a square started at row 15 is band ink all the
    // way down.
    return cy < 16 ? scheme.bandInk : scheme.ink;
}

PixelRect paintSquare(Raster& picture, int cx, int cy, int side, ColorRef colour) {
    // Clipping example: cx -2 with side 5 paints columns 0 to 2 and reports x 0, width 3.
    const int x0 = std::max(cx, 0), y0 = std::max(cy, 0);
    const int x1 = std::min(cx + side, picture.width());
    const int y1 = std::min(cy + side, picture.height());
    if (x0 >= x1 || y0 >= y1)
        return {};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            picture.setPixel(x, y, colour);
    return {x0, y0, x1 - x0, y1 - y0};
}

void clickTwoColour(PictureModel& model, bool on) {
    model.controls.twoColour = on;
    OdrysujKolory(model);
}

void chooseWhiteInk(PictureModel& model) {
    model.controls.blue = false;
    model.controls.twoColour = false;
    OdrysujKolory(model);
}

void chooseBlueInk(PictureModel& model) {
    model.controls.blue = true;
    OdrysujKolory(model);
}

void setWhiteBackground(PictureModel& model, bool on) {
    SchemeControls& c = model.controls;
    if (on == c.whiteBackground)
        return;
    if (on) {
        // The two-colour choice is saved so that leaving the white background can restore it.
        c.rememberedTwoColour = c.twoColour;
        c.whiteBackground = true;
        model.scheme = schemeFor(c);
        InvertBitmap(model.picture);
        applyWhiteRule(model.picture);
        return;
    }
    // Back to the blue panel first: the white paper becomes ink again, row by row...
    c.whiteBackground = false;
    // The scheme for leaving is taken with blue ink even when the controls say white. The inverted
    // picture is therefore repainted in blue-panel colours before the real ink choice is applied.
    SchemeControls blue = c;
    blue.blue = true;
    model.scheme = schemeFor(blue);
    InvertBitmap(model.picture);
    applyLeaveWhiteRule(model.picture, model.scheme);
    // ...then the ink choice as a click on it would set it.
    c.twoColour = c.rememberedTwoColour;
    if (c.blue)
        chooseBlueInk(model);
    else
        chooseWhiteInk(model);
}

void pastePicture(PictureModel& model, const Raster& copy, int fieldWidth, int fieldHeight) {
    if (copy.width() > fieldWidth || copy.height() > fieldHeight) {
        Raster stretched = copy;
        // The stretch target is two pixels smaller than each field.
        StretchBitmap(stretched, fieldWidth - 2, fieldHeight - 2);
        model.picture = std::move(stretched);
        return;
    }
    Raster& p = model.picture;
    // The picture keeps its size and is whitened with kWhite, not the scheme's paper; the copy is
    // clipped to it.
    p.fill(kWhite);
    const int w = std::min(copy.width(), p.width());
    for (int y = 0; y < std::min(copy.height(), p.height()); ++y)
        std::memcpy(p.row(y), copy.row(y), static_cast<size_t>(w) * 3);
}

void applyScaleChange(PictureModel& model, const Raster& working, int fieldWidth, int fieldHeight) {
    // The working copy is cut or padded to the field size, with new area filled with paper.
    Raster resized = copyArea(working, 0, 0, fieldWidth, fieldHeight, model.scheme.paper);
    for (int y = 0; y < resized.height(); ++y)
        for (int x = 0; x < resized.width(); ++x)
            resized.setPixel(x, y, viewColour(resized.pixel(x, y), model.scheme));
    model.picture = std::move(resized);
}

void acceptImport(PictureModel& model, Raster imported) {
    model.picture = std::move(imported);
    applyDarkRule(model.picture, model.scheme);
}

HexImportResult importHex(PictureModel& model, const std::string& text,
                          const std::string& wrapWidthText, ByteOrientation orientation) {
    HexImportResult r = hexImport(text, model.picture, wrapWidthText, orientation,
                                  model.scheme.ink, model.scheme.paper);
    // After hexImport paints in ink and paper, the picture is recoloured in the current scheme.
    OdrysujKolory(model);
    return r;
}

HexImportResult importHex(PictureModel& model, const std::string& text,
                          const std::string& wrapWidthText, bool vertical) {
    // vertical selects T2B, otherwise R2L.
    return importHex(model, text, wrapWidthText,
                     vertical ? ByteOrientation::T2B : ByteOrientation::R2L);
}

MonoImage renderStampText(render::TextRenderer& renderer, std::u16string_view text) {
    MonoImage mask(renderer.advanceOf(text), renderer.lineHeight());
    renderer.drawText(mask, text, 0, -2);
    return mask;
}

void drawStamp(Raster& target, const MonoImage& mask, int cx, int cy, ColorRef colour) {
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.ink(x, y))
                target.setPixel(cx + x, cy + y, colour); // outside the target: skipped
}

Raster demoPicture() {
    PictureModel model;
    newPicture(model, 128, 64);
    Raster& p = model.picture;
    const ColourScheme& s = model.scheme;
    // Steps along the longer axis with integer interpolation, one pixel per step; e.g. (2,18) to
    // (125,18) takes 123 steps. Each pixel takes the ink of its own row.
    auto line = [&](int x0, int y0, int x1, int y1) {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const int x = x0 + (steps ? (x1 - x0) * i / steps : 0);
            const int y = y0 + (steps ? (y1 - y0) * i / steps : 0);
            p.setPixel(x, y, s.inkOfRow(y));
        }
    };
    // The name in the band, a rounded frame below it, a wave and a caption inside.
    try {
        render::TextRenderer title({"DejaVu Sans", 13, render::kBold});
        const std::u16string name = u"Glyphmill";
        const MonoImage mask = renderStampText(title, name);
        // Centred across the 128 columns by halving what the mask leaves free.
        drawStamp(p, mask, (128 - mask.width()) / 2, 1, s.bandInk);
        render::TextRenderer small({"DejaVu Sans", 9, render::kRegular});
        const std::u16string caption = u"fonts & pictures";
        const MonoImage text = renderStampText(small, caption);
        drawStamp(p, text, (128 - text.width()) / 2, 47, s.ink);
    } catch (const render::RenderError&) {
        // No face to draw with: the drawing alone still shows the panel's colours.
    }
    line(2, 18, 125, 18);
    line(2, 62, 125, 62);
    line(0, 20, 0, 60);
    line(127, 20, 127, 60);
    // Single pixels at the inner corners join the straight edges diagonally, rounding the frame.
    for (auto [x, y] : {std::pair{1, 19}, {126, 19}, {1, 61}, {126, 61}})
        p.setPixel(x, y, s.ink);
    int lastY = -1;
    for (int x = 6; x <= 121; ++x) {
        // A sine about row 33 with amplitude 9, starting on row 33 at x 6; consecutive points are
        // joined so steep parts leave no gaps.
        const int y = 33 + static_cast<int>(std::lround(9.0 * std::sin((x - 6) * 0.109)));
        if (lastY >= 0)
            line(x - 1, lastY, x, y);
        lastY = y;
    }
    // Returns a copy of the model's raster; the model itself is discarded.
    return p;
}

} // namespace glyphmill::mono
