#include "mono/threshold.h"

namespace glyphmill::mono {

void applyThreshold(Raster& picture, long threshold) {
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width(); ++x, p += 3) {
            // Stored blue, green, red: the packed value is (b << 16) | (g << 8) | r.
            const long packed = (long(p[0]) << 16) | (long(p[1]) << 8) | p[2];
            const std::uint8_t v = packed < threshold ? 0x00 : 0xFF;
            p[0] = p[1] = p[2] = v;
        }
    }
}

} // namespace glyphmill::mono
