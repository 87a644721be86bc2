/*
 * Holds an RGB picture as three bytes a pixel in blue, green, red order, and provides
 * construction, pixel access, filling, inversion, area copying and nearest-neighbour scaling.
 * StretchBitmap and ZoomBitmap resize a Raster in place by delegating to stretchedBitmap. copyArea
 * pads whatever lies outside the source with a given colour, and fitKeepingAspect combines scaling
 * with that padding to centre a picture.
 */
#include "common/raster.h"

#include <algorithm>
#include <stdexcept>

namespace glyphmill {

// Extra bytes are accepted and cut off by the resize below, while too few throw
// std::invalid_argument.
Raster::Raster(int width, int height, std::vector<std::uint8_t>&& bytes) {
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    if (width < 0 || height < 0 || bytes.size() < size)
        throw std::invalid_argument("picture size and pixel bytes do not agree");
    m_width = width;
    m_height = height;
    m_data = std::move(bytes);
    m_data.resize(size);
}

Raster::Raster(int width, int height, ColorRef fill) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("negative picture size");
    m_width = width;
    m_height = height;
    // Zero-filled on allocation, which is black already.
    m_data.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // Only a colour other than black needs a second pass.
    if (fill != kBlack)
        this->fill(fill);
}

ColorRef Raster::pixel(int x, int y) const {
    const std::uint8_t* p = row(y) + static_cast<size_t>(x) * 3;
    // The stored blue, green, red bytes are put back into ColorRef's red, green, blue order.
    return makeColorRef(p[2], p[1], p[0]);
}

void Raster::setPixel(int x, int y, ColorRef color) {
    if (!contains(x, y))
        return;
    std::uint8_t* p = row(y) + static_cast<size_t>(x) * 3;
    p[0] = blueOf(color);
    p[1] = greenOf(color);
    p[2] = redOf(color);
}

void Raster::fill(ColorRef color) {
    const std::uint8_t bgr[3] = {blueOf(color), greenOf(color), redOf(color)};
    // Equal channels are written as one byte value over the whole buffer, instead of three bytes
    // at a time.
    if (bgr[0] == bgr[1] && bgr[1] == bgr[2]) { // greys, black and white: one memset
        std::fill(m_data.begin(), m_data.end(), bgr[0]);
        return;
    }
    for (size_t i = 0; i < m_data.size(); i += 3) {
        m_data[i] = bgr[0];
        m_data[i + 1] = bgr[1];
        m_data[i + 2] = bgr[2];
    }
}

Raster& InvertBitmap(Raster& bitmap) {
    // Every byte is inverted in place, and the same Raster is returned so that calls can be
    // chained.
    for (auto& b : bitmap.bytes())
        b = static_cast<std::uint8_t>(255 - b);
    return bitmap;
}

Raster copyArea(const Raster& source, int x, int y, int w, int h, ColorRef outside) {
    Raster out(std::max(w, 0), std::max(h, 0), outside);
    // x0..x1 is the column range shared with the source: x = -2, w = 5 and a source 4 wide give
    // 0..3, so source columns 0..2 land in output columns 2..4.
    const int x0 = std::max(x, 0), x1 = std::min(x + out.width(), source.width());
    if (x0 >= x1)
        return out;
    for (int row = 0; row < out.height(); ++row) {
        const int sy = y + row;
        // Rows outside the source keep the `outside` colour.
        if (sy < 0 || sy >= source.height())
            continue;
        std::copy_n(source.row(sy) + static_cast<size_t>(x0) * 3, static_cast<size_t>(x1 - x0) * 3,
                    out.row(row) + static_cast<size_t>(x0 - x) * 3);
    }
    return out;
}

void ZoomBitmap(Raster& bitmap, int percent) {
    auto scaled = [percent](int size) {
        // The product is taken in long long before dividing, so 150 percent of 10 gives 15 without
        // int overflow.
        return static_cast<int>(static_cast<long long>(size) * percent / 100);
    };
    StretchBitmap(bitmap, scaled(bitmap.width()), scaled(bitmap.height()));
}

void StretchBitmap(Raster& bitmap, int newWidth, int newHeight) {
    // The picture is replaced only when the clamped size differs from the current one.
    if (std::max(newWidth, 0) != bitmap.width() || std::max(newHeight, 0) != bitmap.height())
        bitmap = stretchedBitmap(bitmap, newWidth, newHeight);
}

Raster stretchedBitmap(const Raster& bitmap, int newWidth, int newHeight) {
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    if (newWidth == bitmap.width() && newHeight == bitmap.height())
        return bitmap;
    Raster out(newWidth, newHeight);
    // An empty source leaves the output in the colour it was constructed with.
    if (!bitmap.isEmpty()) {
        std::vector<int> srcX(static_cast<size_t>(newWidth));
        for (int x = 0; x < newWidth; ++x)
            srcX[static_cast<size_t>(x)] =
                static_cast<int>(static_cast<long long>(x) * bitmap.width() / newWidth);
        for (int y = 0; y < newHeight; ++y) {
            int sy = static_cast<int>(static_cast<long long>(y) * bitmap.height() / newHeight);
            const std::uint8_t* src = bitmap.row(sy);
            std::uint8_t* dst = out.row(y);
            for (int x = 0; x < newWidth; ++x)
                std::copy_n(src + static_cast<size_t>(srcX[static_cast<size_t>(x)]) * 3, 3,
                            dst + static_cast<size_t>(x) * 3);
        }
    }
    return out;
}

Raster fitKeepingAspect(const Raster& source, int w, int h, ColorRef background) {
    Raster out(std::max(w, 0), std::max(h, 0), background);
    if (source.isEmpty() || out.isEmpty())
        return out;
    // The side that limits decides the scale; the other is rounded to the nearest pixel.
    const long long sw = source.width(), sh = source.height();
    int fw = w, fh = h;
    // A 200x100 picture in 100x100 is limited by its width, so it becomes 100x50 and is placed at
    // oy = 25 on the background.
    if (sw * h > sh * w)
        fh = static_cast<int>(std::max(1LL, (sh * w + sw / 2) / sw));
    else
        fw = static_cast<int>(std::max(1LL, (sw * h + sh / 2) / sh));
    const Raster fitted = stretchedBitmap(source, fw, fh);
    const int ox = (w - fw) / 2, oy = (h - fh) / 2;
    for (int y = 0; y < fh; ++y)
        std::copy_n(fitted.row(y), static_cast<size_t>(fw) * 3,
                    out.row(oy + y) + static_cast<size_t>(ox) * 3);
    return out;
}

} // namespace glyphmill
