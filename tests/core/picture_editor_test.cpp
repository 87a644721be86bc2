// The graphics page's picture model: view geometry, brush, whole-picture operations, the
// scheme switches, paste, scale change, HEX import and the text stamp.
#include "mono/mono_export.h"
#include "mono/picture_editor.h"
#include "render/text_renderer.h"

#include <gtest/gtest.h>

using namespace glyphmill;
using namespace glyphmill::mono;

namespace {

const ColorRef kAqua = makeColorRef(0, 255, 255);
const ColorRef kYellow = makeColorRef(255, 255, 0);

PictureModel blackModel(int w, int h) {
    PictureModel m;
    newPicture(m, w, h);
    return m;
}

int countColour(const Raster& p, ColorRef c) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            n += p.pixel(x, y) == c;
    return n;
}

} // namespace

// A new size keeps the picture at its anchor: cropped where it is smaller, padded with
// paper where it is larger.
TEST(PictureEditor, ResizeKeepsThePictureAtItsAnchor) {
    struct Case {
        Anchor anchor;
        int w, h;
        int x, y; // where the old (0, 0) lands (may be outside)
    };
    const Case cases[] = {
        {Anchor::TopLeft, 6, 5, 0, 0},     {Anchor::BottomRight, 6, 5, 2, 2}, {Anchor::Centre, 6, 5, 1, 1},
        {Anchor::Right, 2, 3, -2, 0},      {Anchor::Bottom, 4, 1, 0, -2},     {Anchor::TopRight, 3, 3, -1, 0},
    };
    for (const Case& c : cases) {
        PictureModel m = blackModel(4, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                m.picture.setPixel(x, y, makeColorRef(x * 10, y * 10, 200));
        resizePicture(m, c.w, c.h, c.anchor);
        ASSERT_EQ(m.picture.width(), c.w);
        ASSERT_EQ(m.picture.height(), c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int ox = x - c.x, oy = y - c.y;
                const bool inside = ox >= 0 && ox < 4 && oy >= 0 && oy < 3;
                EXPECT_EQ(m.picture.pixel(x, y), inside ? makeColorRef(ox * 10, oy * 10, 200) : m.scheme.paper)
                    << static_cast<int>(c.anchor) << " " << x << "," << y;
            }
    }
}

TEST(PictureEditor, ViewGeometryAndBrush) {
    EXPECT_EQ(ViewGeometry{3}.pitch(), 3);
    EXPECT_EQ(ViewGeometry{3}.grid(), 0);
    EXPECT_EQ(ViewGeometry{4}.pitch(), 5);
    EXPECT_EQ(ViewGeometry{4}.viewWidth(128), 641);
    EXPECT_EQ(ViewGeometry{4}.viewHeight(64), 321);
    EXPECT_EQ(brushSide(8), 9);   // "x10"
    EXPECT_EQ(brushSide(11), 12); // "x30"

    Raster p(20, 20, kBlack);
    PixelRect r = paintSquare(p, 15, 15, brushSide(8), kAqua);
    EXPECT_EQ(r.width, 5); // clipped at the bottom-right corner
    EXPECT_EQ(r.height, 5);
    EXPECT_EQ(countColour(p, kAqua), 25);
    EXPECT_TRUE(paintSquare(p, 20, 3, 1, kAqua).isEmpty()); // the last grid line
}

TEST(PictureEditor, StrokeAcrossTheBandTakesItsColourLater) {
    PictureModel m = blackModel(8, 24);
    const ColorRef c = brushColour(m.scheme, 14, false);
    EXPECT_EQ(c, kYellow);
    paintSquare(m.picture, 0, 14, 4, c);
    EXPECT_EQ(m.picture.pixel(0, 17), kYellow);
    OdrysujKolory(m); // the deferred re-application
    EXPECT_EQ(m.picture.pixel(0, 15), kYellow);
    EXPECT_EQ(m.picture.pixel(0, 16), kAqua);
    EXPECT_EQ(m.picture.pixel(3, 17), kAqua);
    EXPECT_EQ(brushColour(m.scheme, 30, true), kBlack);
}

TEST(PictureEditor, WholePictureOperations) {
    PictureModel m = blackModel(4, 20);
    setAll(m);
    EXPECT_EQ(m.picture.pixel(0, 15), kYellow);
    EXPECT_EQ(m.picture.pixel(0, 16), kAqua);
    invertAll(m);
    EXPECT_EQ(countColour(m.picture, kBlack), 80);
    clearAll(m);
    EXPECT_EQ(countColour(m.picture, kBlack), 80);

    // Moves wrap around; a vertical move recolours rows that crossed the band.
    m.picture.setPixel(1, 0, kYellow);
    movePicture(m, MoveDirection::Up);
    EXPECT_EQ(m.picture.pixel(1, 19), kAqua);
    EXPECT_EQ(countColour(m.picture, kBlack), 79);
    movePicture(m, MoveDirection::Down);
    EXPECT_EQ(m.picture.pixel(1, 0), kYellow);
    movePicture(m, MoveDirection::Left);
    EXPECT_EQ(m.picture.pixel(0, 0), kYellow);
    movePicture(m, MoveDirection::Left);
    EXPECT_EQ(m.picture.pixel(3, 0), kYellow);
    movePicture(m, MoveDirection::Right);
    EXPECT_EQ(m.picture.pixel(0, 0), kYellow);

    // White background: clear white, set black, invert every byte.
    setWhiteBackground(m, true);
    clearAll(m);
    EXPECT_EQ(countColour(m.picture, kWhite), 80);
    setAll(m);
    EXPECT_EQ(countColour(m.picture, kBlack), 80);
    m.picture.setPixel(0, 0, makeColorRef(10, 20, 30));
    invertAll(m);
    EXPECT_EQ(m.picture.pixel(0, 0), makeColorRef(245, 235, 225));
}

TEST(PictureEditor, SchemeSwitches) {
    PictureModel m = blackModel(2, 20);
    m.picture.setPixel(0, 3, kYellow);
    m.picture.setPixel(1, 18, kAqua);
    const Raster before = m.picture;

    setWhiteBackground(m, true);
    EXPECT_FALSE(m.controls.twoColourEnabled());
    EXPECT_FALSE(m.controls.inkChoiceEnabled());
    EXPECT_EQ(m.picture.pixel(0, 3), kBlack);
    EXPECT_EQ(m.picture.pixel(1, 3), kWhite);
    EXPECT_EQ(m.scheme.grid, makeColorRef(0xC0, 0xC0, 0xC0));
    setWhiteBackground(m, false);
    EXPECT_EQ(m.picture, before);
    EXPECT_TRUE(m.controls.twoColour);

    clickTwoColour(m, false);
    EXPECT_EQ(m.picture.pixel(0, 3), kAqua);
    clickTwoColour(m, true);
    EXPECT_EQ(m.picture.pixel(0, 3), kYellow);

    chooseWhiteInk(m);
    EXPECT_FALSE(m.controls.twoColour);
    EXPECT_FALSE(m.controls.twoColourEnabled());
    EXPECT_EQ(m.picture.pixel(0, 3), kWhite);
    EXPECT_EQ(m.scheme.grid, makeColorRef(0x25, 0x25, 0x25));
    // White background on and off with the white ink: back to white ink, no band.
    setWhiteBackground(m, true);
    setWhiteBackground(m, false);
    EXPECT_FALSE(m.controls.blue);
    EXPECT_EQ(m.picture.pixel(0, 3), kWhite);
    EXPECT_EQ(m.picture.pixel(1, 18), kWhite);
    chooseBlueInk(m);
    EXPECT_FALSE(m.controls.twoColour); // "white" switched it off; "blue" keeps that
    EXPECT_EQ(m.picture.pixel(0, 3), kAqua);
}

TEST(PictureEditor, PasteRules) {
    PictureModel m = blackModel(128, 64);
    const Raster big(200, 100, kAqua);
    pastePicture(m, big, 128, 64);
    EXPECT_EQ(m.picture.width(), 126);
    EXPECT_EQ(m.picture.height(), 62);
    EXPECT_EQ(big.width(), 200); // the copy is not touched

    m = blackModel(128, 64);
    pastePicture(m, Raster(10, 10, kBlack), 128, 64);
    EXPECT_EQ(m.picture.pixel(9, 9), kBlack);
    EXPECT_EQ(m.picture.pixel(10, 0), kWhite); // paper for the view, lit for the exporter
    EXPECT_EQ(viewColour(m.picture.pixel(10, 0), m.scheme), kBlack);
    OdrysujKolory(m);
    EXPECT_EQ(m.picture.pixel(10, 20), kAqua);
}

TEST(PictureEditor, ScaleChangeKeepsAStampPreviewAndRestoresTheFieldSize) {
    PictureModel m = blackModel(126, 62);
    Raster working = m.picture;
    working.setPixel(5, 30, kAqua);                 // a stamp preview in the working copy
    working.setPixel(6, 30, makeColorRef(1, 2, 3)); // a foreign colour
    applyScaleChange(m, working, 128, 64);
    EXPECT_EQ(m.picture.width(), 128);
    EXPECT_EQ(m.picture.pixel(5, 30), kAqua);
    EXPECT_EQ(m.picture.pixel(6, 30), kBlack);
    EXPECT_EQ(m.picture.pixel(127, 63), kBlack);
}

TEST(PictureEditor, ImportAndHexRoundTrip) {
    PictureModel m = blackModel(4, 20);
    setWhiteBackground(m, true);
    Raster imported(3, 3, kBlack);
    imported.setPixel(1, 1, kWhite);
    acceptImport(m, imported); // the dark rule in every scheme: lit pixels become black
    EXPECT_EQ(m.picture.pixel(1, 1), kBlack);
    EXPECT_EQ(m.picture.pixel(0, 0), kWhite);

    // Exported as R2L and read back horizontally gives the same picture.
    PictureModel src = blackModel(16, 20);
    src.picture = demoPicture();
    const auto packed = packPicture(src.picture, ByteOrientation::R2L, false);
    std::string text;
    for (auto b : packed) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%02X,", b);
        text += buf;
    }
    text.pop_back(); // no empty last token
    PictureModel back = blackModel(128, 64);
    const HexImportResult r = importHex(back, text, "128", false);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(back.picture, src.picture);
}

