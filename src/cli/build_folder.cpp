/*
 * Keeps the build's own files in the output folder without ever following a link. OutputFolder
 * opens the folder once and reaches its files and trees relative to that descriptor, refusing
 * links, non-plain files and files of another user. StagingRun makes a folder of its own inside
 * the staging folder and holds an flock on it while it lives; each new run clears the run folders
 * whose lock is free. Removal walks folders through descriptors opened with O_NOFOLLOW and unlinks
 * links themselves. A StagingRun keeps a reference to its OutputFolder, so the OutputFolder must
 * outlive it.
 */
#include "cli/build_folder.h"

#include "common/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

namespace glyphmill::cli {
namespace {

namespace fs = std::filesystem;

// A run- folder belongs to a run that already holds its lock, or to one that ended.
constexpr const char* kRunPrefix = "run-";
// A .new- folder has just been made and may not hold its lock yet.
constexpr const char* kNewPrefix = ".new-";
// A run takes its folder's lock right after making it under a name of its own; a folder still
// under that name and younger than this may be a run at that moment.
constexpr int kLockGraceSeconds = 5;

// Reads errno as it stands, so it must be called before any other call that may change errno.
std::string errorText() {
    return std::strerror(errno);
}

[[noreturn]] void notOurs(const fs::path& path, const std::string& what) {
    throw BuildFolderError(path.string() + " is " + what + "; a build's own files are never followed or shared: " +
                           "remove it and build again");
}

// Refuses a file or folder of another user, or one anybody may write.
void checkOwner(const struct stat& st, const fs::path& path, bool folder) {
    // Only files and folders owned by the effective user count as the build's own.
    if (st.st_uid != ::geteuid())
        notOurs(path, std::string(folder ? "a folder" : "a file") + " of another user");
    if ((st.st_mode & S_IWOTH) != 0)
        notOurs(path, std::string(folder ? "a folder" : "a file") + " others may write");
}

// The names in an open folder (read through a descriptor of its own).
std::vector<std::string> namesIn(int dirFd) {
    std::vector<std::string> names;
    // "." is reopened so that fdopendir and closedir act on a descriptor of their own and leave
    // the caller's dirFd open.
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be read gives no names, so nothing in it is removed.
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Removes the entry `name` of the open folder: a folder with its contents, anything else
// (a link included) by its name.
void removeEntry(int dirFd, const std::string& name) {
    struct stat st {};
    // With AT_SYMLINK_NOFOLLOW a link is examined itself, so a link to a folder takes the else
    // branch and only the link goes.
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        // O_NOFOLLOW also catches a folder swapped for a link after the fstatat. If the open
        // fails, the contents stay and the AT_REMOVEDIR unlink fails on the non-empty folder.
        const int sub = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0) {
            // Recurses through removeContents, so the depth of recursion follows the depth of the
            // tree.
            removeContents(sub);
            ::close(sub);
        }
        ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
    } else {
        ::unlinkat(dirFd, name.c_str(), 0);
    }
}

} // namespace

