/*
 * Turns a TOML project file into a Project: for each asset, the glyphmill-cli command line that
 * converts it, the files it reads and the file names it writes. parseProject refuses oversized
 * text and keys or brackets nested past fixed bounds with a cheap scan, and only then lets toml++
 * parse. readProjectTables splits the root into the output folder, the per-kind defaults and the
 * asset tables, sorted into line order. readAsset lays each asset's keys over its kind's defaults,
 * checks them against the kind's option table and value rules, and turns them into arguments. It
 * also keeps file paths inside the project folder unless a path is marked allow-outside, and
 * planOutputs picks the output names. Errors found in the text go through Reader::fail as a
 * ProjectError naming the file, the line and the asset, and parseProject refuses two assets
 * writing one file.
 */
#include "cli/asset_project.h"

#include "cli/args.h"
#include "cli/option_tables.h"
#include "cli/value_rules.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "libfonts/font_format.h"
#include "project/project_file.h"
#include "mono/mono_export.h"
#include "rgb/colour_formats.h"
#include "rgb/word_arrays.h"

#include <toml++/toml.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace glyphmill::cli {
namespace {

namespace fs = std::filesystem;

// One asset kind: the glyphmill-cli subcommand it runs, that command's option table, the options a
// project may not set, and those whose values are files the conversion reads.
struct Kind {
    const char* name;
    const OptionTable& options;
    std::set<std::string> owned;  // options the build sets or that choose output files
    std::set<std::string> inputs; // options naming files the conversion reads
    bool takesInput;              // the command's positional input file (`input`)
};

// Built once, on the first call, from function-local statics; `with` adds the common options to
// each kind's owned set, so no asset can choose help, out-dir, emit, date-time or previews.
const std::vector<Kind>& kinds() {
    static const std::set<std::string> common = {"help", "out-dir", "date-time", "emit", "preview-png",
                                                 "preview-text", "preview-zoom"};
    auto with = [](std::set<std::string> more) {
        more.insert(common.begin(), common.end());
        return more;
    };
    static const std::vector<Kind> list = {
        {"font", fontOptions(),
         with({"source-out", "header-out", "bin-file", "binary", "strings", "strings-out", "max-size"}),
         {"font-file", "text-file", "profile"}, false},
        {"mono", monoOptions(), with({"preview"}), {}, true},
        {"rgb", rgbOptions(), with({"source-out"}), {}, true},
        {"sfg", sfgOptions(),
         with({"single", "source", "header", "header-name", "output", "import-font", "import-bdf", "size"}), {}, true},
    };
    return list;
}

// A linear search over the four kinds; any other name gives null, which each caller turns into an
// "unknown" error.
const Kind* findKind(const std::string& name) {
    for (const Kind& k : kinds())
        if (name == k.name)
            return &k;
    return nullptr;
}


// toml++ reads nested tables, arrays and dotted keys by recursion: a key of tens of thousands
// of parts, or as many nested brackets, overflows the stack. A project needs a few of each,
// so the text is looked through first and one past these bounds refused with its line.
constexpr int kMaxKeyParts = 64;
constexpr int kMaxNesting = 64;
// One MiB, 1048576 bytes: readProject checks the file size against it before reading, and
// parseProject checks the text against it again.
constexpr size_t kMaxProjectBytes = 1024 * 1024;

// The first bound the pre-scan found crossed, with the 1-based line where it was crossed.
struct ShapeProblem {
    int line = 0;
    std::string message;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Past a quoted string at `i` (basic or literal, one line or many), counting its line breaks.
size_t skipTomlString(std::string_view text, size_t i, int& line) {
    // `c` is the opening quote, and three of them open a multi-line string that only the same
    // three close. In a basic string a backslash skips the next character, so "a\"b" does not end
    // at the escaped quote; literal strings have no escapes.
    const char c = text[i];
    const bool multi = text.substr(i, 3) == std::string(3, c);
    const std::string_view end = multi ? text.substr(i, 3) : text.substr(i, 1);
    i += end.size();
    while (i < text.size() && text.substr(i, end.size()) != end) {
        if (text[i] == '\n' && !multi)
            break; // a broken string: the parser says so
        if (text[i] == '\n')
            ++line;
        if (c == '"' && text[i] == '\\')
            ++i;
        ++i;
    }
    return i + end.size();
}

// Past a run of digits and dots at `i`: one dot is a number's (3.5), more are a dotted key's,
// counted in `dots`.
size_t skipDigitsAndDots(std::string_view text, size_t i, int& dots) {
    // Example: "3.5" is one dot between digits, a number, so `dots` stays the same; a lone '.'
    // between key parts, as in a.b.c, adds one each time, giving 2 for that key.
    const size_t start = i;
    int runDots = 0;
    while (i < text.size() && (text[i] == '.' || isDigit(text[i])))
        runDots += text[i++] == '.';
    const bool number = runDots == 1 && isDigit(text[start]) && isDigit(text[i - 1]);
    if (!number)
        dots += runDots;
    return i;
}

// One pass that skips comments and strings, so that brackets and dots inside them count for
// nothing. Depth is a net count over the whole text, so a list spread over many lines still
// counts, while dots are counted per line.
std::optional<ShapeProblem> tomlShapeProblem(std::string_view text) {
    int line = 1, depth = 0, dots = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            dots = 0;
            ++i;
        } else if (c == '#') {
            // With no newline left, find gives npos and the min ends the scan at the end of the
            // text.
            i = std::min(text.find('\n', i), text.size());
        } else if (c == '"' || c == '\'') {
            i = skipTomlString(text, i, line);
        } else if (c == '.' || isDigit(c)) {
            i = skipDigitsAndDots(text, i, dots);
        } else {
            // Square and curly brackets both count: a table header, a list and an inline table
            // each open one level.
            depth += (c == '[' || c == '{') ? 1 : (c == ']' || c == '}') ? -1 : 0;
            ++i;
        }
        // Dots are reset at every line break, so 64 dots on one line, 65 key parts, is the first
        // count refused.
        if (dots >= kMaxKeyParts)
            return ShapeProblem{line, "a key of more than " + std::to_string(kMaxKeyParts) + " parts"};
        if (depth > kMaxNesting)
            return ShapeProblem{line, "more than " + std::to_string(kMaxNesting) + " nested tables or lists"};
    }
    return std::nullopt;
}

