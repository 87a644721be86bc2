/*
 * Keeps an INI file as its lines in memory, so edits leave comments, order and unrecognised lines
 * as they were. Section and key lookups compare trimmed names without regard to case. The
 * constructor reads the file once, noting a UTF-8 BOM and the line ending. read, write and the
 * erase methods edit m_lines through findSection, and save writes text() back atomically. Each
 * Ini* free function opens, acts and saves within one call, so every call rereads the file.
 */
#include "common/ini_file.h"

#include "common/atomic_file.h"
#include "common/text.h"

#include <unistd.h>

namespace glyphmill {
namespace {

// "[name]" -> name (trimmed); nullopt for other lines.
std::optional<std::string_view> sectionName(std::string_view line) {
    std::string_view t = trimView(line);
    // A "[" without a "]" is not a header; text after the "]" is ignored.
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimView(t.substr(1, close - 1));
}

bool isComment(std::string_view line) {
    std::string_view t = trimView(line);
    // Only ";" starts a comment; a "#" line that holds "=" is read as an entry.
    return !t.empty() && t.front() == ';';
}

// Splits "key=value"; nullopt for lines without "=".
std::optional<std::pair<std::string_view, std::string_view>> splitEntry(std::string_view line) {
    if (isComment(line))
        return std::nullopt;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    // The value is split at the first "=", so it may itself contain "=". The key is trimmed but
    // the value is not: "key = v" reads " v".
    return std::make_pair(trimView(line.substr(0, eq)), line.substr(eq + 1));
}

} // namespace

IniFile::IniFile(std::filesystem::path path) : m_path(std::move(path)) {
    // Profiles and the national characters list are a few kilobytes: a file past the limit
    // is not one of them. It reads as empty and is never written over.
    std::error_code ec;
    const auto size = std::filesystem::file_size(m_path, ec);
    // A missing file sets ec and falls through; readWholeFile then fails and the line list stays
    // empty.
    if (!ec && size > kMaxIniBytes) {
        m_tooLarge = true;
        return;
    }
    auto data = readWholeFile(m_path);
    if (!data)
        return;
    std::string_view text = *data;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        m_bom = true;
        text.remove_prefix(3);
    }
    size_t firstBreak = text.find_first_of("\r\n");
    // The line ending follows the first break: "\n" when that break is a bare LF. Otherwise m_eol
    // keeps its initial value.
    if (firstBreak != std::string_view::npos && text[firstBreak] == '\n')
        m_eol = "\n";
    LineReader lines(text);
    for (std::string_view line; lines.next(line);)
        m_lines.emplace_back(line);
}

