/*
 * Crops, turns, mirrors and fits RGB pictures, and parses the option texts that describe these
 * operations. applyGeometry runs the steps in a fixed order, and each step returns a new Raster
 * that replaces the picture. Fitting computes a scaled size with scaledSize, stretches the picture
 * by nearest neighbour, and then cuts or pads it to the requested size with copyArea, placing it
 * with alignedOffset. The parse routines trim and case-fold their text and return nullopt for
 * anything they do not recognise.
 */
#include "common/picture_geometry.h"

#include "common/text.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace glyphmill::geometry {

Raster cropPicture(const Raster& picture, const Crop& c) {
    // The sums are taken in long long so that a huge x + width cannot overflow int and pass the
    // test. A zero or negative width or height is refused.
    const bool inside = c.x >= 0 && c.y >= 0 && c.width > 0 && c.height > 0 &&
                        static_cast<long long>(c.x) + c.width <= picture.width() &&
                        static_cast<long long>(c.y) + c.height <= picture.height();
    if (!inside)
        throw std::invalid_argument("the area " + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
                                    std::to_string(c.width) + "," + std::to_string(c.height) +
                                    " does not lie within the picture of " + std::to_string(picture.width()) + "x" +
                                    std::to_string(picture.height()));
    return copyArea(picture, c.x, c.y, c.width, c.height, kWhite);
}

Raster rotatePicture(const Raster& picture, int degrees) {
    // A turn of zero returns the picture unchanged.
    if (degrees == 0)
        return picture;
    const int w = picture.width(), h = picture.height();
    const bool quarter = degrees == 90 || degrees == 270;
    // Quarter turns swap the width and the height.
    Raster out(quarter ? h : w, quarter ? w : h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Where (x, y) goes when the picture turns clockwise.
            const int tx = degrees == 90 ? h - 1 - y : degrees == 180 ? w - 1 - x : y;
            // With w = 3 and h = 2, a 90-degree turn sends (0,0) to (1,0), the top-right of the
            // 2x3 result, and a 270-degree turn sends it to (0,2), the bottom-left.
            const int ty = degrees == 90 ? x : degrees == 180 ? h - 1 - y : w - 1 - x;
            // Each pixel is moved as its three bytes.
            std::copy_n(picture.row(y) + static_cast<size_t>(x) * 3, 3, out.row(ty) + static_cast<size_t>(tx) * 3);
        }
    return out;
}

Raster flipPicture(const Raster& picture, char axis) {
    const int w = picture.width(), h = picture.height();
    Raster out(w, h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = picture.row(axis == 'v' ? h - 1 - y : y);
        std::uint8_t* to = out.row(y);
        // 'v' copies whole rows in reverse order, and any other axis mirrors the pixels within
        // each row.
        if (axis == 'v') {
            std::copy_n(from, static_cast<size_t>(w) * 3, to);
            continue;
        }
        for (int x = 0; x < w; ++x)
            std::copy_n(from + static_cast<size_t>(w - 1 - x) * 3, 3, to + static_cast<size_t>(x) * 3);
    }
    return out;
}

namespace {

// Where a part of `inner` pixels sits in `outer` (either may be the larger).
int alignedOffset(int outer, int inner, int align) {
    // With outer 100 and inner 60, centre gives 20. With inner 140 it gives -20, which starts the
    // kept part 20 pixels into the larger picture.
    return align < 0 ? 0 : align > 0 ? outer - inner : (outer - inner) / 2;
}

// The size of the picture's own proportions that fits (contain) or covers (cover) w x h; the
// side that decides the scale is exact, the other rounded to the nearest pixel.
std::pair<int, int> scaledSize(const Raster& picture, int w, int h, bool cover) {
    const long long sw = picture.width(), sh = picture.height();
    // Fitting a 200x100 picture to 100x100: 200*100 > 100*100 means the picture is the wider of
    // the two. Contain then lets the width decide, giving 100x50, while cover (!= flips the
    // choice) lets the height decide, giving 200x100.
    const bool widthDecides = (sw * h > sh * w) != cover;
    if (widthDecides)
        return {w, static_cast<int>(std::max(1LL, (sh * w + sw / 2) / sw))};
    return {static_cast<int>(std::max(1LL, (sw * h + sh / 2) / sh)), h};
}

} // namespace