// A value's problem as a project says it: "'bpp' = 3: use 1, 2 or 4 (not '3')".
std::optional<std::string> valueProblem(const Kind& kind, const std::string& name, const std::string& value) {
    // The "name" key is checked as a C identifier for every kind; any other key is checked by the
    // kind's value rule, if it has one, and keys without a rule pass.
    std::optional<std::string> problem;
    if (name == "name") {
        // The project's names are C names of the outputs' symbols, whatever the command.
        if (!isCIdentifier(value))
            problem = "is no C identifier (letters, digits and _, not starting with a digit)";
    } else if (const ValueRule* rule = valueRule(kind.name, name)) {
        problem = rule->problem(name, value);
        // A rule words its message for the command line, starting "option '--NAME': "; that prefix
        // is cut so the message names the project key instead.
        const std::string prefix = "option '--" + name + "': ";
        if (problem && problem->rfind(prefix, 0) == 0)
            problem = problem->substr(prefix.size());
    }
    if (!problem)
        return std::nullopt;
    return "'" + name + "' = \"" + value + "\": " + *problem;
}

class Reader {
public:
    explicit Reader(fs::path file) : m_file(std::move(file)) {}

    [[noreturn]] void fail(int line, const std::string& asset, const std::string& message) const {
        std::ostringstream s;
        s << m_file.string();
        if (line > 0)
            s << ":" << line;
        s << ": ";
        if (!asset.empty())
            s << "asset " << asset << ": ";
        s << message;
        throw ProjectError(s.str());
    }

    static int lineOf(const toml::node& n) { return static_cast<int>(n.source().begin.line); }
    static int lineOf(const toml::key& k) { return static_cast<int>(k.source().begin.line); }

