#pragma once

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace glyphmill::cli {

// A command-line mistake; the message goes to standard error with exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Options of the forms --name VALUE, --name=VALUE, -x VALUE and -xVALUE, flags, and
// positional arguments. Every option must be declared; anything else is a usage error.
class Args {
public:
    Args(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
         const std::set<std::string>& flags,
         const std::map<std::string, std::string>& shortNames = {});

    bool flag(const std::string& name) const { return m_flags.count(name) != 0; }
    std::optional<std::string> value(const std::string& name) const;
    std::vector<std::string> values(const std::string& name) const;
    const std::vector<std::string>& positional() const { return m_positional; }

private:
    std::multimap<std::string, std::string> m_values;
    std::set<std::string> m_flags;
    std::vector<std::string> m_positional;
};

// Notes of a successful run (the flash report, what was chosen or named) go to standard
// error when it is a terminal or with --verbose, never with --quiet; warnings and errors
// always. The stream to write them to: `err`, or one that drops them.
std::ostream& notesStream(const Args& a, std::ostream& err);

// --name: the C name the outputs' symbols take, a C identifier (a UsageError says so).
std::optional<std::string> symbolNameOption(const Args& a);

// Strict whole numbers for option values.
int parseIntOption(const std::string& option, const std::string& text);
// The same, refused (naming the option and its range) outside lowest..highest.
int parseIntOption(const std::string& option, const std::string& text, int lowest, int highest);

// The --style value: regular, bold, italic, bolditalic (or 0..3) as the renderer's style
// number; a UsageError names anything else.
int parseStyle(const std::string& text);

// Runs the body; a UsageError gives exit code 2 with a pointer to the help, any other
// failure exit code 1, each with "glyphmill-cli COMMAND: " and the message on `err`.
int reportErrors(const std::string& command, std::ostream& err, const std::function<int()>& body);

} // namespace glyphmill::cli
