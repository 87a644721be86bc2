// The files a build and the file writers leave in a folder to finish their work, as a planted
// folder would hold them: a rename journal (with temporaries beside it), the build's state
// file and its staging folder (entries, folders and links). The folder is scanned as the
// program does (a write into it, a staging run, a clean). Whatever they say, nothing outside
// the folder may change: a file beside it stands for everything else on the machine.
//
// Input: three parts split at the first two 0xFF bytes: the journal's text, the state file's
// text, and the staging folder's entries (a line each: "d NAME", "f NAME" or "l NAME", a
// link to the outside file).
#include "cli/asset_build.h"
#include "cli/build_folder.h"
#include "common/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using namespace glyphmill;

namespace {

fs::path scratch() {
    static const fs::path root = [] {
        std::string tmpl = (fs::temp_directory_path() / "gm-fuzz-build-XXXXXX").string();
        return fs::path(::mkdtemp(tmpl.data()));
    }();
    return root;
}

void put(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fault: %s\n", what);
    std::abort();
}

// A plain name of the staging folder (anything with a separator is made one).
std::string entryName(std::string_view name) {
    std::string out;
    for (char c : name)
        out += (c == '/' || c == '\0') ? '_' : c;
    if (out.empty() || out == "." || out == "..")
        out = "x" + out;
    return out.substr(0, 200);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\xFF');
    const size_t second = first == std::string_view::npos ? first : input.find('\xFF', first + 1);
    const std::string_view journal = input.substr(0, first);
    const std::string_view state =
        first == std::string_view::npos ? std::string_view() : input.substr(first + 1, second - first - 1);
    const std::string_view staging = second == std::string_view::npos ? std::string_view() : input.substr(second + 1);

    static int run = 0;
    const fs::path root = scratch() / std::to_string(run++);
    const fs::path folder = root / "folder";
    const fs::path outside = root / "outside";
    fs::create_directories(folder / cli::kStagingFolder);
    fs::create_directories(outside);
    put(outside / "t.txt", "precious");
    put(root / "t.txt", "precious");

    // The journal, old and unlocked, with temporaries of its token and of none.
    const std::string token = "Ab12Cd34Ef56";
    put(folder / (".glyphmill-journal." + token), journal);
    ::chmod((folder / (".glyphmill-journal." + token)).c_str(), 0600);
    put(folder / (".t.txt.glyphmill-tmp." + token + "-Zz99Yy"), "new");
    put(folder / ".x.glyphmill-tmp.Qq11Ww", "left over");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const auto& e : fs::directory_iterator(folder))
        fs::last_write_time(e.path(), old);

    put(folder / cli::kBuildStateFile, state);
    size_t at = 0;
    while (at < staging.size()) {
        size_t end = staging.find('\n', at);
        if (end == std::string_view::npos)
            end = staging.size();
        const std::string_view line = staging.substr(at, end - at);
        at = end + 1;
        if (line.size() < 3 || line[1] != ' ')
            continue;
        const fs::path entry = folder / cli::kStagingFolder / entryName(line.substr(2));
        std::error_code ec;
        if (line[0] == 'd')
            fs::create_directories(entry, ec);
        else if (line[0] == 'f')
            put(entry, "staged");
        else if (line[0] == 'l')
            fs::create_symlink(outside, entry, ec);
    }

    setFileWarningHandler([](const std::string&) {});
    try {
        writeFileAtomically(folder / "out.c", std::string("x"), false);
    } catch (const FileWriteError&) {
    }
    try {
        const cli::OutputFolder output(folder, false);
        const cli::StagingRun stagingRun(output);
    } catch (const cli::BuildFolderError&) {
    }
    cli::Project project;
    project.file = folder / "glyphmill.toml";
    project.folder = folder;
    project.output = folder;
    cli::AssetSpec asset;
    asset.kind = "mono";
    asset.name = "t";
    asset.outputs = {"t.c"};
    project.assets.push_back(asset);
    try {
        (void)cli::cleanProject(project, cli::BuildOptions{});
    } catch (const std::exception&) {
    }
    setFileWarningHandler({});

    if (fs::exists(outside / "t.txt") != true || fs::exists(root / "t.txt") != true)
        fault("a file outside the folder was removed");
    std::ifstream a(outside / "t.txt"), b(root / "t.txt");
    std::string ta, tb;
    std::getline(a, ta);
    std::getline(b, tb);
    if (ta != "precious" || tb != "precious")
        fault("a file outside the folder was changed");
    for (const auto& e : fs::directory_iterator(outside))
        if (e.path().filename() != "t.txt")
            fault("a file appeared in a folder a link names");
    for (const auto& e : fs::directory_iterator(root))
        if (e.path().filename() != "folder" && e.path().filename() != "outside" && e.path().filename() != "t.txt")
            fault("a file appeared outside the folder");
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
