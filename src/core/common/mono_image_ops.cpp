/*
 * Builds two-level pictures from other pictures, and cells from two end points. Each routine
 * creates a new MonoImage and writes it only through setInk, which ignores cells outside the
 * picture, so the input is never modified. Conversion to Raster sets black where there is ink, and
 * conversion back counts any pixel that is not exactly kWhite as ink. lineCells walks the integer
 * cells of a segment with an error term.
 */
#include "common/mono_image_ops.h"

#include <algorithm>
#include <cstdlib>

namespace glyphmill {

MonoImage filledImage(int width, int height) {
    MonoImage out(width, height);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setInk(x, y, true);
    return out;
}

MonoImage invertedImage(const MonoImage& image) {
    MonoImage out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.setInk(x, y, !image.ink(x, y));
    return out;
}

MonoImage rotatedImage(const MonoImage& image, int dx, int dy) {
    const int w = image.width(), h = image.height();
    // An empty picture is returned unchanged, so that the modulo below never divides by zero.
    if (w == 0 || h == 0)
        return image;
    MonoImage out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setInk(((x + dx) % w + w) % w, ((y + dy) % h + h) % h, image.ink(x, y));
    return out;
}

Raster rasterFromMono(const MonoImage& image) {
    Raster r(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.ink(x, y))
                r.setPixel(x, y, kBlack);
    return r;
}

MonoImage monoFromRaster(const Raster& raster) {
    MonoImage m(raster.width(), raster.height());
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            m.setInk(x, y, raster.pixel(x, y) != kWhite);
    return m;
}

MonoImage pastedImage(const MonoImage& target, const Raster& copy, int controlWidth,
                      int controlHeight) {
    // The copy is stretched when either side is larger than the control, even if the other side is
    // smaller.
    if (copy.height() > controlHeight || copy.width() > controlWidth) {
        // Stretched to the glyph's own size: the module's height and widths stay true.
        Raster stretched = copy;
        StretchBitmap(stretched, target.width(), target.height());
        return monoFromRaster(stretched);
    }
    MonoImage out(target.width(), target.height());
    const MonoImage small = monoFromRaster(copy);
    // Parts of a small copy that fall beyond the target are dropped by setInk.
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            out.setInk(x, y, small.ink(x, y));
    return out;
}

std::vector<std::pair<int, int>> lineCells(int x0, int y0, int x1, int y1) {
    std::vector<std::pair<int, int>> cells;
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // The error term starts at dx + dy (dy being negative). For (0,0) to (3,1) it starts at 2 and
    // yields (0,0), (1,0), (2,1), (3,1).
    int err = dx + dy;
    // That is exactly the number of cells produced: one for each step of the longer axis, plus the
    // start.
    cells.reserve(static_cast<size_t>(std::max(dx, -dy)) + 1);
    for (;;) {
        cells.emplace_back(x0, y0);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        // Both branches can fire in the same step, which makes a diagonal move.
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return cells;
}

} // namespace glyphmill
