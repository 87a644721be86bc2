#include "common/atomic_file.h"

#include "common/text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyphmill {

// The random part of a set's journal name and of its temporaries' names.
constexpr size_t kTokenSize = 12;

std::string randomFileToken() {
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    unsigned char bytes[kTokenSize];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw FileWriteError("Unable to write: no random numbers for a temporary name");
        got += static_cast<size_t>(n);
    }
    std::string token;
    for (unsigned char b : bytes)
        token += alphabet[b % (sizeof alphabet - 1)];
    return token;
}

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

// Temporary files are named ".<file>" + kTempMarker + a random suffix, so that the
// leftovers of an interrupted write (a kill -9, a power cut) can be told from anything else:
// six characters for a single file, the set's token, '-' and six characters for a file of a
// set (see the journal below).
constexpr std::string_view kTempMarker = ".glyphmill-tmp.";
// A writer takes the lock on its temporary right after making it; one younger than this
// is left alone, so that moment is never mistaken for a leftover.
constexpr auto kLockGrace = std::chrono::seconds(5);

// A set of files is renamed into place following a journal in each folder it writes to: the
// pending renames of that folder, one "temporary TAB target" line each (names in that folder,
// never paths), written before the first rename and removed after the last. A run killed
// between two renames leaves the journal (and its lock) behind; the next write in that folder
// finishes the renames, so the set is never left half old, half new.
// A folder can come from anyone (a cloned repository, an unpacked archive), so a journal is
// data, never an order: it is finished only when it is a plain file of this user that nobody
// else may write, and only its lines that rename one of this set's own temporaries (the token
// of the journal's name in the temporary's name) to another name in the same folder. Anything
// else is left where it is, with a warning.
constexpr std::string_view kJournalMarker = ".glyphmill-journal.";
constexpr size_t kJournalLimit = 64 * 1024; // far more than any set's lines

std::mutex warningMutex;
std::function<void(const std::string&)>& warningHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

void warn(const std::string& message) {
    std::lock_guard lock(warningMutex);
    if (warningHandler())
        warningHandler()(message);
    else
        std::fprintf(stderr, "glyphmill: warning: %s\n", message.c_str());
}

bool isTokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isToken(std::string_view s, size_t size) {
    return s.size() == size && std::all_of(s.begin(), s.end(), isTokenChar);
}


// A name inside one folder: no separator, not "." or "..", no NUL.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The suffix after the marker of one of this program's temporaries.
bool isTemporarySuffix(std::string_view suffix) {
    if (isToken(suffix, 6))
        return true;
    return suffix.size() == kTokenSize + 7 && isToken(suffix.substr(0, kTokenSize), kTokenSize) &&
           suffix[kTokenSize] == '-' && isToken(suffix.substr(kTokenSize + 1), 6);
}

bool isTemporaryName(std::string_view name) {
    const size_t marker = name.rfind(kTempMarker);
    return !name.empty() && name.front() == '.' && marker != std::string_view::npos && marker > 0 &&
           isTemporarySuffix(name.substr(marker + kTempMarker.size()));
}

