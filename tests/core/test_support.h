/*
 * Shared helpers for the core tests: they run a shell command and collect its output, make a
 * temporary folder that is deleted with its contents on destruction, point HOME and the XDG
 * settings variables at such a folder for one scope and restore them afterwards, and write or read
 * whole text files. ScopedHome owns its TempDir member, so the folder is removed only after the
 * destructor body has put the variables back.
 */
#pragma once

#include "common/atomic_file.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace glyphmill::test {

// A shell command's standard output (the tests compile and run generated C with it).
inline std::string runCommand(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    size_t n;
    // Reads in 4096-byte chunks until fread returns 0. The exit status from pclose is not
    // returned, so a failed command shows only as missing output.
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    ::pclose(pipe);
    return out;
}

// A fresh folder removed at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "glyphmill-test-XXXXXX").string();
        // mkdtemp fills in the six X characters of the buffer in place and creates the folder,
        // which is why it gets the writable data() of a non-const string.
        m_path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // Adds owner read, write and execute before removal so that folders a test made read-only
        // can still be emptied. Errors go to ec, so the destructor never throws.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    // Copies are deleted so that two objects never remove the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Points the per-user folders (settings, documents) at a temporary home for one test.
class ScopedHome {
public:
    ScopedHome() {
        // Each variable is saved before any change as a present flag plus its text, so the
        // destructor can tell an unset variable from an empty one.
        save("HOME");
        save("XDG_CONFIG_HOME");
        save("XDG_DOCUMENTS_DIR");
        save("XDG_CACHE_HOME");
        ::setenv("HOME", m_dir.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_dir.path() / ".config").c_str(), 1);
        ::unsetenv("XDG_DOCUMENTS_DIR");
        ::unsetenv("XDG_CACHE_HOME");
    }
    ~ScopedHome() {
        // A variable that was absent is unset again rather than set to an empty string.
        for (auto& [name, value] : m_saved) {
            if (value.first)
                ::setenv(name.c_str(), value.second.c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    const std::filesystem::path& path() const { return m_dir.path(); }
    std::filesystem::path configHome() const { return m_dir.path() / ".config"; }

private:
    void save(const char* name) {
        const char* v = std::getenv(name);
        m_saved.emplace_back(name,
                             std::make_pair(v != nullptr, v ? std::string(v) : std::string()));
    }
    TempDir m_dir;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_saved;
};

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // Creates any missing parent folders first. The temporary ofstream writes and closes at the
    // end of the statement, in binary mode so line endings are written unchanged.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::filesystem::path& path) {
    // When readWholeFile gives no value, the text "<missing>" stands in, so a failed comparison
    // prints something readable.
    return readWholeFile(path).value_or("<missing>");
}

} // namespace glyphmill::test