Raster fitPicture(const Raster& picture, int w, int h, Fit fit, Align align, ColorRef background) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    // An empty picture or a zero size gives a plain background of the requested size.
    if (picture.isEmpty() || w == 0 || h == 0)
        return Raster(w, h, background);
    if (fit == Fit::Stretch)
        return stretchedBitmap(picture, w, h);
    const auto [fw, fh] = scaledSize(picture, w, h, fit == Fit::Cover);
    const Raster scaled = stretchedBitmap(picture, fw, fh);
    // Contain: the scaled picture placed in the size; cover: the size cut from it.
    return copyArea(scaled, -alignedOffset(w, fw, align.horizontal), -alignedOffset(h, fh, align.vertical), w, h,
                    background);
}

// The picture is taken by value and replaced step by step, so each step sees the previous step's
// output.
Raster applyGeometry(Raster picture, const Geometry& g) {
    if (g.crop)
        picture = cropPicture(picture, *g.crop);
    if (g.rotate != 0)
        picture = rotatePicture(picture, g.rotate);
    if (g.flip)
        picture = flipPicture(picture, *g.flip);
    if (g.size)
        picture = fitPicture(picture, g.size->first, g.size->second, g.fit, g.align, g.background);
    return picture;
}

std::optional<Fit> parseFit(const std::string& text) {
    static const std::map<std::string, Fit> fits = {
        {"contain", Fit::Contain}, {"cover", Fit::Cover}, {"stretch", Fit::Stretch}};
    // Matching is exact after trimming and case folding.
    const auto it = fits.find(foldCase(trimView(text)));
    return it == fits.end() ? std::nullopt : std::optional(it->second);
}

std::optional<Align> parseAlign(const std::string& text) {
    // Each pair is {horizontal, vertical}; both spellings of centre are accepted.
    static const std::map<std::string, Align> aligns = {
        {"centre", {0, 0}},   {"center", {0, 0}},       {"top", {0, -1}},         {"bottom", {0, 1}},
        {"left", {-1, 0}},    {"right", {1, 0}},        {"top-left", {-1, -1}},   {"top-right", {1, -1}},
        {"bottom-left", {-1, 1}}, {"bottom-right", {1, 1}}};
    const auto it = aligns.find(foldCase(trimView(text)));
    return it == aligns.end() ? std::nullopt : std::optional(it->second);
}

std::optional<ColorRef> parseColour(const std::string& text) {
    static const std::map<std::string, ColorRef> named = {{"white", kWhite},
                                                           {"black", kBlack},
                                                           {"red", makeColorRef(255, 0, 0)},
                                                           {"green", makeColorRef(0, 255, 0)},
                                                           {"blue", makeColorRef(0, 0, 255)}};
    const std::string t = foldCase(trimView(text));
    // Names are tried first; after that, exactly six hex digits, optionally after '#'.
    if (const auto it = named.find(t); it != named.end())
        return it->second;
    const std::string_view hex = std::string_view(t).substr(!t.empty() && t[0] == '#' ? 1 : 0);
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return std::nullopt;
    // std::stoi cannot fail here because the digits were checked above. The pairs give red, green
    // and blue in that order.
    const auto byte = [&](size_t at) { return static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)); };
    return makeColorRef(byte(0), byte(2), byte(4));
}

namespace {

std::optional<int> wholeNumber(std::string_view text, int lowest, int highest) {
    const auto v = parseDecimalInt(trimView(text));
    // Values outside the range yield nullopt, just like text that is not a number.
    if (!v || *v < lowest || *v > highest)
        return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace

std::optional<Crop> parseCrop(const std::string& text) {
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    // The text is split at every comma, so exactly four parts are needed: "1,2,3" and "1,2,3,4,5"
    // are both refused.
    for (size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
        parts.push_back(rest.substr(0, comma));
    parts.push_back(rest);
    if (parts.size() != 4)
        return std::nullopt;
    const auto x = wholeNumber(parts[0], 0, 65535), y = wholeNumber(parts[1], 0, 65535);
    // The position may be 0, but the width and height must be at least 1; each is at most 65535.
    const auto w = wholeNumber(parts[2], 1, 65535), h = wholeNumber(parts[3], 1, 65535);
    if (!x || !y || !w || !h)
        return std::nullopt;
    return Crop{*x, *y, *w, *h};
}

std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    const std::string t = foldCase(trimView(text));
    // The text is split at the first 'x' after case folding, e.g. "640x480".
    const size_t by = t.find('x');
    if (by == std::string::npos)
        return std::nullopt;
    const auto w = wholeNumber(std::string_view(t).substr(0, by), 1, kMaxFittedSide);
    const auto h = wholeNumber(std::string_view(t).substr(by + 1), 1, kMaxFittedSide);
    if (!w || !h)
        return std::nullopt;
    return std::pair{*w, *h};
}

} // namespace glyphmill::geometry