// A leftover nobody holds: old enough, and its lock free. `fd` is then open (and locked)
// for the caller.
bool unlockedLeftover(int dirFd, const std::filesystem::directory_entry& entry,
                      std::filesystem::file_time_type now, int& fd) {
    std::error_code error;
    const auto modified = entry.last_write_time(error);
    if (error || now - modified < kLockGrace || !entry.is_regular_file(error))
        return false;
    fd = ::openat(dirFd, entry.path().filename().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true; // kept locked by the caller while it deals with the file
    ::close(fd);
    fd = -1;
    return false;
}

// Finishes the renames of a journal left by a killed run (open and locked as `fd`).
void finishJournal(int dirFd, int fd, const std::string& name, const std::filesystem::path& dir) {
    const std::string shown = (dir / name).string();
    const std::string token = name.substr(kJournalMarker.size());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        warn("left " + shown + " as it is: a rename journal must be a file of yours that nobody else may write");
        return;
    }
    if (static_cast<size_t>(st.st_size) > kJournalLimit) {
        warn("left " + shown + " as it is: larger than any rename journal this program writes");
        return;
    }
    const std::optional<std::string> read = readOpenFile(fd, kJournalLimit);
    if (!read)
        return;
    const std::string& text = *read;
    size_t ignored = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        const size_t tab = line.find('\t');
        const std::string temporary(line.substr(0, tab == std::string_view::npos ? 0 : tab));
        const std::string target(tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1));
        // Only this set's own temporaries, to names of the same folder.
        const size_t marker = temporary.rfind(kTempMarker);
        const bool own = tab != std::string_view::npos && isPlainName(temporary) && isPlainName(target) &&
                         isTemporaryName(temporary) &&
                         temporary.compare(marker + kTempMarker.size(), token.size() + 1, token + "-") == 0 &&
                         !isTemporaryName(target) && target.rfind(kJournalMarker, 0) != 0;
        if (!own) {
            ++ignored;
            continue;
        }
        struct stat tst {};
        if (::fstatat(dirFd, temporary.c_str(), &tst, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // renamed before the run was killed
        if (!S_ISREG(tst.st_mode) || tst.st_uid != ::geteuid()) {
            ++ignored;
            continue;
        }
        ::renameat(dirFd, temporary.c_str(), dirFd, target.c_str());
    }
    if (ignored > 0) {
        warn("left " + shown + " in place: " + std::to_string(ignored) +
             (ignored == 1 ? " line is" : " lines are") +
             " not a rename of this program's own temporary files in that folder; nothing was done for " +
             (ignored == 1 ? "it" : "them"));
        return;
    }
    ::unlinkat(dirFd, name.c_str(), 0);
}

void removeStaleTemporaries(const std::filesystem::path& dir) {
    static std::mutex mutex;
    static std::set<std::string> done;
    {
        std::lock_guard lock(mutex);
        if (!done.insert(dir.lexically_normal().string()).second)
            return;
    }
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    std::vector<std::filesystem::directory_entry> journals, temporaries;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kJournalMarker, 0) == 0 && isToken(std::string_view(name).substr(kJournalMarker.size()), kTokenSize))
            journals.push_back(*it);
        else if (isTemporaryName(name))
            temporaries.push_back(*it);
    }
    // Interrupted sets first: their temporaries are the new files, not leftovers.
    for (const auto& journal : journals) {
        int fd = -1;
        if (unlockedLeftover(dirFd, journal, now, fd)) {
            finishJournal(dirFd, fd, journal.path().filename().string(), dir);
            ::close(fd);
        }
    }
    for (const auto& temporary : temporaries) {
        int fd = -1;
        if (unlockedLeftover(dirFd, temporary, now, fd)) {
            // still locked by us: nobody writes it meanwhile
            ::unlinkat(dirFd, temporary.path().filename().c_str(), 0);
            ::close(fd);
        }
    }
    ::close(dirFd);
}

struct Temporary {
    std::string name;
    int fd = -1;
};

[[noreturn]] void failToWrite(const std::filesystem::path& path) {
    throw FileWriteError(formatMessage("Unable to write to %s", path.string()));
}

// Opens a new temporary file beside `path`, with the permissions `path` has (or would get);
// a file of a set carries the set's token in its name.
Temporary createTemporary(const std::filesystem::path& path, const std::string& token = {});

// Removes a temporary and lets its lock go.
void dropTemporary(const Temporary& tmp) {
    ::unlink(tmp.name.c_str());
    if (tmp.fd >= 0)
        ::close(tmp.fd);
}

// Flushes the temporary (when asked); it stays open, and so locked, until it is renamed.
// Removes it and throws on any failure.
void finishTemporary(const std::filesystem::path& path, const Temporary& tmp, bool ok,
                     bool flushToDisk) {
    ok = ok && (!flushToDisk || ::fsync(tmp.fd) == 0);
    if (!ok) {
        dropTemporary(tmp);
        failToWrite(path);
    }
}

