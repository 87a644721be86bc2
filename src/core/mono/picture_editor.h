#pragma once

#include "common/mono_image.h"
#include "common/raster.h"
#include "mono/colour_scheme.h"
#include "mono/hex_import.h"

#include <string>
#include <string_view>

namespace glyphmill::render {
class TextRenderer;
}

// The 1-bit picture of the graphics page and every editing action on it. The picture is
// held in the colours the target panel shows; the scheme controls say which those are.
// Each action is a plain function over the model, so the page can wrap it in one undo step.
namespace glyphmill::mono {

// The scheme controls of the page: "blue" / "white", "two color display" and
// "mono - white background".
struct SchemeControls {
    bool blue = true;
    bool twoColour = true;
    bool whiteBackground = false;
    // "two color display" as it was when the white background went on.
    bool rememberedTwoColour = true;

    bool twoColourEnabled() const { return blue && !whiteBackground; }
    bool inkChoiceEnabled() const { return !whiteBackground; }
    bool operator==(const SchemeControls&) const = default;
};

// The colours the controls stand for.
ColourScheme schemeFor(const SchemeControls& controls);

struct PictureModel {
    Raster picture;
    SchemeControls controls;
    ColourScheme scheme = schemeFor(controls);
    bool operator==(const PictureModel&) const = default;
};

// Size limits of the page's picture: a side from 1 to this many pixels.
inline constexpr int kMaxPictureSide = 8192;

// The zoomed view: scale s from 1 to 20; a one-pixel grid when s > 3; pitch s + grid.
struct ViewGeometry {
    int scale = 5;
    int grid() const { return scale > 3 ? 1 : 0; }
    int pitch() const { return scale + grid(); }
    int viewWidth(int pictureWidth) const { return pictureWidth * pitch() + grid(); }
    int viewHeight(int pictureHeight) const { return pictureHeight * pitch() + grid(); }
};

// The colour a cell shows: the ink or the band ink when the pixel is exactly that colour,
// the paper otherwise (a foreign colour shows as paper but still counts as lit).
inline ColorRef viewColour(ColorRef pixel, const ColourScheme& scheme) {
    return pixel == scheme.ink || pixel == scheme.bandInk ? pixel : scheme.paper;
}

// Side in picture pixels painted by brush list item i (0-based): "x1".."x8", "x10", "x15",
// "x20", "x30" paint 1..12 pixels, the item's position, not its caption.
inline int brushSide(int itemIndex) {
    return itemIndex < 0 ? 1 : itemIndex + 1;
}

// A picture of paper.
void newPicture(PictureModel& model, int width, int height);

// Where a picture stays when its size changes: one of nine points of the old and the new
// picture meet (top-left by default; the picture keeps its content, cropped or padded with
// paper there).
enum class Anchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight };
void resizePicture(PictureModel& model, int width, int height, Anchor anchor = Anchor::TopLeft);
// "OdrysujKolory": the white rule in the white-background scheme, else the dark rule.
void OdrysujKolory(PictureModel& model);

void clearAll(PictureModel& model);
void setAll(PictureModel& model);
void invertAll(PictureModel& model);

enum class MoveDirection { Up, Down, Left, Right };
// Moves by one pixel with wrap-around; vertical moves then re-apply the scheme.
void movePicture(PictureModel& model, MoveDirection direction);

// A painted square, clipped to the picture (empty when it lies outside).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};
// The colour of one mouse action at cell row cy: paper to erase, else the band ink above
// row 16 and the ink below (the whole square takes the colour of its top row).
ColorRef brushColour(const ColourScheme& scheme, int cy, bool erase);
PixelRect paintSquare(Raster& picture, int cx, int cy, int side, ColorRef colour);

// Scheme switches.
void clickTwoColour(PictureModel& model, bool on);
void chooseWhiteInk(PictureModel& model);
void chooseBlueInk(PictureModel& model);
void setWhiteBackground(PictureModel& model, bool on);

// "paste" of the program-wide picture copy into a picture whose size fields read W x H: a
// copy wider or higher than that is stretched to (W - 2) x (H - 2) and replaces the
// picture; a smaller one is drawn at the top-left of the picture whitened. The copy itself
// is left as it is.
void pastePicture(PictureModel& model, const Raster& copy, int fieldWidth, int fieldHeight);

// The picture after a scale change: the working copy at W x H (top-left content kept, new
// area paper), every pixel that is neither ink nor band ink made paper.
void applyScaleChange(PictureModel& model, const Raster& working, int fieldWidth, int fieldHeight);

// The result of a picture import: any size, then the dark rule in every scheme.
void acceptImport(PictureModel& model, Raster imported);

// HEX values painted into the picture in the ink and paper, then "OdrysujKolory".
HexImportResult importHex(PictureModel& model, const std::string& text,
                          const std::string& wrapWidthText, ByteOrientation orientation);
HexImportResult importHex(PictureModel& model, const std::string& text,
                          const std::string& wrapWidthText, bool vertical);

// The text stamp: the text as the renderer draws it, line cell as high as the font's line
// and as wide as the text, drawn two rows above the cell's top (so the stamp starts at the
// clicked row with the font's top bearing trimmed).
MonoImage renderStampText(render::TextRenderer& renderer, std::u16string_view text);
// Sets the mask's ink pixels in the colour at (cx, cy), clipped to the target.
void drawStamp(Raster& target, const MonoImage& mask, int cx, int cy, ColorRef colour);

// The 128 x 64 picture the page shows at that size: the program's name in the band and a
// small drawing below, in the start-up colours.
Raster demoPicture();

} // namespace glyphmill::mono
