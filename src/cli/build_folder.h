#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

// The output folder of a build and the files the build keeps in it for itself: the state
// file, its lock and the staging folder. The output folder may come from anyone (a cloned
// repository, an unpacked archive), so what is found in it is data, never an order: the
// build's own files are opened relative to the folder opened once, without following links
// (O_NOFOLLOW), a link or a file of another user in their place is refused with a message,
// and nothing is ever removed through a link.
namespace glyphmill::cli {

// A build's own file or folder that is not what the build made; the message says which and
// what to do.
class BuildFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An open folder descriptor, closed with its owner.
class FolderFd {
public:
    FolderFd() = default;
    explicit FolderFd(int fd) : m_fd(fd) {}
    FolderFd(FolderFd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    FolderFd& operator=(FolderFd&& other) noexcept;
    FolderFd(const FolderFd&) = delete;
    FolderFd& operator=(const FolderFd&) = delete;
    ~FolderFd();
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

class OutputFolder {
public:
    // Opens the folder (made first when `create`); throws BuildFolderError when it cannot.
    OutputFolder(std::filesystem::path path, bool create);

    const std::filesystem::path& path() const { return m_path; }
    int fd() const { return m_fd.get(); }

    // The build's own file `name` in the folder; nullopt when there is none. Throws
    // BuildFolderError when a link, a folder, a file of another user or a file larger than
    // `limit` stands in its place.
    std::optional<std::string> readOwn(const std::string& name, size_t limit) const;
    // Replaces the build's own file `name` (never through a link). Throws BuildFolderError.
    void writeOwn(const std::string& name, const std::string& text) const;
    // Opens (making it when missing) the build's own lock file `name`, for reading and
    // writing; throws BuildFolderError when something else stands in its place.
    int openOwnLock(const std::string& name) const;

    // Removes `name` from the folder when it is a plain file or a link (the link itself,
    // never what it names); true when it was removed.
    bool removeFile(const std::string& name) const;
    // Removes the folder `name` and everything in it, entry by entry relative to folders
    // opened without following links; a link in its place is removed itself.
    void removeTree(const std::string& name) const;

private:
    // The build's own file `name` opened with `flags`, without following a link, checked to be
    // a plain file of the user; -1 when it does not exist (and `flags` do not make it).
    int openOwn(const std::string& name, int flags, struct stat& st) const;

    std::filesystem::path m_path;
    FolderFd m_fd;
};

// The staging folder of one build run: `.glyphmill-staging/run-TOKEN` in the output folder,
// a folder of this run alone (so builds side by side never meet in it), locked while the run
// lives. A run killed before it removed its folder leaves it unlocked; the next run removes it.
class StagingRun {
public:
    // Makes the staging folder when missing (refusing one that is not a plain folder of the
    // user that nobody else may write), removes the folders of runs that ended, and makes
    // this run's own.
    explicit StagingRun(const OutputFolder& output);
    // Removes this run's folder, and the staging folder when nothing else is in it.
    ~StagingRun();
    StagingRun(const StagingRun&) = delete;
    StagingRun& operator=(const StagingRun&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    int fd() const { return m_run.get(); }

private:
    const OutputFolder& m_output;
    FolderFd m_staging;
    FolderFd m_run; // holds the run's lock
    std::string m_name;
    std::filesystem::path m_path;
};

// Removes everything inside the open folder `dirFd`, never following a link.
void removeContents(int dirFd);

// Runs of killed builds in the staging folder `stagingFd`: their unlocked folders are removed.
void removeEndedRuns(int stagingFd);

inline constexpr const char* kStagingFolder = ".glyphmill-staging";

} // namespace glyphmill::cli
