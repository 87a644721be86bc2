#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where a window was left: the values kept per window under the program's settings key,
// and the rules that turn them back into a placement. The window side lives in the GUI.
namespace glyphmill {

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// "\Software\<program>" and "\Software\<program>\<window>".
std::string mainAppRegKey(std::string_view programName);
std::string windowPlacementKey(std::string_view programName, std::string_view windowName);

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Placement {
    bool maximized = false;
    // Meaningful only when not maximized.
    int width = 0;
    int height = 0;
    int top = 0;
    int left = 0;
    bool operator==(const Placement&) const = default;
};

// Each value read on its own: missing, unreadable or non-decimal values are empty.
struct StoredPlacement {
    std::optional<int> maximized, width, height, top, left;
};

StoredPlacement readStoredPlacement(std::string_view key);
// Writes maximized, Width, Height, Top and Left in this order as decimal texts; a write
// that fails is skipped.
void writePlacement(std::string_view key, WindowState state, int width, int height, int top,
                    int left);

// Stored maximized == 2: only the maximized state applies. Otherwise the stored size
// (unless only the position is restored; defaults: the current size) and the stored top
// and left (defaults: centred on the screen, the divisions truncating toward zero).
// Positions are applied as they are, even off every screen.
Placement restoredPlacement(const StoredPlacement& stored, Size current, Size screen,
                            bool restoreOnlyPosition);

// A rectangle of the screen: its top left corner and its size.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const ScreenRect&) const = default;
};

// Where a window (its frame `window`) opens beside its owner's frame on the screen's
// available area: to the right of the owner, else to the left, below, above, at the side
// with most room, each aligned with the owner's top (or left) edge as far as the screen
// allows; whole on the screen in every case (a window larger than the area at its top left).
// Returns the frame's top left corner.
// Where it must cover the owner, it covers as little of `keepClear` (a part of the owner the
// user works in, e.g. the box the window's content comes from) as the sides allow.
ScreenRect placeBeside(const ScreenRect& owner, Size window, const ScreenRect& screen,
                       const ScreenRect& keepClear = {});

} // namespace glyphmill