Temporary writeTemporary(const std::filesystem::path& path, std::string_view bytes,
                         bool flushToDisk, const std::string& token = {}) {
    const Temporary tmp = createTemporary(path, token);
    finishTemporary(path, tmp, writeAll(tmp.fd, bytes), flushToDisk);
    return tmp;
}

// Where an output really goes. A FIFO, a device or another file that is not a regular one
// (/dev/stdout, /dev/null) is written in place, never replaced; a symbolic link is written
// through, the temporary beside the file it names; a read-only file is refused, not
// replaced behind the user's back.
struct OutputTarget {
    std::filesystem::path path;
    bool inPlace = false;
};

OutputTarget resolveOutput(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {path, false}; // a new file (or a link to one that does not exist yet)
    if (S_ISDIR(st.st_mode))
        failToWrite(path);
    if (!S_ISREG(st.st_mode))
        return {path, true};
    // No write permission for anybody counts too (root may write anything).
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
        throw FileWriteError(formatMessage("Unable to write to %s: the file is read-only.",
                                           path.string()));
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        std::error_code ec;
        const auto target = std::filesystem::canonical(path, ec);
        if (!ec)
            return {target, false};
    }
    return {path, false};
}

int openInPlace(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        failToWrite(path);
    return fd;
}

// The journal of a set's renames in one folder, written and locked there; fd -1 when it
// could not be.
Temporary writeJournal(std::filesystem::path dir, const std::string& token, const std::string& lines,
                       bool flushToDisk) {
    if (dir.empty())
        dir = ".";
    Temporary journal{(dir / (std::string(kJournalMarker) + token)).string(), -1};
    journal.fd = ::open(journal.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (journal.fd < 0)
        return journal;
    if (::flock(journal.fd, LOCK_EX) != 0 || !writeAll(journal.fd, lines) ||
        (flushToDisk && ::fsync(journal.fd) != 0)) {
        dropTemporary(journal);
        journal.fd = -1;
    }
    return journal;
}

} // namespace

void writeFileAtomically(const std::filesystem::path& requested, std::string_view bytes,
                         bool flushToDisk) {
    const OutputTarget target = resolveOutput(requested);
    const std::filesystem::path& path = target.path;
    if (target.inPlace) {
        const int fd = openInPlace(path);
        const bool ok = writeAll(fd, bytes);
        if (!(::close(fd) == 0 && ok))
            failToWrite(path);
        return;
    }
    const Temporary tmp = writeTemporary(path, bytes, flushToDisk);
    if (::rename(tmp.name.c_str(), path.c_str()) != 0) {
        dropTemporary(tmp);
        failToWrite(path);
    }
    ::close(tmp.fd); // the new file's lock goes with it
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

void writeOwnFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                            bool flushToDisk) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw FileWriteError(formatMessage("Unable to write to %s: it is not a plain file (a link?); remove it",
                                           path.string()));
    const Temporary tmp = writeTemporary(path, bytes, flushToDisk);
    if (::rename(tmp.name.c_str(), path.c_str()) != 0) {
        dropTemporary(tmp);
        failToWrite(path);
    }
    ::close(tmp.fd);
}

const std::string& AtomicFileSet::token() {
    if (m_token.empty())
        m_token = randomFileToken();
    return m_token;
}

AtomicFileSet::~AtomicFileSet() {
    discard();
}

void AtomicFileSet::discard() {
    for (auto& f : m_files)
        if (f.stream && f.stream->m_fd >= 0) {
            ::close(f.stream->m_fd);
            if (!f.inPlace)
                ::unlink(f.stream->m_temporary.c_str());
            f.stream->m_fd = -1;
        }
    m_files.clear();
}

void AtomicFileSet::add(const std::filesystem::path& path, std::string bytes) {
    const OutputTarget target = resolveOutput(path);
    m_files.push_back(Entry{target.path, std::move(bytes), nullptr, target.inPlace});
}

