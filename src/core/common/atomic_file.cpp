#include "common/atomic_file.h"

#include "common/text.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace glyphmill {
namespace {

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Temporary files are named ".<file>" + kTempMarker + six random characters, so that the
// leftovers of an interrupted write (a kill -9, a power cut) can be told from anything else.
constexpr std::string_view kTempMarker = ".glyphmill-tmp.";
constexpr auto kStaleAfter = std::chrono::minutes(10);

// Removes temporary files of this program's own naming that were left in the folder by a
// write that never finished; a write in progress elsewhere is younger than kStaleAfter.
void removeStaleTemporaries(const std::filesystem::path& dir) {
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t marker = name.rfind(kTempMarker);
        if (name.empty() || name.front() != '.' || marker == std::string::npos ||
            name.size() != marker + kTempMarker.size() + 6)
            continue;
        std::error_code timeError;
        const auto modified = it->last_write_time(timeError);
        if (!timeError && now - modified > kStaleAfter && it->is_regular_file(timeError))
            std::filesystem::remove(it->path(), timeError);
    }
}

// Writes the lines joined by `separator`, gathered into blocks so that short lines do not
// cost a system call each.
bool writeJoined(int fd, const std::vector<std::string>& lines, std::string_view separator) {
    constexpr size_t kBlock = 256 * 1024;
    std::string block;
    block.reserve(kBlock + 1024);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            block += separator;
        if (lines[i].size() >= kBlock) {
            if (!writeAll(fd, block) || !writeAll(fd, lines[i]))
                return false;
            block.clear();
            continue;
        }
        block += lines[i];
        if (block.size() >= kBlock) {
            if (!writeAll(fd, block))
                return false;
            block.clear();
        }
    }
    return writeAll(fd, block);
}

// Writes a new temporary file beside `path` through `body`; returns its name.
std::string writeTemporary(const std::filesystem::path& path,
                           const std::function<bool(int)>& body, bool flushToDisk);

std::string writeTemporary(const std::filesystem::path& path, std::string_view bytes,
                           bool flushToDisk) {
    return writeTemporary(path, [bytes](int fd) { return writeAll(fd, bytes); }, flushToDisk);
}

} // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         bool flushToDisk) {
    const std::string tmp = writeTemporary(path, bytes, flushToDisk);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        throw FileWriteError(formatMessage("Unable to write to %s", path.string()));
    }
    if (!flushToDisk)
        return;
    // Make the rename itself durable; a failure here does not lose data already renamed.
    std::filesystem::path dir = path.parent_path();
    if (dir.empty())
        dir = ".";
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void AtomicFileSet::add(const std::filesystem::path& path, std::string bytes) {
    m_files.push_back(Entry{path, std::move(bytes), {}, {}, false});
}

void AtomicFileSet::addLines(const std::filesystem::path& path, std::vector<std::string> lines,
                             std::string separator) {
    m_files.push_back(Entry{path, {}, std::move(lines), std::move(separator), true});
}

void AtomicFileSet::commit(bool flushToDisk) {
    std::vector<std::string> temporaries;
    try {
        for (const auto& f : m_files)
            temporaries.push_back(
                f.joined ? writeTemporary(
                               f.path,
                               [&f](int fd) { return writeJoined(fd, f.lines, f.separator); },
                               flushToDisk)
                         : writeTemporary(f.path, f.bytes, flushToDisk));
    } catch (...) {
        for (const auto& t : temporaries)
            ::unlink(t.c_str());
        throw;
    }
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (::rename(temporaries[i].c_str(), m_files[i].path.c_str()) != 0) {
            for (size_t j = i; j < temporaries.size(); ++j)
                ::unlink(temporaries[j].c_str());
            throw FileWriteError(formatMessage("Unable to write to %s", m_files[i].path.string()));
        }
    }
    m_files.clear();
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}

namespace {

std::string writeTemporary(const std::filesystem::path& path,
                           const std::function<bool(int)>& body, bool flushToDisk) {
    auto fail = [&]() -> void {
        throw FileWriteError(formatMessage("Unable to write to %s", path.string()));
    };
    std::filesystem::path dir = path.parent_path();
    if (dir.empty())
        dir = ".";
    removeStaleTemporaries(dir);
    std::string tmpl =
        (dir / ("." + path.filename().string() + std::string(kTempMarker) + "XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        fail();

    mode_t mode = 0666;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0 && body(fd) && (!flushToDisk || ::fsync(fd) == 0);
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(tmpl.c_str());
        fail();
    }
    return tmpl;
}

} // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return data;
}

} // namespace glyphmill
