/*
 * Maps typed keys onto the settings store by their names: single reads and writes go through the
 * Reg* functions, and Batch gathers name and value pairs to write through the current user's store
 * under kAppRegKey in one call.
 */
#include "common/app_settings.h"

#include "common/vx_tools.h"

namespace glyphmill::settings {

std::string read(TextKey key, std::string_view fallback) {
    return RegReadStr(key.name, fallback);
}
int read(IntKey key, int fallback) {
    return RegReadInt(key.name, fallback);
}
bool read(BoolKey key, bool fallback) {
    return RegReadBool(key.name, fallback);
}

bool write(TextKey key, std::string_view value) {
    return RegWriteStr(key.name, value);
}
bool write(IntKey key, int value) {
    return RegWriteInt(key.name, value);
}
bool write(BoolKey key, bool value) {
    return RegWriteBool(key.name, value);
}

// The encodings are those of RegWriteStr, RegWriteInt and RegWriteBool.
void Batch::set(TextKey key, std::string_view value) {
    m_values.emplace_back(std::string(key.name), StoredValue::fromText(std::string(value)));
}
void Batch::set(IntKey key, int value) {
    // An int is stored as decimal text, as RegWriteInt does.
    m_values.emplace_back(std::string(key.name), StoredValue::fromText(std::to_string(value)));
}
void Batch::set(BoolKey key, bool value) {
    m_values.emplace_back(std::string(key.name), StoredValue::fromDword(value ? 1 : 0));
}

bool Batch::commit() {
    // An empty batch writes nothing and reports success.
    if (m_values.empty())
        return true;
    bool ok = false;
    try {
        ok = SettingsStore::currentUser().writeValues(kAppRegKey, m_values);
    } catch (...) {
        // as the single writes: a failure to write is reported as false, never thrown
    }
    // Cleared whether or not the write succeeded, so the destructor's commit does not write the
    // same values again.
    m_values.clear();
    return ok;
}

} // namespace glyphmill::settings