FolderFd& FolderFd::operator=(FolderFd&& other) noexcept {
    // The self-move check keeps a descriptor from being closed while it is still in use.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

FolderFd::~FolderFd() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void removeContents(int dirFd) {
    for (const std::string& name : namesIn(dirFd))
        removeEntry(dirFd, name);
}

void removeEndedRuns(int stagingFd) {
    const std::time_t now = std::time(nullptr);
    for (const std::string& name : namesIn(stagingFd)) {
        // An rfind at position 0 is a starts-with test.
        const bool run = name.rfind(kRunPrefix, 0) == 0;
        const bool young = name.rfind(kNewPrefix, 0) == 0;
        if (!run && !young)
            continue; // not a run's: left alone
        const int fd = ::openat(stagingFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // A run- folder is removed as soon as its lock is free. A .new- folder is removed only
        // once its mtime is at least 5 seconds old, because a run holds no lock between making it
        // and locking it. LOCK_NB skips live runs' folders instead of waiting on them, and close
        // releases the lock taken here.
        const bool ended = ::fstat(fd, &st) == 0 && (run || now - st.st_mtime >= kLockGraceSeconds) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (ended) {
            removeContents(fd);
            ::unlinkat(stagingFd, name.c_str(), AT_REMOVEDIR);
        }
        ::close(fd);
    }
}

OutputFolder::OutputFolder(fs::path path, bool create) : m_path(std::move(path)) {
    if (create) {
        std::error_code ec;
        fs::create_directories(m_path, ec);
        if (ec)
            throw BuildFolderError("cannot make the output folder " + m_path.string() + ": " + ec.message());
    }
    // The output folder is opened by its path; the no-link rules apply to what is opened relative
    // to it.
    m_fd = FolderFd(::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_fd) {
        // Without `create`, a missing folder leaves m_fd empty: readOwn then gives nullopt,
        // removeFile gives false and removeTree does nothing.
        if (!create && errno == ENOENT)
            return; // nothing built yet
        throw BuildFolderError("cannot open the output folder " + m_path.string() + ": " + errorText());
    }
}

int OutputFolder::openOwn(const std::string& name, int flags, struct stat& st) const {
    // O_NONBLOCK keeps a FIFO standing in the name's place from blocking the open; the fstat check
    // then refuses it. Mode 0600 applies only when O_CREAT makes the file.
    const int fd = ::openat(m_fd.get(), name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == ENOENT && !(flags & O_CREAT))
            return -1;
        // O_NOFOLLOW fails with ELOOP when the name is a symbolic link.
        if (errno == ELOOP)
            notOurs(m_path / name, "a link");
        throw BuildFolderError("cannot open " + (m_path / name).string() + ": " + errorText());
    }
    // Closes the descriptor before rethrowing so that a refused file does not leak it.
    try {
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            notOurs(m_path / name, "not a plain file");
        checkOwner(st, m_path / name, false);
    } catch (...) {
        ::close(fd);
        throw;
    }
    return fd;
}

std::optional<std::string> OutputFolder::readOwn(const std::string& name, size_t limit) const {
    if (!m_fd)
        return std::nullopt;
    struct stat st {};
    const int fd = openOwn(name, O_RDONLY, st);
    if (fd < 0)
        return std::nullopt;
    // For example, a limit of 16 MiB reads "larger than 16 MB" in the message.
    if (static_cast<size_t>(st.st_size) > limit) {
        ::close(fd);
        throw BuildFolderError((m_path / name).string() + " is larger than " + std::to_string(limit / (1024 * 1024)) +
                               " MB, more than a build writes; remove it and build again");
    }
    std::optional<std::string> text = readOpenFile(fd, limit);
    // errno is taken before close, which may change it.
    const std::string why = text ? std::string() : errorText();
    ::close(fd);
    if (!text)
        throw BuildFolderError("cannot read " + (m_path / name).string() + ": " + why);
    return text;
}

void OutputFolder::writeOwn(const std::string& name, const std::string& text) const {
    try {
        writeOwnFileAtomically(m_path / name, text, false);
    } catch (const FileWriteError& e) {
        // Rewraps the write error so that callers catch one error type for the folder.
        throw BuildFolderError(e.what());
    }
}

int OutputFolder::openOwnLock(const std::string& name) const {
    struct stat st {};
    // Because O_CREAT is given, this returns an open descriptor or throws; the caller owns the
    // descriptor and must close it.
    return openOwn(name, O_RDWR | O_CREAT, st);
}

bool OutputFolder::removeFile(const std::string& name) const {
    if (!m_fd)
        return false;
    struct stat st {};
    // Missing names and folders are left alone and report false.
    if (::fstatat(m_fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
        return false;
    return ::unlinkat(m_fd.get(), name.c_str(), 0) == 0;
}

void OutputFolder::removeTree(const std::string& name) const {
    if (m_fd)
        removeEntry(m_fd.get(), name);
}

StagingRun::StagingRun(const OutputFolder& output) : m_output(output) {
    const fs::path stagingPath = output.path() / kStagingFolder;
    // Another run that finds the staging folder empty removes it; a run that loses its folder
    // between opening it and making its own there makes it again.
    for (int attempt = 0;; ++attempt) {
        // EEXIST is fine: the folder is shared by runs side by side. Both ENOENT retries, capped
        // at 100, cover another run's destructor removing the empty staging folder in between.
        if (::mkdirat(output.fd(), kStagingFolder, 0700) != 0 && errno != EEXIST)
            throw BuildFolderError("cannot make " + stagingPath.string() + ": " + errorText());
        m_staging = FolderFd(::openat(output.fd(), kStagingFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!m_staging) {
            if (errno == ENOENT && attempt < 100)
                continue;
            // ENOTDIR means a file, not a folder, stands in its place.
            if (errno == ELOOP || errno == ENOTDIR)
                notOurs(stagingPath, "not a plain folder (a link?)");
            throw BuildFolderError("cannot open " + stagingPath.string() + ": " + errorText());
        }
        struct stat st {};
        if (::fstat(m_staging.get(), &st) != 0)
            throw BuildFolderError("cannot open " + stagingPath.string() + ": " + errorText());
        checkOwner(st, stagingPath, true);
        removeEndedRuns(m_staging.get());

        const std::string token = randomFileToken();
        const std::string young = kNewPrefix + token;
        // Made under the .new- name, so a cleaning run treats it as young while it is not yet
        // locked.
        if (::mkdirat(m_staging.get(), young.c_str(), 0700) != 0) {
            if (errno == ENOENT && attempt < 100)
                continue; // the staging folder was removed meanwhile
            throw BuildFolderError("cannot make a folder in " + stagingPath.string() + ": " + errorText());
        }
        m_run = FolderFd(::openat(m_staging.get(), young.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        // The lock is taken before the rename, so a run- folder of a living run is never unlocked.
        if (!m_run || ::flock(m_run.get(), LOCK_EX) != 0)
            throw BuildFolderError("cannot open a folder in " + stagingPath.string() + ": " + errorText());
        m_name = kRunPrefix + token;
        // The flock belongs to the open folder, not to its name, so it survives the rename.
        if (::renameat(m_staging.get(), young.c_str(), m_staging.get(), m_name.c_str()) != 0)
            throw BuildFolderError("cannot name a folder in " + stagingPath.string() + ": " + errorText());
        m_path = stagingPath / m_name;
        return;
    }
}

StagingRun::~StagingRun() {
    // This run's folder is emptied first, because AT_REMOVEDIR removes only empty folders.
    if (m_run) {
        removeContents(m_run.get());
        ::unlinkat(m_staging.get(), m_name.c_str(), AT_REMOVEDIR);
    }
    // Only when empty: another run's folder keeps it.
    if (m_staging)
        ::unlinkat(m_output.fd(), kStagingFolder, AT_REMOVEDIR);
}

} // namespace glyphmill::cli