    // One key's values as option values; an empty list for a flag.
    struct Setting {
        // Every value as a string, list items in order; single() uses the last one.
        std::vector<std::string> values;
        bool flag = false;
        int line = 0;
        bool allowOutside = false; // a path the project lets lie outside its folder
    };

    // A path key's value: a string, or { path = "...", allow-outside = true } for a file the
    // project takes from outside its folder.
    Setting pathSetting(const std::string& asset, const std::string& name, int line, const toml::node& node) const {
        // The table form may hold only `path`, a non-empty string, and `allow-outside`, a boolean;
        // any other key or type fails at that key's own line, and a table without `path` fails at
        // the setting's line. Either way `values` holds exactly one path.
        Setting s;
        s.line = line;
        const toml::table* t = node.as_table();
        if (!t) {
            const auto* str = node.as_string();
            if (!str || str->get().empty())
                fail(line, asset, "'" + name + "' is a path: a string, or { path = \"...\", allow-outside = true }");
            s.values.push_back(str->get());
            return s;
        }
        for (auto&& [k, v] : *t) {
            const std::string key(k.str());
            if (key == "path" && v.as_string() && !v.as_string()->get().empty())
                s.values.push_back(v.as_string()->get());
            else if (key == "allow-outside" && v.as_boolean())
                s.allowOutside = v.as_boolean()->get();
            else
                fail(lineOf(k), asset, "'" + name + "' as a table holds path = \"...\" and allow-outside = true or false");
        }
        if (s.values.empty())
            fail(line, asset, "'" + name + "' as a table needs path = \"...\"");
        return s;
    }

    // Path keys are read by pathSetting, so they are the only keys that may take a table as their
    // value.
    static bool isPathKey(const Kind& kind, const std::string& name) {
        return name == "input" || kind.inputs.count(name) != 0;
    }

    // Checks run in a fixed order: owned keys are refused first, then `input` for a kind without a
    // positional input, then keys that are neither flags nor value options. Path keys are read as
    // paths and skip the value rules; flags must be booleans; value options take a string, a whole
    // number or a non-empty list of these, so `size = [12, 16]` gives the values "12" and "16".
    Setting setting(const Kind& kind, const std::string& asset, const toml::key& key,
                    const toml::node& node) const {
        const std::string name(key.str());
        const int line = lineOf(key);
        if (kind.owned.count(name))
            fail(line, asset, "'" + name + "' chooses what the build writes itself; leave it out");
        const bool isFlag = kind.options.flags.count(name) != 0;
        const bool isValue = kind.options.values.count(name) != 0;
        if (name == "input") {
            if (!kind.takesInput)
                fail(line, asset, "a " + std::string(kind.name) + " asset has no 'input' (use font-file or face)");
        } else if (!isFlag && !isValue) {
            fail(line, asset, "unknown key '" + name + "' (the keys are the options of glyphmill-cli " +
                                  kind.name + "; see its --help)");
        }
        if (isPathKey(kind, name))
            return pathSetting(asset, name, line, node);
        Setting s;
        s.line = line;
        if (isFlag) {
            const auto* b = node.as_boolean();
            if (!b)
                fail(line, asset, "'" + name + "' is a switch: true or false");
            s.flag = b->get();
            return s;
        }
        // fail is [[noreturn]], so a value that is neither a string nor an integer never reaches
        // the end of the lambda without a return.
        auto scalar = [&](const toml::node& n) -> std::string {
            if (const auto* str = n.as_string())
                return str->get();
            if (const auto* i = n.as_integer())
                return std::to_string(i->get());
            fail(lineOf(n), asset, "'" + name + "' takes a string or a whole number");
        };
        if (const auto* array = node.as_array()) {
            if (array->empty())
                fail(line, asset, "'" + name + "' is an empty list");
            for (const toml::node& item : *array)
                s.values.push_back(scalar(item));
        } else {
            s.values.push_back(scalar(node));
        }
        // Checked as the command will check it, so that a wrong value stops the project here,
        // with its line, and not a build later.
        for (const std::string& value : s.values)
            if (auto problem = valueProblem(kind, name, value))
                fail(line, asset, *problem);
        return s;
    }

private:
    fs::path m_file;
};

