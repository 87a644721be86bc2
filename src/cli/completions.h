#pragma once

#include <string>
#include <string_view>
#include <vector>

// Shell completion scripts for glyphmill-cli, written from the option tables and the value
// rules: the commands, each command's options, the values of an option that has choices
// (--format, --preset, --codes, ...), files for the options that name one, and for `build`
// the asset names of the project in the current folder.
namespace glyphmill::cli {

struct CommandSummary {
    std::string name;
    std::string summary;
};

// The shells a script is written for.
const std::vector<std::string>& completionShells();
// The script for "bash", "zsh" or "fish"; empty for another shell.
std::string completionScript(std::string_view shell, const std::vector<CommandSummary>& commands);

} // namespace glyphmill::cli
