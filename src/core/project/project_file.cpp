/*
 * Writes a build project's TOML as text. An asset entry becomes a table through tomlString and
 * assetTable, and addAsset appends that table to the file, read whole and then rewritten
 * atomically. toml++ is used only for reading, in assetNames, to find the names already taken.
 * Both refuseTakenName and addAsset go through assetNames, so a file that is not TOML, or that
 * already has the name, is refused before anything is added. The name helpers and projectPath
 * shape the values that go into an entry.
 */
#include "project/project_file.h"

#include "common/atomic_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>

namespace glyphmill::project {

// Escaping works byte by byte, so multibyte UTF-8 passes through unchanged; only ASCII quotes,
// backslashes and control bytes are altered.
std::string tomlString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (u < 0x20 || u == 0x7F) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04X", u);
                out += code;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string assetTable(const AssetEntry& entry) {
    // The header is written unquoted, which TOML accepts only for names made of letters, digits,
    // '_' and '-', the characters isAssetName allows.
    std::string text = "[" + entry.kind + "." + entry.name + "]\n";
    for (const auto& [key, value] : entry.keys) {
        text += key + " = ";
        if (const auto* s = std::get_if<std::string>(&value)) {
            text += tomlString(*s);
        } else if (const auto* n = std::get_if<long long>(&value)) {
            text += std::to_string(*n);
        } else if (const auto* b = std::get_if<bool>(&value)) {
            text += *b ? "true" : "false";
        } else if (const auto* outside = std::get_if<OutsidePath>(&value)) {
            // An OutsidePath becomes an inline table that carries the allow-outside switch next to
            // the path.
            text += "{ path = " + tomlString(outside->path) + ", allow-outside = true }";
        } else {
            // The list is the variant's only remaining alternative, so std::get cannot throw here.
            const auto& list = std::get<std::vector<std::string>>(value);
            text += "[";
            for (size_t i = 0; i < list.size(); ++i)
                text += (i ? ", " : "") + tomlString(list[i]);
            text += "]";
        }
        text += "\n";
    }
    return text;
}

std::vector<std::string> assetNames(std::string_view projectText) {
    toml::table root;
    try {
        root = toml::parse(projectText);
    } catch (const toml::parse_error& e) {
        throw ProjectFileError("The project file is not TOML (line " + std::to_string(e.source().begin.line) +
                               ": " + std::string(e.description()) + ")");
    }
    std::vector<std::string> names;
    // Every top-level table except defaults is taken as a kind, and each table inside it as an
    // asset. Plain keys such as output are skipped by the as_table test.
    for (auto&& [kind, node] : root) {
        const toml::table* assets = node.as_table();
        if (!assets || kind.str() == "defaults")
            continue;
        for (auto&& [name, asset] : *assets)
            if (asset.is_table())
                names.emplace_back(name.str());
    }
    return names;
}

namespace {
bool assetNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
} // namespace

bool isAssetName(std::string_view name) {
    return !name.empty() && name.front() != '-' && std::all_of(name.begin(), name.end(), assetNameChar);
}

// Characters are replaced byte by byte, so each byte of a multibyte UTF-8 character becomes its
// own '_'. For "my logo" with my_logo taken, the result is my_logo_2. An empty name gives asset,
// and "-x" gives asset-x.
std::string uniqueAssetName(std::string_view wanted, const std::vector<std::string>& taken) {
    std::string base;
    for (const char c : wanted)
        base += assetNameChar(c) ? c : '_';
    if (base.empty() || base.front() == '-')
        base = "asset" + base;
    std::string name = base;
    // The base itself is tried first, then _2, _3 and so on until the name is not in taken.
    for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n)
        name = base + "_" + std::to_string(n);
    return name;
}

namespace {
void refuseName(const std::string& text, const std::string& name) {
    const auto names = assetNames(text);
    if (std::find(names.begin(), names.end(), name) != names.end())
        throw ProjectFileError("The project already has an asset named " + name);
}
} // namespace

// A missing project file has no names, so nothing is refused. A file that exists but cannot be
// read is an error rather than an empty list.
void refuseTakenName(const std::filesystem::path& projectFile, const std::string& name) {
    if (!std::filesystem::exists(projectFile))
        return;
    const auto text = readWholeFile(projectFile);
    if (!text)
        throw ProjectFileError("Cannot read the project file " + projectFile.string());
    refuseName(*text, name);
}

void addAsset(const std::filesystem::path& projectFile, const AssetEntry& entry) {
    std::string text;
    // The existing text is checked for the name here as well, then made to end in a newline plus
    // one blank line before the new table.
    if (std::filesystem::exists(projectFile)) {
        const auto existing = readWholeFile(projectFile);
        if (!existing)
            throw ProjectFileError("Cannot read the project file " + projectFile.string());
        text = *existing;
        refuseName(text, entry.name);
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        text += '\n';
    } else {
        // A new file starts with the output key before any table, since in TOML a key after a
        // table header belongs to that table.
        text = "# Fonts and pictures for glyphmill-cli build (see glyphmill-cli build --help)\n"
               "output = \"generated\"\n\n";
    }
    text += assetTable(entry);
    try {
        writeFileAtomically(projectFile, text);
    } catch (const FileWriteError& e) {
        throw ProjectFileError(e.what());
    }
}

// lexically_relative compares names only, without asking the file system. For folder /p,
// /p/img/a.bmp gives img/a.bmp, while /q/a.bmp gives ../q/a.bmp, which starts with .. and so
// yields the absolute path. An empty result, as for different roots, also falls back to the
// absolute path.
std::string projectPath(const std::filesystem::path& file, const std::filesystem::path& projectFolder) {
    const std::filesystem::path absolute = std::filesystem::absolute(file).lexically_normal();
    const std::filesystem::path folder = std::filesystem::absolute(projectFolder).lexically_normal();
    const std::filesystem::path relative = absolute.lexically_relative(folder);
    if (!relative.empty() && *relative.begin() != "..")
        return relative.generic_string();
    return absolute.generic_string();
}

Value projectPathValue(const std::filesystem::path& file, const std::filesystem::path& projectFolder) {
    std::string path = projectPath(file, projectFolder);
    // An absolute result from projectPath means the file lies outside the folder, and only that
    // case is wrapped as OutsidePath.
    if (std::filesystem::path(path).is_absolute())
        return OutsidePath{std::move(path)};
    return path;
}

} // namespace glyphmill::project
