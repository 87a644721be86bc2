/*
 * Wraps the per-user settings store in typed reads and writes, builds version texts from the
 * build's numbers, finds the user's documents folder and lists files that match a mask. Every read
 * goes through readRegValue, which turns an empty name, a key that normalises to empty, or any
 * exception from the store into an empty result, so each public reader falls back to its default.
 * Every write goes through writeRegValue, which turns exceptions into false. FindFilesInFolder
 * only appends to the caller's list, so repeated calls add to what is already there.
 */
#include "common/vx_tools.h"

#include "common/atomic_file.h"
#include "common/text.h"

#include <glyphmill/build_version.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>

namespace glyphmill {
namespace {

std::optional<StoredValue> readRegValue(std::string_view name, std::string_view key) {
    if (name.empty() || normaliseKeyPath(key).empty())
        return std::nullopt;
    // The catch-all is what lets the readers promise never to raise: any failure inside the store
    // reads as a missing value.
    try {
        return SettingsStore::currentUser().readValue(key, name);
    } catch (...) {
        return std::nullopt;
    }
}

// An empty name returns false before the store is touched; exceptions from the store also become
// false.
bool writeRegValue(std::string_view name, std::string_view key, const StoredValue& value) {
    if (name.empty())
        return false;
    try {
        return SettingsStore::currentUser().writeValue(key, name, value);
    } catch (...) {
        return false;
    }
}

// An unset or empty HOME gives "/", so callers always get a usable absolute path.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) : std::string("/");
}

// A lone "/" is kept: "///" becomes "/", and "/home/u/" becomes "/home/u".
std::string stripTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// XDG_DOCUMENTS_DIR as xdg-user-dir gives it: from user-dirs.dirs, else the environment.
std::optional<std::string> xdgDocumentsDir() {
    // XDG_CONFIG_HOME counts only when it is an absolute path; otherwise ~/.config is used.
    std::string configHome;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        configHome = xdg;
    else
        configHome = homeFolder() + "/.config";
    // The environment value is the fallback. Any matching line in user-dirs.dirs overrides it, and
    // because the loop runs to the end of the file, the last matching line wins.
    std::optional<std::string> value;
    if (const char* env = std::getenv("XDG_DOCUMENTS_DIR"); env && *env)
        value = env;
    if (auto text = readWholeFile(configHome + "/user-dirs.dirs")) {
        std::string_view rest = *text;
        while (!rest.empty()) {
            size_t nl = rest.find('\n');
            std::string_view line = trimView(rest.substr(0, nl));
            rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
            constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
            if (line.substr(0, kKey.size()) != kKey)
                continue;
            std::string_view v = line.substr(kKey.size());
            // Quotes are stripped only when both ends have one, so "\"$HOME/Docs\"" becomes
            // $HOME/Docs.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                v = v.substr(1, v.size() - 2);
            std::string path(v);
            // rfind at position 0 is a prefix test: "$HOME/Docs" becomes the home folder followed
            // by "/Docs".
            if (path.rfind("$HOME", 0) == 0)
                path = homeFolder() + path.substr(5);
            else if (path.empty() || path.front() != '/')
                continue; // the format allows only $HOME-relative or absolute paths
            value = path;
        }
    }
    return value;
}

} // namespace

// Only text values count. Blanks are trimmed and then the number must be strictly decimal, so " 42
// " gives 42 while "0x10" or a 32-bit number value gives the default.
int RegReadInt(std::string_view name, int defaultValue, std::string_view key, RootKey) {
    auto value = readRegValue(name, key);
    if (!value || value->type != ValueType::Text)
        return defaultValue;
    return parseDecimalInt(trimView(value->text)).value_or(defaultValue);
}

std::string RegReadStr(std::string_view name, std::string_view defaultValue, std::string_view key,
                       RootKey) {
    auto value = readRegValue(name, key);
    if (!value || value->type != ValueType::Text)
        return std::string(defaultValue);
    return value->text;
}

// Booleans are 32-bit numbers and any non-zero value is true; a text value such as "1" gives the
// default.
bool RegReadBool(std::string_view name, bool defaultValue, std::string_view key, RootKey) {
    auto value = readRegValue(name, key);
    if (!value || value->type != ValueType::Dword)
        return defaultValue;
    return value->dword != 0;
}