AtomicFileSet::Stream& AtomicFileSet::stream(const std::filesystem::path& path) {
    const OutputTarget target = resolveOutput(path);
    auto s = std::make_unique<Stream>();
    s->m_path = target.path;
    if (target.inPlace) {
        // Written as it comes: a FIFO or a device has nothing to keep whole.
        s->m_fd = openInPlace(target.path);
    } else {
        const Temporary tmp = createTemporary(target.path, token());
        s->m_temporary = tmp.name;
        s->m_fd = tmp.fd;
    }
    m_files.push_back(Entry{target.path, {}, std::move(s), target.inPlace});
    return *m_files.back().stream;
}

void AtomicFileSet::Stream::write(std::string_view bytes) {
    if (m_fd < 0 || !writeAll(m_fd, bytes))
        failToWrite(m_path);
}

struct AtomicFileSet::Renames {
    std::vector<Temporary> temporaries; // open (locked) until renamed; none for in-place files
    std::vector<Temporary> journals;
};

void AtomicFileSet::failWith(Renames& r, const std::filesystem::path& failed) {
    for (const auto& j : r.journals)
        dropTemporary(j);
    for (const auto& t : r.temporaries)
        if (t.fd >= 0)
            dropTemporary(t);
    const std::filesystem::path path = failed;
    discard();
    failToWrite(path);
}

void AtomicFileSet::writeTemporaries(Renames& r, bool flushToDisk) {
    try {
        for (auto& f : m_files) {
            if (f.inPlace) {
                r.temporaries.push_back(Temporary{});
            } else if (f.stream) {
                Stream& s = *f.stream;
                const Temporary tmp{s.m_temporary, s.m_fd};
                s.m_fd = -1; // owned by the temporaries (or dropped by finishTemporary) now
                finishTemporary(f.path, tmp, true, flushToDisk);
                r.temporaries.push_back(tmp);
            } else {
                r.temporaries.push_back(writeTemporary(f.path, f.bytes, flushToDisk, token()));
            }
        }
    } catch (...) {
        for (const auto& t : r.temporaries)
            dropTemporary(t);
        discard();
        throw;
    }
}

// More than one file to rename: a journal of the renames in each folder they go to, so a kill
// between two of them is finished by the next run instead of leaving a mixed set.
void AtomicFileSet::writeJournals(Renames& r, bool flushToDisk) {
    if (std::count_if(m_files.begin(), m_files.end(), [](const Entry& f) { return !f.inPlace; }) <= 1)
        return;
    // One journal a folder, folders told apart by what they are, not how they are spelt.
    struct Folder {
        std::filesystem::path dir;
        dev_t device;
        ino_t inode;
        std::string lines;
    };
    std::vector<Folder> folders; // in first-file order
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].inPlace)
            continue;
        std::filesystem::path dir = m_files[i].path.parent_path();
        if (dir.empty())
            dir = ".";
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0)
            failWith(r, m_files[i].path);
        auto it = std::find_if(folders.begin(), folders.end(),
                               [&](const Folder& f) { return f.device == st.st_dev && f.inode == st.st_ino; });
        if (it == folders.end())
            it = folders.insert(folders.end(), Folder{dir, st.st_dev, st.st_ino, {}});
        it->lines += std::filesystem::path(r.temporaries[i].name).filename().string() + "\t" +
                     m_files[i].path.filename().string() + "\n";
    }
    for (const Folder& folder : folders) {
        Temporary journal = writeJournal(folder.dir, token(), folder.lines, flushToDisk);
        if (journal.fd < 0)
            failWith(r, folder.dir);
        r.journals.push_back(std::move(journal));
    }
}

