#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glyphmill {

// The largest INI file read (profiles and the national characters list are kilobytes).
inline constexpr std::uintmax_t kMaxIniBytes = 1024 * 1024;

// An INI file held in memory as its lines, so that comments, blank lines and keys the
// program does not know about survive a rewrite. Section and key names compare without
// regard to case. Values are kept exactly as written after the first "=" (no trimming),
// so texts with leading blanks (indented C lines) come back unchanged.
class IniFile {
public:
    // Reads the file; a missing or unreadable file reads as empty. A UTF-8 byte-order mark
    // is skipped (and kept on saving); CR LF, LF and CR line breaks are all accepted.
    explicit IniFile(std::filesystem::path path);

    std::optional<std::string> read(std::string_view section, std::string_view key) const;
    // All key=value entries of the section in file order, as (key, value).
    std::vector<std::pair<std::string, std::string>> readSection(std::string_view section) const;

    // Throws FileWriteError naming the key for a value with a line break (it would not read
    // back as one value).
    void write(std::string_view section, std::string_view key, std::string_view value);
    void eraseSection(std::string_view section);
    // The key's line goes; nothing happens when there is none.
    void eraseKey(std::string_view section, std::string_view key);
    // The section is erased, then holds prefix0=..., prefix1=... (or prefixEmptyFlag=Empty).
    void writeStringList(std::string_view section, std::string_view prefix,
                         const std::vector<std::string>& list);
    // Fills `list` with the values of the keys "prefix<digit>..." in file order. True when
    // the empty flag is set or at least one entry was found.
    bool readStringList(std::string_view section, std::string_view prefix,
                        std::vector<std::string>& list) const;

    // Writes the file (CR LF line breaks unless the file used LF). Throws FileWriteError
    // "Unable to write to <file>" when the file cannot be written.
    void save() const;

    std::string text() const;
    const std::filesystem::path& path() const { return m_path; }

private:
    struct Range {
        size_t header;
        size_t end; // one past the section's last line
    };
    std::optional<Range> findSection(std::string_view section) const;

    std::filesystem::path m_path;
    bool m_tooLarge = false; // past kMaxIniBytes: read as empty, never written over
    std::vector<std::string> m_lines;
    std::string m_eol = "\r\n";
    bool m_bom = false;
};

// One-call routines over IniFile, each reading the file and (for writes) saving it.
int IniReadInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
               int defaultValue);
std::string IniReadStr(const std::filesystem::path& file, std::string_view section,
                       std::string_view key, std::string_view defaultValue);
void IniWriteInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 int value);
void IniWriteStr(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 std::string_view value);

// Stores the list as prefix0=..., prefix1=... (or prefixEmptyFlag=Empty for an empty list)
// after erasing the section, so nothing of a longer earlier list survives.
void IniWriteStringList(const std::filesystem::path& file, std::string_view section,
                        std::string_view prefix, const std::vector<std::string>& list);
// Fills `list` with the values of the keys "prefix<digit>..." in file order. True when the
// empty flag is set or at least one entry was found.
bool IniReadStringList(const std::filesystem::path& file, std::string_view section,
                       std::string_view prefix, std::vector<std::string>& list);

} // namespace glyphmill
