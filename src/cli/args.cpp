/*
 * Matches command-line words against declared value options, flags and short aliases, filling a
 * multimap of values, a set of flags and a positional list, and throws UsageError for anything
 * undeclared or malformed. The helpers turn option texts into range-checked integers, C names and
 * style numbers, and choose where notes go. reportErrors wraps a command's body and turns
 * UsageError into exit code 2 and any other exception into 1.
 */
#include "cli/args.h"

#include <ostream>

#include <unistd.h>

#include "common/text.h"

namespace glyphmill::cli {

namespace {

// "unknown option '--sise'; did you mean '--size'?": the nearest declared option when two
// edits at most make it.
UsageError unknownOption(const std::string& arg, const std::set<std::string>& valueOptions,
                         const std::set<std::string>& flags) {
    std::string message = "unknown option '" + arg + "'";
    // Only long options get a suggestion; the name is cut at '=', so "--sise=3" is compared as
    // "sise".
    if (arg.rfind("--", 0) == 0) {
        std::string asked = arg.substr(2);
        asked = asked.substr(0, asked.find('='));
        std::vector<std::string> names(valueOptions.begin(), valueOptions.end());
        names.insert(names.end(), flags.begin(), flags.end());
        const std::string best = nearestName(asked, names);
        // An empty result from nearestName means nothing was close enough, and the message stays
        // bare.
        if (!best.empty())
            message += "; did you mean '--" + best + "'?";
    }
    return UsageError(message);
}

} // namespace

Args::Args(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
           const std::set<std::string>& flags,
           const std::map<std::string, std::string>& shortNames) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // "--" ends the options: every later word is positional, even one that starts with '-'.
        if (arg == "--") {
            m_positional.insert(m_positional.end(),
                                args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        // A bare "-" and any word not starting with '-' are positional.
        if (arg.size() < 2 || arg[0] != '-') {
            m_positional.push_back(arg);
            continue;
        }
        std::string name;
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            name = arg.substr(2);
            // The split is at the first '=', so the value may itself hold '=': "--define=a=b"
            // gives name "define", value "a=b".
            if (auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        } else {
            // The whole text after '-' is looked up first, so a multi-letter alias wins over a
            // letter followed by an attached value.
            auto it = shortNames.find(arg.substr(1));
            // A short option's value may follow it at once (-s16px, -j2), as getopt allows.
            if (it == shortNames.end() && arg.size() > 2) {
                const auto letter = shortNames.find(arg.substr(1, 1));
                if (letter != shortNames.end() && valueOptions.count(letter->second)) {
                    it = letter;
                    inlineValue = arg.substr(2);
                }
            }
            if (it == shortNames.end())
                throw UsageError("unknown option '" + arg + "'");
            name = it->second;
        }
        // Flags are checked first, so a name declared in both sets acts as a flag.
        if (flags.count(name)) {
            if (inlineValue)
                throw UsageError("option '--" + name + "' takes no value");
            m_flags.insert(name);
        } else if (valueOptions.count(name)) {
            if (inlineValue) {
                m_values.emplace(name, *inlineValue);
            } else {
                // The next word is taken as the value whatever it looks like: "--name --quiet"
                // gives name the value "--quiet".
                if (i + 1 >= args.size())
                    throw UsageError("option '--" + name + "' needs a value");
                m_values.emplace(name, args[++i]);
            }
        } else {
            throw unknownOption(arg, valueOptions, flags);
        }
    }
}

std::optional<std::string> Args::value(const std::string& name) const {
    auto range = m_values.equal_range(name);
    if (range.first == range.second)
        return std::nullopt;
    // A multimap keeps equal keys in insertion order, so the last element of the range is the last
    // one given.
    return std::prev(range.second)->second; // the last one given wins
}

std::vector<std::string> Args::values(const std::string& name) const {
    std::vector<std::string> out;
    auto range = m_values.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(it->second);
    return out;
}

std::ostream& notesStream(const Args& a, std::ostream& err) {
    static std::ostream dropped(nullptr); // no buffer: every write is dropped
    // --quiet beats --verbose; with neither flag, notes appear only when standard error is a
    // terminal.
    const bool wanted = !a.flag("quiet") && (a.flag("verbose") || ::isatty(STDERR_FILENO) == 1);
    return wanted ? err : dropped;
}

std::optional<std::string> symbolNameOption(const Args& a) {
    auto name = a.value("name");
    if (name && !isCIdentifier(*name))
        throw UsageError("option '--name': '" + *name +
                         "' is no C identifier (letters, digits and _, not starting with a digit)");
    return name;
}

int parseIntOption(const std::string& option, const std::string& text) {
    // The text is trimmed first, so " 12 " passes; whatever parseDecimalInt refuses becomes a
    // usage error naming the option.
    auto v = parseDecimalInt(trimView(text));
    if (!v)
        throw UsageError("option '--" + option + "': '" + text + "' is not a valid integer value");
    return *v;
}

int parseIntOption(const std::string& option, const std::string& text, int lowest, int highest) {
    const int v = parseIntOption(option, text);
    // Both bounds are inclusive: with 1 and 8, "9" gives "use 1 to 8, not 9".
    if (v < lowest || v > highest)
        throw UsageError("option '--" + option + "': use " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", not " + std::to_string(v));
    return v;
}

int reportErrors(const std::string& command, std::ostream& err, const std::function<int()>& body) {
    try {
        return body();
    } catch (const UsageError& e) {
        err << "glyphmill-cli " << command << ": " << e.what() << "\nTry 'glyphmill-cli " << command
            << " --help'.\n";
        return 2;
    } catch (const std::exception& e) {
        err << "glyphmill-cli " << command << ": " << e.what() << "\n";
        return 1;
    }
}

int parseStyle(const std::string& text) {
    // Trimmed and case-folded, so "Bold" and " ITALIC " match; "brak" is another name for regular.
    const std::string s = foldCase(trim(text));
    if (s == "regular" || s == "0" || s == "brak")
        return 0;
    if (s == "bold" || s == "1")
        return 1;
    if (s == "italic" || s == "2")
        return 2;
    if (s == "bolditalic" || s == "bold-italic" || s == "3")
        return 3;
    throw UsageError("option '--style': unknown style '" + text + "'");
}

} // namespace glyphmill::cli
