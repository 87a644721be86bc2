#pragma once

#include "common/mono_image.h"

#include <string>
#include <vector>

namespace glyphmill::test {

// Pictures written as text in tests: '#' ink, anything else paper, one string a row.
inline MonoImage art(const std::vector<std::string>& rows) {
    MonoImage img(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setInk(x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#');
    return img;
}

inline std::vector<std::string> toArt(const MonoImage& img) {
    std::vector<std::string> rows;
    for (int y = 0; y < img.height(); ++y) {
        std::string r;
        for (int x = 0; x < img.width(); ++x)
            r += img.ink(x, y) ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}

} // namespace glyphmill::test
