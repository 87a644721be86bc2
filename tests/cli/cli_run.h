#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>

namespace glyphmill::test {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
};

// Runs a shell command line, capturing standard output (and standard error with 2>&1).
inline ProcessResult run(const std::string& command) {
    ProcessResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
        result.out.append(buf.data(), n);
    int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A fresh folder for one test, removed at its end; `folder / "name"` gives a path text for
// command lines.
struct Folder {
    Folder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "gm-cli-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

// A 24-bit BMP of black and white pixels, rows in file order (rows of a width whose bytes are
// a multiple of 4).
inline void writeBmp(const std::filesystem::path& file, int w, int h, const std::function<bool(int x, int y)>& white) {
    const int row = w * 3;
    std::string data;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data.append(3, white(x, y) ? '\xff' : '\0');
    auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    const std::string header = "BM" + le(54 + row * h, 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(w, 4) + le(h, 4) +
                               le(1, 2) + le(24, 2) + le(0, 4) + le(row * h, 4) + le(2835, 4) + le(2835, 4) +
                               le(0, 4) + le(0, 4);
    std::ofstream(file, std::ios::binary) << header << data;
}

} // namespace glyphmill::test