using Settings = std::map<std::string, Reader::Setting>;

// Settings are kept in a map, so later they come out sorted by key name; a duplicate key cannot
// reach this code because TOML refuses it.
Settings readSettings(const Reader& reader, const Kind& kind, const std::string& asset,
                      const toml::table& table) {
    Settings out;
    for (auto&& [key, node] : table) {
        if (node.is_table() && !Reader::isPathKey(kind, std::string(key.str())))
            reader.fail(Reader::lineOf(key), asset,
                        "'" + std::string(key.str()) + "' is a table; an asset's keys are options");
        out[std::string(key.str())] = reader.setting(kind, asset, key, node);
    }
    return out;
}

// Empty for a missing key and for a switch, which holds no values; otherwise the last value of a
// list.
std::optional<std::string> single(const Settings& s, const std::string& key) {
    const auto it = s.find(key);
    if (it == s.end() || it->second.values.empty())
        return std::nullopt;
    return it->second.values.back();
}

bool allowsOutside(const Settings& s, const std::string& key) {
    const auto it = s.find(key);
    return it != s.end() && it->second.allowOutside;
}

// True when `path` (from `folder`) lies inside `folder`, links resolved.
bool insideFolder(const fs::path& folder, const fs::path& path) {
    // weakly_canonical resolves the links of the parts that exist, so a link in the folder that
    // points elsewhere counts as outside, and a filesystem error counts as outside too. Example:
    // folder /p with path ../q gives /q, whose elements first differ from /p at "q", so the result
    // is false; "." lies inside.
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const fs::path full = fs::weakly_canonical(folder / path, ec);
    if (ec)
        return false;
    const auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    return b == base.end();
}

std::string outsideMessage(const std::string& what, const std::string& path) {
    return what + " " + path + " is outside the project folder; a project reads and writes inside its folder " +
           "unless it says so for the path: { path = \"" + path + "\", allow-outside = true }";
}

// A file given to a conversion as a positional argument: never read as an option.
std::string asArgument(const std::string& path) {
    // Example: "-x.png" becomes "./-x.png", which the command cannot take for an option; absolute
    // paths and paths starting ./ or ../ stay as they are.
    if (fs::path(path).is_absolute() || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0)
        return path;
    return "./" + path;
}

// True only for a switch set to true; a false switch or a missing key gives false.
bool isFlag(const Settings& s, const std::string& key) {
    const auto it = s.find(key);
    return it != s.end() && it->second.flag;
}

