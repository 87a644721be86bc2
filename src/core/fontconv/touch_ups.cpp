/*
 * Carries a user's pixel edits on glyphs over to a fresh rendering of the same characters. For
 * each fresh glyph whose code has an old touched counterpart, it finds where the old rendering's
 * ink lies in the new one by comparing ink boxes. It then tallies those moves and uses the most
 * common one for glyphs that had no ink either time. Only pixels that differ between the old
 * picture and the old rendering are moved onto the new rendering. Glyphs whose edits cannot be
 * placed keep the plain rendering and are listed in lost.
 */
#include "fontconv/touch_ups.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace glyphmill::fontconv {

namespace {

struct Box {
    // The default box, with right less than left, is the empty one.
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Box inkBox(const LevelImage& image) {
    // Starts inverted, with left and top at the far edge and right and bottom at -1, so the first
    // inked pixel sets all four; with no ink the default empty Box is returned.
    Box box{image.width(), image.height(), -1, -1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.level(x, y) > 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box.empty() ? Box{} : box;
}

using Offset = std::pair<int, int>; // dx, dy

// Where the old rendering's ink (in box a) lies in the new one (ink in box b), when it is the
// same ink.
std::optional<Offset> inkOffset(const LevelImage& before, const Box& a, const LevelImage& after, const Box& b) {
    // Images of different bit depth never match, so edits are not carried across a change of
    // levels.
    if (before.bits() != after.bits())
        return std::nullopt;
    // Identical images give no move, even when both are blank.
    if (before == after)
        return Offset{0, 0};
    if (a.empty() || b.empty() || a.width() != b.width() || a.height() != b.height())
        return std::nullopt;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (before.level(a.left + x, a.top + y) != after.level(b.left + x, b.top + y))
                return std::nullopt;
    // An ink box at (2,3) before and at (3,5) after, with equal levels inside, gives the offset
    // (1,2).
    return Offset{b.left - a.left, b.top - a.top};
}

// The rendering with the touched pixels moved by `offset`; nothing when one falls outside.
std::optional<LevelImage> laidOver(const TouchedGlyph& old, const LevelImage& rendered, Offset offset) {
    LevelImage out = rendered;
    for (int y = 0; y < old.picture.height(); ++y)
        for (int x = 0; x < old.picture.width(); ++x) {
            const int level = old.picture.level(x, y);
            // Only the user's edits move; pixels still equal to the old rendering are left to the
            // new one.
            if (level == old.rendered.level(x, y))
                continue;
            const int nx = x + offset.first, ny = y + offset.second;
            // One edited pixel falling outside the new image loses the whole glyph's edits, not
            // just that pixel.
            if (!out.contains(nx, ny))
                return std::nullopt;
            out.setLevel(nx, ny, level);
        }
    return out;
}

} // namespace

CarriedTouchUps carryTouchUps(const std::vector<TouchedGlyph>& before, const std::vector<FreshGlyph>& fresh) {
    std::map<char16_t, const TouchedGlyph*> byCode;
    // When codes repeat, emplace keeps the first glyph with that code.
    for (const TouchedGlyph& g : before)
        byCode.emplace(g.code, &g);
    // Where each glyph's ink went; the usual move serves the glyphs without ink.
    std::vector<std::optional<Offset>> offsets(fresh.size());
    std::vector<bool> blank(fresh.size(), false); // no ink before nor after
    std::map<Offset, int> votes;
    for (size_t i = 0; i < fresh.size(); ++i) {
        const auto it = byCode.find(fresh[i].code);
        if (it == byCode.end())
            continue;
        const Box a = inkBox(it->second->rendered), b = inkBox(fresh[i].rendered);
        blank[i] = a.empty() && b.empty();
        offsets[i] = inkOffset(it->second->rendered, a, fresh[i].rendered, b);
        // Only the moves of glyphs with ink vote, since blank glyphs would always report no move.
        if (offsets[i] && !b.empty())
            ++votes[*offsets[i]];
    }
    std::optional<Offset> usual;
    int most = 0;
    for (const auto& [offset, count] : votes)
        if (count > most) {
            most = count;
            usual = offset;
        }

    CarriedTouchUps out;
    out.pictures.reserve(fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        const FreshGlyph& glyph = fresh[i];
        const auto it = byCode.find(glyph.code);
        // A glyph with no old counterpart, or whose old picture has no edits, takes the fresh
        // rendering as it is.
        if (it == byCode.end() || it->second->picture == it->second->rendered) {
            out.pictures.push_back(glyph.rendered);
            continue;
        }
        const TouchedGlyph& old = *it->second;
        std::optional<Offset> offset = offsets[i];
        // Blank glyphs take the usual move; without one, they take no move only when the cell size
        // is unchanged, and otherwise their edits are lost.
        if (blank[i] && old.rendered.bits() == glyph.rendered.bits()) {
            const bool sameCell = old.rendered.width() == glyph.rendered.width() &&
                                  old.rendered.height() == glyph.rendered.height();
            offset = usual ? usual : sameCell ? std::optional<Offset>(Offset{0, 0}) : std::nullopt;
        }
        std::optional<LevelImage> carried = offset ? laidOver(old, glyph.rendered, *offset) : std::nullopt;
        if (!carried) {
            out.lost.push_back(glyph.code);
            out.pictures.push_back(glyph.rendered);
            continue;
        }
        out.pictures.push_back(std::move(*carried));
    }
    return out;
}

} // namespace glyphmill::fontconv