std::optional<IniFile::Range> IniFile::findSection(std::string_view section) const {
    std::string_view wanted = trimView(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        auto name = sectionName(m_lines[i]);
        // The first section with the name wins; later duplicates are invisible to read and write.
        if (!name || !equalsNoCase(*name, wanted))
            continue;
        size_t end = i + 1;
        // A section runs up to the next header or the end of the file. Lines before the first
        // header belong to no section.
        while (end < m_lines.size() && !sectionName(m_lines[end]))
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::read(std::string_view section, std::string_view key) const {
    auto range = findSection(section);
    if (!range)
        return std::nullopt;
    std::string_view wanted = trimView(key);
    // The first matching key in the section wins.
    for (size_t i = range->header + 1; i < range->end; ++i) {
        auto entry = splitEntry(m_lines[i]);
        if (entry && equalsNoCase(entry->first, wanted))
            return std::string(entry->second);
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>>
IniFile::readSection(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> out;
    auto range = findSection(section);
    if (!range)
        return out;
    for (size_t i = range->header + 1; i < range->end; ++i)
        if (auto entry = splitEntry(m_lines[i]))
            out.emplace_back(entry->first, entry->second);
    return out;
}

void IniFile::eraseKey(std::string_view section, std::string_view key) {
    const auto range = findSection(section);
    if (!range)
        return;
    const std::string_view k = trimView(key);
    for (size_t i = range->header + 1; i < range->end; ++i) {
        const auto entry = splitEntry(m_lines[i]);
        if (entry && equalsNoCase(entry->first, k)) {
            // Only the first matching entry is removed.
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
    // A line break would end the value early and make the rest a line of its own.
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw FileWriteError("The value of " + std::string(trimView(key)) + " in " +
                             m_path.string() + " cannot hold a line break.");
    std::string_view k = trimView(key);
    auto range = findSection(section);
    // A missing section is appended at the end, holding just this key.
    if (!range) {
        m_lines.push_back("[" + std::string(trimView(section)) + "]");
        m_lines.push_back(std::string(k) + "=" + std::string(value));
        return;
    }
    // A new key goes after the last entry, so comments or blank lines that end the section stay
    // after it. With no entries, it goes right after the header.
    size_t lastEntry = range->header;
    for (size_t i = range->header + 1; i < range->end; ++i) {
        auto entry = splitEntry(m_lines[i]);
        if (!entry)
            continue;
        if (equalsNoCase(entry->first, k)) {
            // The key keeps its spelling as already written; only the value changes.
            m_lines[i] = std::string(entry->first) + "=" + std::string(value);
            return;
        }
        lastEntry = i;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(lastEntry + 1),
                   std::string(k) + "=" + std::string(value));
}

void IniFile::eraseSection(std::string_view section) {
    // Loops until no section of this name is left, so duplicates go too.
    while (auto range = findSection(section))
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                      m_lines.begin() + static_cast<std::ptrdiff_t>(range->end));
}

std::string IniFile::text() const {
    // Every line, including the last, ends with m_eol.
    std::string out = m_bom ? "\xEF\xBB\xBF" : "";
    for (const auto& line : m_lines) {
        out += line;
        out += m_eol;
    }
    return out;
}

void IniFile::save() const {
    if (m_tooLarge)
        throw FileWriteError(formatMessage("Unable to write to %s: the file is larger than a "
                                           "settings file of this program (1 MB).",
                                           m_path.string()));
    // A file the user may not write stays as it is, even though the folder would let us
    // replace it.
    std::error_code ec;
    // An error from exists counts as "not there", and the atomic write is then attempted anyway.
    if (std::filesystem::exists(m_path, ec) && ::access(m_path.c_str(), W_OK) != 0)
        throw FileWriteError(formatMessage("Unable to write to %s", m_path.string()));
    writeFileAtomically(m_path, text());
}

int IniReadInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
               int defaultValue) {
    auto value = IniFile(file).read(section, key);
    if (!value)
        return defaultValue;
    // An unparsable value falls back to the default, the same as a missing one.
    return parseIntOrHex(trimView(*value)).value_or(defaultValue);
}

std::string IniReadStr(const std::filesystem::path& file, std::string_view section,
                       std::string_view key, std::string_view defaultValue) {
    auto value = IniFile(file).read(section, key);
    return value ? *value : std::string(defaultValue);
}

void IniWriteInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 int value) {
    IniWriteStr(file, section, key, std::to_string(value));
}

void IniWriteStr(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 std::string_view value) {
    IniFile ini(file);
    ini.write(section, key, value);
    ini.save();
}

void IniFile::writeStringList(std::string_view section, std::string_view prefix,
                              const std::vector<std::string>& list) {
    // Erasing first keeps entries of a longer old list from surviving.
    eraseSection(section);
    if (list.empty()) {
        // The flag lets readStringList tell a saved empty list from an absent section.
        write(section, std::string(prefix) + "EmptyFlag", "Empty");
    } else {
        for (size_t i = 0; i < list.size(); ++i)
            write(section, std::string(prefix) + std::to_string(i), list[i]);
    }
}

void IniWriteStringList(const std::filesystem::path& file, std::string_view section,
                        std::string_view prefix, const std::vector<std::string>& list) {
    IniFile ini(file);
    ini.writeStringList(section, prefix, list);
    ini.save();
}

bool IniFile::readStringList(std::string_view section, std::string_view prefix,
                             std::vector<std::string>& list) const {
    list.clear();
    auto flag = read(section, std::string(prefix) + "EmptyFlag");
    // Any non-empty flag value means the list is empty; this returns true with list cleared.
    if (flag && !flag->empty())
        return true;
    const std::string foldedPrefix = foldCase(prefix);
    for (const auto& [key, value] : readSection(section)) {
        std::string folded = foldCase(key);
        // With prefix "Item", "Item0" and "Item12" are taken, but "ItemEmptyFlag" and "Items" are
        // not. The order is the file's, not numeric.
        if (folded.size() <= foldedPrefix.size() ||
            folded.compare(0, foldedPrefix.size(), foldedPrefix) != 0)
            continue;
        char next = folded[foldedPrefix.size()];
        if (next >= '0' && next <= '9')
            list.push_back(value);
    }
    // False both for a missing section and for a section without numbered keys.
    return !list.empty();
}

bool IniReadStringList(const std::filesystem::path& file, std::string_view section,
                       std::string_view prefix, std::vector<std::string>& list) {
    return IniFile(file).readStringList(section, prefix, list);
}

} // namespace glyphmill