// What the asset writes and the options that write it, from the kind and its format keys.
void planOutputs(const Reader& reader, AssetSpec& a, const Settings& s) {
    // Fills in the file names the asset writes and the arguments that make the command write them.
    // Example: a font asset "big" in the module format writes big.c and big.h, through
    // --source-out big.c --header-out big.h.
    const std::string& n = a.name;
    auto both = [&](const char* sourceOption, const char* headerOption) {
        a.outputs = {n + ".c", n + ".h"};
        a.outputArgs = {sourceOption, n + ".c", headerOption, n + ".h"};
    };
    // With no format key the format is the module; s.at("format") is reached only when single
    // found the key, so the lookup cannot throw.
    if (a.kind == "font" || a.kind == "sfg") {
        libfonts::FontFormat format = libfonts::FontFormat::Module;
        if (auto f = single(s, "format")) {
            const auto parsed = libfonts::parseFontFormat(*f);
            if (!parsed)
                reader.fail(s.at("format").line, n, "unknown format '" + *f + "' (" + libfonts::formatKeyList() + ")");
            format = *parsed;
        }
        if (format == libfonts::FontFormat::Module) {
            if (a.kind == "font") {
                both("--source-out", "--header-out");
            } else {
                both("--source", "--header");
                // This names the header file that the generated source includes, so it matches the
                // header written beside it.
                a.outputArgs.push_back("--header-name=" + n + ".h"); // what the source includes
            }
        } else {
            const std::string file = n + libfonts::formatExtension(format);
            a.outputs = {file};
            a.outputArgs = {a.kind == "font" ? "--source-out" : "--output", file};
        }
    } else if (a.kind == "mono") {
        // Mono writes one file, passed as a positional argument; with no format key the format is
        // "c".
        const std::string format = foldCase(single(s, "format").value_or("c"));
        const auto f = mono::parseOutputFormat(format);
        if (!f)
            reader.fail(s.at("format").line, n, "unknown format '" + format + "' (c, bin, bmp, xbm or gfx)");
        const std::string file = n + mono::outputFormatInfo(*f).extension;
        a.outputs = {file};
        a.outputArgs = {file};
    } else if (a.kind == "rgb") {
        std::string file;
        if (isFlag(s, "header-only")) {
            // A header that declares and a source that defines, as a font module's.
            a.outputs = {n + ".h", n + ".c"};
            a.outputArgs = {n + ".h", "--source-out", n + ".c"};
            // The early return keeps the two outputs set just above, which the single-file
            // assignment below would replace.
            return;
        } else {
            const std::string format = foldCase(single(s, "format").value_or("888"));
            // 888 and 565 have their own extensions, a word-array format gives a C header, and any
            // other pixel layout takes the extension its format info gives.
            if (format == "888" || format == "565") {
                file = n + (format == "565" ? ".rg5" : ".rg8");
            } else if (rgb::parseWordArray(format)) {
                file = n + ".h"; // a C array of words
            } else if (const auto layout = rgb::parsePixelFormat(format)) {
                file = n + rgb::formatInfo(*layout).extension;
            } else {
                reader.fail(s.at("format").line, n, "unknown format '" + format + "' (888, 565 or a layout of "
                                                    "glyphmill-cli rgb --help)");
            }
        }
        a.outputs = {file};
        a.outputArgs = {file};
    }
}

// The project file's tables: the output folder, the defaults of each kind, and the asset
// tables in the order of their lines.
struct ProjectTables {
    // Keyed by kind name; a kind without a defaults table gets an empty map when parseProject
    // looks it up.
    std::map<std::string, Settings> defaults;
    // Each asset's kind, with pointers to its key and table inside the parsed root, which must
    // outlive this list; parseProject keeps the root alive while it reads them.
    std::vector<std::pair<const Kind*, std::pair<const toml::key*, const toml::table*>>> assets;
};

// Each key under `defaults` must name a kind and hold a table; its keys go through the same checks
// as an asset's, with "defaults.KIND" in place of the asset name in messages.
void readDefaults(const Reader& reader, const toml::table* table, int line, ProjectTables& out) {
    if (!table)
        reader.fail(line, {}, "'defaults' is a table of kinds ([defaults.font])");
    for (auto&& [kindKey, kindNode] : *table) {
        const Kind* kind = findKind(std::string(kindKey.str()));
        if (!kind || !kindNode.is_table())
            reader.fail(Reader::lineOf(kindKey), {},
                        "unknown kind '" + std::string(kindKey.str()) + "' in defaults (font, mono, rgb or sfg)");
        out.defaults[kind->name] =
            readSettings(reader, *kind, "defaults." + std::string(kindKey.str()), *kindNode.as_table());
    }
}

// Assets are only recorded here and read later, so every kind's defaults are known before any
// asset is built, whichever comes first in the file.
void readAssetTables(const Reader& reader, const std::string& name, const toml::table* table, int line,
                     ProjectTables& out) {
    const Kind* kind = findKind(name);
    if (!kind)
        reader.fail(line, {},
                    "unknown key '" + name + "' (a project holds output, [defaults.KIND] and assets [font.NAME], "
                    "[mono.NAME], [rgb.NAME], [sfg.NAME])");
    if (!table)
        reader.fail(line, {}, "'" + name + "' is a table of assets ([" + name + ".NAME])");
    for (auto&& [assetKey, assetNode] : *table) {
        if (!assetNode.is_table())
            reader.fail(Reader::lineOf(assetKey), {}, "'" + name + "." + std::string(assetKey.str()) + "' is not an asset table");
        out.assets.push_back({kind, {&assetKey, assetNode.as_table()}});
    }
}

