#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What each option's value may be, one table for every command: the commands check their
// values against it before any work, a project file's values are checked against it when the
// project is read (with the file's line), and the shell completions offer its choices.
namespace glyphmill::cli {

class Args;

struct ValueRule {
    // The values to offer (the help's words); empty for a number or free text.
    std::vector<std::string> choices;
    // The value's problem as the command line says it ("option '--bpp': use 1, 2 or 4 (not
    // '3')"), or nullopt when the command takes it.
    std::function<std::optional<std::string>(const std::string& option, const std::string& value)> problem;
};

// The rule of a command's option, or nullptr for one that takes any text (a path, a comment).
const ValueRule* valueRule(std::string_view command, std::string_view option);

// The options of a command that have a rule.
std::vector<std::string> ruledOptions(std::string_view command);

// The first value given on the command line that its rule refuses, as a UsageError.
void checkOptionValues(const Args& a, std::string_view command);

// "use A, B or C (not 'X'; did you mean 'B'?)": a choice's problem text.
std::string choiceProblem(const std::string& option, const std::vector<std::string>& choices,
                          const std::string& value);

} // namespace glyphmill::cli