void AtomicFileSet::failRename(Renames& r, size_t i, const std::vector<std::filesystem::path>& replaced) {
    for (const auto& j : r.journals)
        dropTemporary(j);
    for (size_t j = 0; j < i; ++j)
        if (r.temporaries[j].fd >= 0)
            ::close(r.temporaries[j].fd);
    for (size_t j = i; j < r.temporaries.size(); ++j)
        if (!m_files[j].inPlace)
            dropTemporary(r.temporaries[j]);
    const auto failed = m_files[i].path;
    discard();
    if (replaced.empty())
        failToWrite(failed);
    // Said as it is: the files renamed already are new, the rest old.
    std::string done;
    for (const auto& p : replaced)
        done += (done.empty() ? "" : ", ") + p.string();
    throw FileWriteError(formatMessage("Unable to write to %s", failed.string()) + "; already replaced: " + done);
}

void AtomicFileSet::renameAll(Renames& r) {
    std::vector<std::filesystem::path> replaced;
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i].inPlace)
            continue;
        if (::rename(r.temporaries[i].name.c_str(), m_files[i].path.c_str()) == 0) {
            replaced.push_back(m_files[i].path);
            continue;
        }
        failRename(r, i, replaced);
    }
    for (const auto& j : r.journals)
        dropTemporary(j); // every rename done
    for (const auto& t : r.temporaries)
        if (t.fd >= 0)
            ::close(t.fd);
}

// Files that are not regular ones (a FIFO, a device) last: written in place.
void AtomicFileSet::writeInPlace() {
    for (auto& f : m_files) {
        if (!f.inPlace)
            continue;
        bool ok = true;
        if (f.stream) {
            ok = ::close(f.stream->m_fd) == 0;
            f.stream->m_fd = -1;
        } else {
            const int fd = openInPlace(f.path);
            ok = writeAll(fd, f.bytes);
            ok = ::close(fd) == 0 && ok;
        }
        if (!ok) {
            const auto failed = f.path;
            discard();
            failToWrite(failed);
        }
    }
}

void AtomicFileSet::commit(bool flushToDisk) {
    Renames r;
    writeTemporaries(r, flushToDisk);
    writeJournals(r, flushToDisk);
    renameAll(r);
    writeInPlace();
    m_files.clear();
}

void setFileWarningHandler(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(warningMutex);
    warningHandler() = std::move(handler);
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}

namespace {

Temporary createTemporary(const std::filesystem::path& path, const std::string& token) {
    std::filesystem::path dir = path.parent_path();
    if (dir.empty())
        dir = ".";
    removeStaleTemporaries(dir);
    std::string name = (dir / ("." + path.filename().string() + std::string(kTempMarker) +
                               (token.empty() ? "" : token + "-") + "XXXXXX"))
                           .string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        failToWrite(path);
    // Held until the temporary is renamed or removed: a run that can take it knows the
    // file is a leftover.
    ::flock(fd, LOCK_EX);

    mode_t mode = 0666;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        ::close(fd);
        ::unlink(name.c_str());
        failToWrite(path);
    }
    return {name, fd};
}

} // namespace

std::optional<std::string> readOpenFile(int fd, size_t limit) {
    // At its size in one go when it tells one; past it a file that grows (or tells none) is
    // read on in small steps, so nothing is allocated for bytes that never come.
    struct stat st {};
    const size_t expected = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
                                ? std::min(static_cast<size_t>(st.st_size), limit)
                                : 0;
    std::string data(expected, '\0');
    size_t got = 0;
    while (got < limit) {
        if (got == data.size()) {
            char probe[4096];
            const ssize_t n = ::pread(fd, probe, std::min(sizeof probe, limit - got), static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return std::nullopt;
            if (n == 0)
                break;
            data.append(probe, static_cast<size_t>(n));
            got = data.size();
            continue;
        }
        const ssize_t n = ::pread(fd, data.data() + got, data.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0) { // it shrank
            data.resize(got);
            break;
        }
        got += static_cast<size_t>(n);
    }
    return data;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    // A regular file only (a FIFO would block the open).
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<std::string> data;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        data = readOpenFile(fd);
    ::close(fd);
    return data;
}

} // namespace glyphmill