// The output folder is resolved against the project folder and normalised; a folder outside the
// project is refused unless its table says allow-outside.
ProjectTables readProjectTables(const Reader& reader, const toml::table& root, Project& project) {
    ProjectTables out;
    for (auto&& [key, node] : root) {
        const std::string name(key.str());
        const int line = Reader::lineOf(key);
        if (name == "output") {
            const Reader::Setting s = reader.pathSetting({}, "output", line, node);
            const std::string& folder = s.values.front();
            if (!s.allowOutside && !insideFolder(project.folder, folder))
                reader.fail(line, {}, outsideMessage("the output folder", folder));
            project.output = (project.folder / fs::path(folder)).lexically_normal();
        } else if (name == "defaults") {
            readDefaults(reader, node.as_table(), line, out);
        } else {
            readAssetTables(reader, name, node.as_table(), line, out);
        }
    }
    // toml++ keeps a table's keys sorted; the project's order is the order of the lines.
    std::stable_sort(out.assets.begin(), out.assets.end(), [](const auto& x, const auto& y) {
        return Reader::lineOf(*x.second.first) < Reader::lineOf(*y.second.first);
    });
    return out;
}

// The settings as command line arguments; the files they name join the asset's inputs.
void addSettingArguments(const Reader& reader, const Project& project, const Kind& kind, const Settings& s,
                         AssetSpec& a) {
    // Options come out in key-name order, each list value as its own "--option value" pair. A
    // false switch has no values, so it adds nothing. `input` is left to addInput, which puts it
    // last, as the positional argument.
    for (const auto& [option, setting] : s) {
        if (option == "input")
            continue;
        if (setting.flag) {
            a.args.push_back("--" + option);
            continue;
        }
        for (const std::string& v : setting.values) {
            a.args.push_back("--" + option);
            a.args.push_back(v);
        }
        // For a file option only the last value is recorded as an input and checked against the
        // project folder.
        if (kind.inputs.count(option)) {
            a.inputs.push_back(setting.values.back());
            if (!setting.allowOutside && !insideFolder(project.folder, setting.values.back()))
                reader.fail(setting.line, a.name, outsideMessage("the file", setting.values.back()));
        }
    }
}

void addInput(const Reader& reader, const Project& project, const Settings& s, AssetSpec& a) {
    // A missing input fails at the asset's line. Example: "logo.png" becomes the argument
    // "./logo.png" and is put first among the inputs, ahead of any files named by options.
    const auto input = single(s, "input");
    if (!input)
        reader.fail(a.line, a.name,
                    "no 'input': the " + std::string(a.kind == "sfg" ? ".vxf font" : "picture") + " to convert");
    if (!allowsOutside(s, "input") && !insideFolder(project.folder, *input))
        reader.fail(s.at("input").line, a.name, outsideMessage("the input", *input));
    a.args.push_back(asArgument(*input));
    a.inputs.insert(a.inputs.begin(), *input);
}

// A font asset's face (unless it reads a font file) and style.
void readFontChoice(const Reader& reader, const Settings& s, AssetSpec& a) {
    // A face is needed only when no font-file is given; the style defaults to "regular", and a
    // UsageError from parsing it becomes a project error at the style key's line.
    if (!single(s, "font-file")) {
        const auto face = single(s, "face");
        if (!face)
            reader.fail(a.line, a.name, "no face: give 'face' (an installed face) or 'font-file'");
        a.face = *face;
    }
    try {
        a.style = parseStyle(single(s, "style").value_or("regular"));
    } catch (const UsageError& e) {
        reader.fail(s.at("style").line, a.name, e.what());
    }
}

