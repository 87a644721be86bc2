#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// Writing a build project (the TOML file `glyphmill-cli build` reads): one asset's table, added
// to a new or an existing file. The windows' "Add to project…" use it; the reading and checking
// of a project is the command line's.
namespace glyphmill::project {

class ProjectFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file outside the project's folder, which the project must allow by name:
// { path = "...", allow-outside = true }.
struct OutsidePath {
    std::string path;
};

// A key's value: text, a whole number, a switch, a list (the option repeated) or a file
// outside the project's folder.
using Value = std::variant<std::string, long long, bool, std::vector<std::string>, OutsidePath>;

struct AssetEntry {
    std::string kind; // font, mono, rgb, sfg
    std::string name;
    std::vector<std::pair<std::string, Value>> keys; // in the order written
};

// A TOML basic string: quotes, backslashes and control characters escaped, the rest as UTF-8.
std::string tomlString(std::string_view utf8);
// "[kind.name]" and a "key = value" line per key.
std::string assetTable(const AssetEntry& entry);

// The names of the assets the project text holds (any kind). Throws ProjectFileError when the
// text is not TOML.
std::vector<std::string> assetNames(std::string_view projectText);
// An asset's name names its files and build targets: letters, digits, '_' and '-', not
// starting with '-'.
bool isAssetName(std::string_view name);
// `wanted` made an asset name (letters, digits, '_' and '-'; others become '_'), with _2, _3 …
// added while it is one of `taken`.
std::string uniqueAssetName(std::string_view wanted, const std::vector<std::string>& taken);

// Throws ProjectFileError when the project file exists and has an asset of the name (checked
// before anything that goes with an asset is written).
void refuseTakenName(const std::filesystem::path& projectFile, const std::string& name);

// Adds the asset's table at the end of the project file, written whole; a file that does not
// exist yet is made with an output folder ("generated"). Throws ProjectFileError when the file
// is not a project (not TOML) or already has an asset of the name.
void addAsset(const std::filesystem::path& projectFile, const AssetEntry& entry);

// The path as a project's key gives it: relative to the project's folder when it lies below it,
// else absolute; '/' separators.
std::string projectPath(const std::filesystem::path& file, const std::filesystem::path& projectFolder);
// The same as a key's value: a file outside the folder is written as one the project allows.
Value projectPathValue(const std::filesystem::path& file, const std::filesystem::path& projectFolder);

} // namespace glyphmill::project
