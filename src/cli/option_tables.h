#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The options of every command in one place, each with its help: the commands parse with
// the tables, and their help texts and the shell completion are generated from them, so
// none of the three can drift from the others.
namespace glyphmill::cli {

struct OptionHelp {
    const char* shortName; // nullptr when the option has none
    const char* name;
    const char* value; // the value's name in the help; nullptr for a flag
    const char* help;  // lines joined by \n
};
struct HelpSection {
    const char* title; // nullptr: the options follow the previous section after a blank line
    std::vector<OptionHelp> options;
};
// A command's help: the text before its options, the options by section, the text after.
struct CommandHelp {
    const char* intro;
    std::vector<HelpSection> sections;
    const char* outro;
};

const CommandHelp& fontHelp();
const CommandHelp& monoHelp();
const CommandHelp& rgbHelp();
const CommandHelp& hexHelp();
const CommandHelp& sfgHelp();
const CommandHelp& buildHelp();
// The help text: the option and its value in the first 28 columns, the help after them
// (on the next line when the option is longer than 26).
std::string helpText(const CommandHelp& help);

struct OptionTable {
    std::set<std::string> values; // --name VALUE
    std::set<std::string> flags;  // --name
    std::map<std::string, std::string> shortNames;
};

struct CommandOptions {
    const char* command;
    const OptionTable& options;
};

const OptionTable& fontOptions();
const OptionTable& monoOptions();
const OptionTable& rgbOptions();
const OptionTable& hexOptions();
const OptionTable& sfgOptions();
const OptionTable& buildOptions();
const std::vector<CommandOptions>& allCommandOptions();

// Every command's help, by the command's name.
const std::vector<std::pair<const char*, const CommandHelp*>>& allCommandHelps();

} // namespace glyphmill::cli
