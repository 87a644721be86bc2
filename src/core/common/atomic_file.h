#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glyphmill {

// A file could not be written; the message is the one the user sees.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the bytes to a temporary file beside `path`, flushes it to disk and renames it
// over `path`, so readers (and a crash at any moment) see either the old or the new file.
// Keeps the permissions of a file being replaced. A symbolic link is written through (the
// file it names is replaced); a FIFO or device (/dev/stdout, /dev/null) is written in place,
// never replaced; a read-only file is refused. Throws FileWriteError with
// "Unable to write to <path>" on any failure; the old file is then left untouched.
// `flushToDisk` false skips the fsync calls: the file is still whole or absent after a crash
// of the program, but not guaranteed after a crash of the machine (build outputs, which
// compilers do not flush either).
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         bool flushToDisk = true);

// A file the program keeps for itself in a folder that may come from anyone (a build's
// state): written like writeFileAtomically, but never through a link: a link, a folder or
// anything but a plain file in its place is refused, and the rename replaces the name itself.
void writeOwnFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                            bool flushToDisk = true);

// Several files that belong together (a font module's source, header and binary file): all
// are written to temporary files first and renamed over their targets only when every one
// was written, so a failure leaves all the old files as they were.
class AtomicFileSet {
public:
    AtomicFileSet() = default;
    AtomicFileSet(const AtomicFileSet&) = delete;
    AtomicFileSet& operator=(const AtomicFileSet&) = delete;
    // Files not committed are not written; their temporaries are removed.
    ~AtomicFileSet();

    void add(const std::filesystem::path& path, std::string bytes);

    // A file written while it is being made (a module of hundreds of megabytes is never
    // held whole): its bytes go to the temporary as they come, and it takes its place with
    // the others at commit. Valid while the set lives.
    class Stream {
    public:
        // Throws FileWriteError with "Unable to write to <path>".
        void write(std::string_view bytes);

    private:
        friend class AtomicFileSet;
        std::filesystem::path m_path;
        std::string m_temporary;
        int m_fd = -1;
    };
    // Creates the temporary now; throws FileWriteError when it cannot be created.
    Stream& stream(const std::filesystem::path& path);

    // Throws FileWriteError naming the file that could not be written.
    void commit(bool flushToDisk = true);

private:
    struct Entry {
        std::filesystem::path path;
        std::string bytes;
        std::unique_ptr<Stream> stream; // the file is written through it instead of `bytes`
        bool inPlace = false;           // a FIFO or a device: written directly, not renamed
    };
    void discard();
    // The steps of commit(), over the temporaries and journals it holds.
    struct Renames;
    void writeTemporaries(Renames& r, bool flushToDisk);
    void writeJournals(Renames& r, bool flushToDisk);
    void renameAll(Renames& r);
    // A rename that failed at file `i`: the rest dropped, the files replaced already named.
    [[noreturn]] void failRename(Renames& r, size_t i, const std::vector<std::filesystem::path>& replaced);
    void writeInPlace();
    // Drops what `r` holds and the set, and says `failed` could not be written.
    [[noreturn]] void failWith(Renames& r, const std::filesystem::path& failed);
    std::vector<Entry> m_files;
    // In the names of the set's temporaries and journals; made when the first is.
    const std::string& token();
    std::string m_token;
};

// Where the writers' warnings go (a rename journal left by somebody else, say); by default
// to standard error. An empty handler restores that.
void setFileWarningHandler(std::function<void(const std::string&)> handler);

// Twelve random letters and digits, for names of files nobody may guess.
std::string randomFileToken();

// True when both paths name the same existing file (also through links).
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The whole file, or nothing when it does not exist or cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);
// The bytes of an open file from its start, at most `limit` of them; nothing when it cannot be
// read (the position of `fd` is not used or moved).
std::optional<std::string> readOpenFile(int fd, size_t limit = static_cast<size_t>(-1));

} // namespace glyphmill