// The integer is written as decimal text so that RegReadInt reads the same value back.
bool RegWriteInt(std::string_view name, int value, std::string_view key, RootKey) {
    return writeRegValue(name, key, StoredValue::fromText(std::to_string(value)));
}

bool RegWriteStr(std::string_view name, std::string_view value, std::string_view key, RootKey) {
    return writeRegValue(name, key, StoredValue::fromText(std::string(value)));
}

bool RegWriteBool(std::string_view name, bool value, std::string_view key, RootKey) {
    return writeRegValue(name, key, StoredValue::fromDword(value ? 1 : 0));
}

// The minor number is never used here; the second field is always written as 0. For example, {3,
// 1, 4, 27} gives "ver.3.0.4.27".
std::string versionText(const VersionNumbers& v) {
    return "ver." + std::to_string(v.major) + ".0." + std::to_string(v.release) + "." +
           std::to_string(v.build);
}

std::string versionTextZeroRelease(const VersionNumbers& v) {
    return "ver." + std::to_string(v.major) + ".0.0." + std::to_string(v.build);
}

// The release number is left out here: {3, 1, 4, 27} gives "ver: 3.1.27".
std::string versionTextColon(const VersionNumbers& v) {
    return "ver: " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.build);
}

namespace {
constexpr VersionNumbers kBuildVersion{build::kVersionMajor, build::kVersionMinor,
                                       build::kVersionRelease, build::kVersionBuild};
}

std::string GetVersionText() {
    return versionText(kBuildVersion);
}
std::string GetVersionTextZeroRelease() {
    return versionTextZeroRelease(kBuildVersion);
}
std::string GetVersionTextColon() {
    return versionTextColon(kBuildVersion);
}

std::string GetSpecialFolderPath(int csidl) {
    // Only the documents folder is answered; every other folder number gives an empty text.
    if (csidl != CSIDL_PERSONAL)
        return {};
    if (auto docs = xdgDocumentsDir())
        return stripTrailingSlash(*docs);
    std::string home = homeFolder();
    // The error_code form makes a missing or unreadable ~/Documents report false instead of
    // throwing, so the home folder is used.
    std::error_code ec;
    std::string documents = stripTrailingSlash(home) + "/Documents";
    if (std::filesystem::is_directory(documents, ec))
        return documents;
    return stripTrailingSlash(home);
}

void FindFilesInFolder(const std::string& folder, const std::string& mask, bool recursive,
                       std::vector<std::string>& list) {
    std::string base = folder;
    if (base.empty() || base.back() != '/')
        base += '/';
    std::error_code ec;
    std::vector<std::filesystem::directory_entry> entries;
    // All entries are read before any are matched, so they can be sorted; reading stops at the
    // first error.
    for (std::filesystem::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    // An error before any entry, such as a folder that does not exist, appends nothing. Entries
    // read before a later error are still listed.
    if (ec && entries.empty())
        return;
    // Names are compared as plain byte strings, so "B.txt" sorts before "a.txt".
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename().string() < b.path().filename().string();
    });
    // "*.*" means every file, also one without an extension.
    const std::string pattern = mask == "*.*" ? std::string("*") : mask;
    for (const auto& entry : entries) {
        std::error_code typeEc;
        // When an entry's type cannot be read, is_directory reports false and the entry is treated
        // as a file.
        if (entry.is_directory(typeEc))
            continue;
        std::string name = entry.path().filename().string();
        // FNM_PERIOD is not passed, so a leading dot is not special and hidden files match "*".
        if (::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            list.push_back(base + name);
    }
    if (!recursive)
        return;
    // This second pass runs only after all of this folder's files are appended, so files come
    // before subfolders, each group in name order.
    for (const auto& entry : entries) {
        std::error_code typeEc;
        std::string name = entry.path().filename().string();
        // Symlinked folders and names starting with '.' are not descended into, so a link back to
        // a parent cannot make the search loop.
        if (entry.is_directory(typeEc) && !entry.is_symlink(typeEc) && name.front() != '.')
            FindFilesInFolder(base + name, mask, true, list);
    }
}

// "/opt/x/glyphmill.bin" gives "glyphmill". The dot > 0 test keeps a name like ".cfg" whole
// instead of emptying it.
std::string programBaseName(std::string_view executablePath) {
    std::string name(executablePath);
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    return name;
}

} // namespace glyphmill
