/*
 * Builds the settings key paths for the program and its windows, reads and writes the five
 * placement values kept under a window's key, and works out where a window goes. restoredPlacement
 * turns the stored values back into a size and position; placeBeside puts a window next to its
 * owner on the screen. Values are kept as decimal text, and readStoredPlacement leaves any value
 * empty that is missing, not text, or not decimal, so restoredPlacement can fill in its defaults.
 */
#include "common/window_placement.h"

#include <algorithm>
#include <iterator>

#include "common/settings_store.h"
#include "common/text.h"

namespace glyphmill {

std::string mainAppRegKey(std::string_view programName) {
    return "\\Software\\" + std::string(programName);
}

std::string windowPlacementKey(std::string_view programName, std::string_view windowName) {
    return mainAppRegKey(programName) + "\\" + std::string(windowName);
}

StoredPlacement readStoredPlacement(std::string_view key) {
    // The key is read once and each of the five names is looked up in that snapshot.
    const auto stored = SettingsStore::currentUser().readKey(key);
    auto readOne = [&](std::string_view name) -> std::optional<int> {
        if (!stored)
            return std::nullopt;
        // Names match without regard to case, so "width" finds "Width". The first match decides: a
        // non-text first match gives empty even if another entry matches later.
        for (const auto& [n, value] : stored->values)
            if (equalsNoCase(n, name))
                return value.type == ValueType::Text ? parseDecimalInt(trimView(value.text))
                                                     : std::nullopt;
        return std::nullopt;
    };
    return {readOne("maximized"), readOne("Width"), readOne("Height"), readOne("Top"),
            readOne("Left")};
}

void writePlacement(std::string_view key, WindowState state, int width, int height, int top,
                    int left) {
    // One write for the five values; a store that cannot be written is skipped silently.
    auto text = [](int v) { return StoredValue::fromText(std::to_string(v)); };
    // The state is stored as its enum number: 0 for normal, 1 for minimized, 2 for maximized.
    SettingsStore::currentUser().writeValues(key, {{"maximized", text(static_cast<int>(state))},
                                                   {"Width", text(width)},
                                                   {"Height", text(height)},
                                                   {"Top", text(top)},
                                                   {"Left", text(left)}});
}

Placement restoredPlacement(const StoredPlacement& stored, Size current, Size screen,
                            bool restoreOnlyPosition) {
    Placement p;
    // Only 2 restores as maximized; a stored 1 (minimized) falls through to a normal placement.
    if (stored.maximized.value_or(0) == 2) {
        p.maximized = true;
        p.width = current.width;
        p.height = current.height;
        return p;
    }
    p.width = current.width;
    p.height = current.height;
    // With restoreOnlyPosition set, the current size is kept even when a size is stored.
    if (!restoreOnlyPosition) {
        p.width = stored.width.value_or(current.width);
        p.height = stored.height.value_or(current.height);
    }
    // Centred: integer division truncates toward zero, so a window taller than the screen
    // gets a negative top half its overhang above the edge.
    p.top = stored.top.value_or((screen.height - p.height) / 2);
    // For example, a screen 1920 wide and a window 800 wide give a left of 560.
    p.left = stored.left.value_or((screen.width - p.width) / 2);
    return p;
}

ScreenRect placeBeside(const ScreenRect& owner, Size window, const ScreenRect& screen, const ScreenRect& keepClear) {
    // When the window is larger than the area, high is below low and the result is low, so the
    // window sits at the screen's top or left edge.
    auto clampTo = [](int value, int low, int high) { return high < low ? low : std::clamp(value, low, high); };
    const int w = window.width, h = window.height;
    // The owner's top is pulled up so the window's bottom stays on the screen: with a screen from
    // 0 to 1080, h 400 and owner.top 900, the result is 680.
    const int alignedTop = clampTo(owner.top, screen.top, screen.bottom() - h);
    const int alignedLeft = clampTo(owner.left, screen.left, screen.right() - w);
    auto onScreen = [&](int left, int top) {
        return ScreenRect{clampTo(left, screen.left, screen.right() - w), clampTo(top, screen.top, screen.bottom() - h),
                          w, h};
    };
    // The room on each side of the owner, within the screen.
    const int right = screen.right() - owner.right(), left = owner.left - screen.left;
    // These values are negative when the owner reaches past that screen edge.
    const int below = screen.bottom() - owner.bottom(), above = owner.top - screen.top;
    // The sides are tried in the order right, left, below, above; the first side with full room
    // wins.
    if (right >= w)
        return onScreen(owner.right(), alignedTop);
    if (left >= w)
        return onScreen(owner.left - w, alignedTop);
    if (below >= h)
        return onScreen(alignedLeft, owner.bottom());
    if (above >= h)
        return onScreen(alignedLeft, owner.top - h);
    // No side holds it whole: against the screen's edge on one side, kept on the screen; the
    // side that covers least of `keepClear`, among equals the one with most room.
    struct Side {
        int room;
        ScreenRect at;
    };
    Side sides[] = {{right, onScreen(screen.right() - w, alignedTop)},
                    {left, onScreen(screen.left, alignedTop)},
                    {below, onScreen(alignedLeft, screen.bottom() - h)},
                    {above, onScreen(alignedLeft, screen.top)}};
    // stable_sort keeps the right, left, below, above order among sides with equal room.
    std::stable_sort(std::begin(sides), std::end(sides), [](const Side& a, const Side& b) { return a.room > b.room; });
    // The overlap area is computed in long long so that multiplying two large int spans cannot
    // overflow. A keepClear with zero size gives 0 for every side, so the side with most room is
    // chosen.
    auto covered = [&](const ScreenRect& r) -> long long {
        const int x = std::min(r.right(), keepClear.right()) - std::max(r.left, keepClear.left);
        const int y = std::min(r.bottom(), keepClear.bottom()) - std::max(r.top, keepClear.top);
        return x > 0 && y > 0 ? static_cast<long long>(x) * y : 0;
    };
    // The strict < in the loop keeps the earlier side, the one with more room, when two sides
    // cover the same amount.
    const Side* best = &sides[0];
    for (const Side& side : sides)
        if (covered(side.at) < covered(best->at))
            best = &side;
    return best->at;
}

} // namespace glyphmill