// One asset: its settings over its kind's defaults, as the command line it runs.
AssetSpec readAsset(const Reader& reader, const Project& project, const Kind& kind, const toml::key& key,
                    const toml::table& table, const Settings& defaults) {
    // The name is checked against the assets read so far, so the later of two duplicates is the
    // one reported. Each asset key replaces the whole default entry for that key, so a list is
    // replaced, not extended. The arguments come in this order: the kind, --name unless a name key
    // gives it, the options, then the positional input.
    AssetSpec a;
    a.kind = kind.name;
    a.name = std::string(key.str());
    a.line = Reader::lineOf(key);
    if (!project::isAssetName(a.name))
        reader.fail(a.line, a.name, "an asset's name is letters, digits, '_' and '-' (it names its files)");
    if (project.find(a.name))
        reader.fail(a.line, a.name, "a second asset of this name");
    Settings s = defaults;
    for (auto& [k, v] : readSettings(reader, kind, a.name, table))
        s[k] = std::move(v);
    a.args.push_back(a.kind);
    // Every output's C names are the asset's (a name key says otherwise), so that two
    // assets link side by side and a changed setting renames nothing.
    a.symbol = s.count("name") ? s.at("name").values.back() : cIdentifier(a.name, "asset_");
    if (!s.count("name"))
        a.args.insert(a.args.end(), {"--name", a.symbol});
    addSettingArguments(reader, project, kind, s, a);
    if (kind.takesInput)
        addInput(reader, project, s, a);
    if (a.kind == "font")
        readFontChoice(reader, s, a);
    // Inputs are looked for from the project folder, not the working directory; an absolute path
    // replaces the folder in the join.
    for (const std::string& input : a.inputs)
        if (!fs::is_regular_file(project.folder / input))
            reader.fail(a.line, a.name, "the input file " + input + " does not exist");
    planOutputs(reader, a, s);
    return a;
}

} // namespace

// A linear search that returns the first asset with that name, or null.
const AssetSpec* Project::find(const std::string& name) const {
    for (const AssetSpec& a : assets)
        if (a.name == name)
            return &a;
    return nullptr;
}

// The checks run cheapest first: size, then the shape scan, then the full parse. The project
// folder is the file's absolute parent, and the output folder stays that folder unless an `output`
// key changes it.
Project parseProject(const std::string& text, const fs::path& file) {
    Reader reader(file);
    if (text.size() > kMaxProjectBytes)
        reader.fail(0, {}, "the project file has " + std::to_string(text.size()) + " bytes; a project file is read up to " +
                               std::to_string(kMaxProjectBytes));
    if (const auto problem = tomlShapeProblem(text))
        reader.fail(problem->line, {}, problem->message + "; a project needs a few");
    toml::table root;
    try {
        root = toml::parse(text, file.string());
    } catch (const toml::parse_error& e) {
        // A parse error becomes a project error at the line toml++ reports for it.
        reader.fail(static_cast<int>(e.source().begin.line), {}, std::string(e.description()));
    }
    Project project;
    project.file = file;
    project.folder = fs::absolute(file).parent_path();
    project.output = project.folder;
    ProjectTables tables = readProjectTables(reader, root, project);
    // Output file names are compared as plain strings, so two assets planning the same name, such
    // as logo.c, are refused; the message names the asset that took it first.
    std::map<std::string, std::string> writers; // output file -> asset
    for (const auto& [kind, entry] : tables.assets) {
        AssetSpec a = readAsset(reader, project, *kind, *entry.first, *entry.second, tables.defaults[kind->name]);
        for (const std::string& out : a.outputs) {
            const auto [it, fresh] = writers.emplace(out, a.name);
            if (!fresh)
                reader.fail(a.line, a.name, "the output " + out + " is written by the asset " + it->second + " too");
        }
        project.assets.push_back(std::move(a));
    }
    return project;
}

Project readProject(const fs::path& file) {
    std::error_code ec;
    // The size is checked from the filesystem so an oversized file is never read into memory; if
    // the size cannot be read, reading is still tried and reports its own failure.
    if (const auto size = fs::file_size(file, ec); !ec && size > kMaxProjectBytes)
        throw ProjectError(file.string() + ": the project file has " + std::to_string(size) +
                           " bytes; a project file is read up to " + std::to_string(kMaxProjectBytes));
    const auto text = readWholeFile(file);
    if (!text)
        throw ProjectError("Cannot read the project file " + file.string());
    return parseProject(*text, file);
}

} // namespace glyphmill::cli
