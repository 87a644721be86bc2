#pragma once

#include "rgb/rgb_format.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// What the raw picture files' readers share: the bytes come from memory or from a file read
// front to back (never held whole), and every file starts with the same header: width and
// height (16 bits each, low byte first) and a comment of one byte a character ending in 0.
namespace glyphmill::rgb::raw {

struct MemorySource {
    const std::vector<std::uint8_t>& bytes;
    size_t at = 0;
    size_t read(std::uint8_t* out, size_t n) {
        n = std::min(n, bytes.size() - at);
        if (n == 0)
            return 0;
        std::memcpy(out, bytes.data() + at, n);
        at += n;
        return n;
    }
    size_t remaining() const { return bytes.size() - at; }
};

struct FileSource {
    std::FILE* file;
    size_t left; // the bytes after the read position
    size_t read(std::uint8_t* out, size_t n) {
        const size_t got = std::fread(out, 1, n, file);
        left -= std::min(left, got);
        return got;
    }
    size_t remaining() const { return left; }
};

// An open file and its source; a pipe, which does not tell its length, is read until it runs
// out. Throws RgbFileError for what cannot be opened or is a folder.
struct OpenFile {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> handle{nullptr, &std::fclose};
    FileSource source{nullptr, 0};
};
inline OpenFile openFile(const std::filesystem::path& path) {
    OpenFile f;
    f.handle.reset(std::fopen(path.c_str(), "rb"));
    struct stat info{};
    if (!f.handle || ::fstat(::fileno(f.handle.get()), &info) != 0 || S_ISDIR(info.st_mode))
        throw RgbFileError("Cannot open file \"" + path.string() + "\".");
    f.source = {f.handle.get(), S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size)
                                                      : std::numeric_limits<size_t>::max()};
    return f;
}

inline RgbFileError shortFile() {
    return RgbFileError("Read beyond end of file");
}

struct Header {
    int width = 0;
    int height = 0;
    std::u16string comment;
};
template <class Source> Header readHeader(Source& src) {
    if (src.remaining() == 0)
        throw RgbFileError("The file is empty.");
    std::uint8_t head[4];
    if (src.read(head, 4) != 4)
        throw shortFile();
    Header h;
    h.width = head[0] | (head[1] << 8);
    h.height = head[2] | (head[3] << 8);
    for (;;) {
        std::uint8_t b;
        if (src.read(&b, 1) != 1)
            throw shortFile();
        if (b == 0)
            break;
        if (h.comment.size() == kMaxRawComment)
            throw RgbFileError("The comment runs past " + std::to_string(kMaxRawComment) +
                               " characters without its ending zero: not a raw picture file.");
        h.comment += static_cast<char16_t>(b);
    }
    return h;
}

} // namespace glyphmill::rgb::raw
