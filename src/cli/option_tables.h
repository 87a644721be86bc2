#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// The options of every command in one place: the commands parse with them, and the shell
// completion is generated from them, so the two cannot drift apart.
namespace glyphmill::cli {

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
const std::vector<CommandOptions>& allCommandOptions();

// A bash completion script for glyphmill-cli: the commands, then each command's options.
std::string bashCompletion(const std::vector<std::string>& commands);

} // namespace glyphmill::cli
