#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A Glyphmill project: a small TOML file listing a firmware's fonts and pictures, each one
// glyphmill-cli command whose options are the keys of its table.
//
//     output = "generated"          # the outputs' folder, from the project's folder
//
//     [defaults.font]               # keys every [font.*] asset starts from
//     face = "DejaVu Sans"
//
//     [font.digits]                 # kind "font", asset "digits": digits.c, digits.h
//     size = "16px"
//     text = "0123456789"
//
//     [mono.splash]                 # splash.c
//     input = "art/splash.png"
//     threshold = 0x8F8F8F
//
// A key is the long option of the command of the same name (`glyphmill-cli font --help`); a
// string or number is its value, `true` gives a flag (`false` leaves it out), an array
// repeats the option. `input` is the picture or .vxf file. The build names the outputs
// after the asset and writes them itself, so the options that choose output files are not
// keys. Relative paths are from the project file's folder.
namespace glyphmill::cli {

// A mistake in a project file, with the file, the line and the asset it concerns.
class ProjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AssetSpec {
    std::string kind; // font, mono, rgb, sfg
    std::string name;
    int line = 0; // of its table header
    std::string symbol; // the C name its outputs' symbols take (--name)
    // The command line without the outputs: the command, then option and value pairs (paths as
    // written, relative to the project's folder).
    std::vector<std::string> args;
    // Files the conversion reads, as given (relative to the project's folder unless absolute).
    std::vector<std::string> inputs;
    // An installed face the asset names (font assets without font-file); it must resolve
    // exactly.
    std::string face;
    int style = 0;
    // The output files' names in the output folder, and the options that write them.
    std::vector<std::string> outputs;
    std::vector<std::string> outputArgs; // paths given relative to the output folder
};

struct Project {
    std::filesystem::path file;   // as given
    std::filesystem::path folder; // its folder, absolute
    std::filesystem::path output; // the output folder, absolute
    std::vector<AssetSpec> assets; // in the file's order
    // The asset of the name, or nullptr.
    const AssetSpec* find(const std::string& name) const;
};

// Reads and checks a project file: unknown tables and keys, values of the wrong type,
// options the build owns, missing input files, two assets writing one output. Throws
// ProjectError ("FILE:LINE: asset NAME: message").
Project readProject(const std::filesystem::path& file);
// The same from text (the file's name used in messages and for the folder).
Project parseProject(const std::string& text, const std::filesystem::path& file);

} // namespace glyphmill::cli
