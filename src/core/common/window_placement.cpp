#include "common/window_placement.h"

#include <algorithm>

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
    const auto stored = SettingsStore::currentUser().readKey(key);
    auto readOne = [&](std::string_view name) -> std::optional<int> {
        if (!stored)
            return std::nullopt;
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
    SettingsStore::currentUser().writeValues(key, {{"maximized", text(static_cast<int>(state))},
                                                   {"Width", text(width)},
                                                   {"Height", text(height)},
                                                   {"Top", text(top)},
                                                   {"Left", text(left)}});
}

Placement restoredPlacement(const StoredPlacement& stored, Size current, Size screen,
                            bool restoreOnlyPosition) {
    Placement p;
    if (stored.maximized.value_or(0) == 2) {
        p.maximized = true;
        p.width = current.width;
        p.height = current.height;
        return p;
    }
    p.width = current.width;
    p.height = current.height;
    if (!restoreOnlyPosition) {
        p.width = stored.width.value_or(current.width);
        p.height = stored.height.value_or(current.height);
    }
    // Centred: integer division truncates toward zero, so a window taller than the screen
    // gets a negative top half its overhang above the edge.
    p.top = stored.top.value_or((screen.height - p.height) / 2);
    p.left = stored.left.value_or((screen.width - p.width) / 2);
    return p;
}

ScreenRect placeBeside(const ScreenRect& owner, Size window, const ScreenRect& screen) {
    auto clampTo = [](int value, int low, int high) { return high < low ? low : std::clamp(value, low, high); };
    const int w = window.width, h = window.height;
    const int alignedTop = clampTo(owner.top, screen.top, screen.bottom() - h);
    const int alignedLeft = clampTo(owner.left, screen.left, screen.right() - w);
    // The room on each side of the owner, within the screen.
    const int right = screen.right() - owner.right(), left = owner.left - screen.left;
    const int below = screen.bottom() - owner.bottom(), above = owner.top - screen.top;
    ScreenRect at{0, 0, w, h};
    if (right >= w)
        at.left = owner.right(), at.top = alignedTop;
    else if (left >= w)
        at.left = owner.left - w, at.top = alignedTop;
    else if (below >= h)
        at.left = alignedLeft, at.top = owner.bottom();
    else if (above >= h)
        at.left = alignedLeft, at.top = owner.top - h;
    else {
        // No side holds it whole: the side with most room, the window kept on the screen.
        const int most = std::max({right, left, below, above});
        if (most == right)
            at.left = screen.right() - w, at.top = alignedTop;
        else if (most == left)
            at.left = screen.left, at.top = alignedTop;
        else if (most == below)
            at.left = alignedLeft, at.top = screen.bottom() - h;
        else
            at.left = alignedLeft, at.top = screen.top;
    }
    at.left = clampTo(at.left, screen.left, screen.right() - w);
    at.top = clampTo(at.top, screen.top, screen.bottom() - h);
    return at;
}

} // namespace glyphmill