TEST(PictureEditor, StampIsTheRenderersTextTwoRowsUp) {
    render::TextRenderer renderer({"DejaVu Sans", render::pointsToPixels(8), 0});
    const MonoImage mask = renderStampText(renderer, u"Sample text");
    EXPECT_EQ(mask.width(), renderer.advanceOf(u"Sample text"));
    EXPECT_EQ(mask.height(), renderer.lineHeight());
    MonoImage direct(mask.width(), mask.height() + 2);
    renderer.drawText(direct, u"Sample text", 0, 0);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            ASSERT_EQ(mask.ink(x, y), direct.ink(x, y + 2)) << x << "," << y;
    EXPECT_EQ(renderStampText(renderer, u"").width(), 0);

    Raster p(20, 30, kBlack);
    drawStamp(p, mask, 10, 20, kAqua); // cut off at the picture's edges
    EXPECT_EQ(countColour(p, kAqua) > 0, true);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(p.pixel(x, y), kBlack);
}

TEST(PictureEditor, DemoPictureIsInTheStartUpColours) {
    const Raster demo = demoPicture();
    EXPECT_EQ(demo.width(), 128);
    EXPECT_EQ(demo.height(), 64);
    int band = 0, ink = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const ColorRef c = demo.pixel(x, y);
            ASSERT_TRUE(c == kBlack || c == (y < 16 ? kYellow : kAqua)) << x << "," << y;
            (y < 16 ? band : ink) += c != kBlack;
        }
    EXPECT_GT(band, 50); // the name
    EXPECT_GT(ink, 200); // the frame, the wave and the caption
}
