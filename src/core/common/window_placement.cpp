#include "common/window_placement.h"

#include "common/text.h"
#include "common/vx_tools.h"

namespace glyphmill {

std::string mainAppRegKey(std::string_view programName) {
    return "\\Software\\" + std::string(programName);
}

std::string windowPlacementKey(std::string_view programName, std::string_view windowName) {
    return mainAppRegKey(programName) + "\\" + std::string(windowName);
}

StoredPlacement readStoredPlacement(std::string_view key) {
    SettingsStore store = SettingsStore::currentUser();
    auto readOne = [&](std::string_view name) -> std::optional<int> {
        auto value = store.readValue(key, name);
        if (!value || value->type != ValueType::Text)
            return std::nullopt;
        return parseDecimalInt(trimView(value->text));
    };
    return {readOne("maximized"), readOne("Width"), readOne("Height"), readOne("Top"),
            readOne("Left")};
}

void writePlacement(std::string_view key, WindowState state, int width, int height, int top,
                    int left) {
    RegWriteInt("maximized", static_cast<int>(state), key);
    RegWriteInt("Width", width, key);
    RegWriteInt("Height", height, key);
    RegWriteInt("Top", top, key);
    RegWriteInt("Left", left, key);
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
    // C++ integer division truncates toward zero, as the rule asks.
    p.top = stored.top.value_or((screen.height - p.height) / 2);
    p.left = stored.left.value_or((screen.width - p.width) / 2);
    return p;
}

} // namespace glyphmill
