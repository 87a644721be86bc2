#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

// The per-user settings store: a small registry of hierarchical keys holding named,
// typed values (text or 32-bit number). Key and value names compare without regard to
// case. It lives in one text file per user; every write goes through a lock and a
// temporary file that is renamed over the store, so a reader or a crash never sees a
// half-written store.
namespace glyphmill {

enum class RootKey { CurrentUser };

enum class ValueType { Text, Dword };

struct StoredValue {
    ValueType type = ValueType::Text;
    std::string text;        // for ValueType::Text
    std::uint32_t dword = 0; // for ValueType::Dword

    static StoredValue fromText(std::string t) { return {ValueType::Text, std::move(t), 0}; }
    static StoredValue fromDword(std::uint32_t v) { return {ValueType::Dword, {}, v}; }
    bool operator==(const StoredValue&) const = default;
};

struct SettingsKey {
    std::string path; // normalised: no leading or trailing "\", as first written
    std::vector<std::pair<std::string, StoredValue>> values;
};

// The parsed content of a store file.
struct SettingsHive {
    std::vector<SettingsKey> keys;

    // Found through an index of the case-folded paths, so a store of many keys or a deep
    // key path costs time in proportion to its size.
    const SettingsKey* findKey(std::string_view path) const;
    SettingsKey& openOrCreateKey(std::string_view path); // creates missing parents too

private:
    std::optional<size_t> indexOf(const std::string& normalisedPath) const;
    mutable std::unordered_map<std::string, size_t> m_index; // folded path -> position
};

// "\Software\Glyphmill\" -> "Software\Glyphmill"; repeated separators collapse; "/" is
// taken as "\" as well.
std::string normaliseKeyPath(std::string_view path);

std::optional<SettingsHive> parseSettings(std::string_view fileText);
std::string serialiseSettings(const SettingsHive& hive);

class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file);

    // $XDG_CONFIG_HOME/Glyphmill/registry.conf (XDG_CONFIG_HOME defaults to ~/.config).
    static std::filesystem::path defaultPath();
    static SettingsStore currentUser() { return SettingsStore(defaultPath()); }

    const std::filesystem::path& file() const { return m_file; }

    // Reads never create anything. A store that cannot be parsed reads as empty.
    bool keyExists(std::string_view key) const;
    std::optional<StoredValue> readValue(std::string_view key, std::string_view name) const;
    // The whole key (its values) from one read of the store.
    std::optional<SettingsKey> readKey(std::string_view key) const;

    // Creates the key (and its parents) when missing. False when the store cannot be
    // written. A store file that cannot be parsed is moved aside (never overwritten) and
    // a fresh store is started.
    bool writeValue(std::string_view key, std::string_view name, const StoredValue& value);
    // Several values of one key in one locked write.
    bool writeValues(std::string_view key,
                     const std::vector<std::pair<std::string, StoredValue>>& values);

    // Files moved aside because they could not be parsed (for tests and diagnostics).
    std::vector<std::filesystem::path> setAsideFiles() const;

private:
    std::optional<SettingsHive> load() const;

    std::filesystem::path m_file;
};

} // namespace glyphmill
