/*
 * Keeps fontconfig's answers in a tab-separated text file. The file holds a header line, an env
 * line of the FONTCONFIG_* variables, stamp lines of path and modification time, then match lines.
 * load runs lazily, at most once per object, from find or store. It marks the cache valid only
 * when the header and env line agree and every recorded stamp equals the path's time now. store
 * rewrites the whole file from memory, starting afresh with new stamps when the loaded cache was
 * not valid.
 */
#include "render/font_match_cache.h"

#include "common/atomic_file.h"
#include "common/text.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace glyphmill::render {
namespace {

constexpr const char* kHeader = "Glyphmill font match cache 1";

// An unset variable counts as empty, so a change to any of the three, other than between unset and
// empty, voids the file.
std::string environmentKey() {
    auto get = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    return get("FONTCONFIG_FILE") + "|" + get("FONTCONFIG_PATH") + "|" + get("FONTCONFIG_SYSROOT");
}

// Modification time in nanoseconds, or -1 when the path does not exist.
long long stamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    // Seconds and nanoseconds are combined into one number so that a change within the same second
    // still counts: 10 s and 5 ns give 10000000005.
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// Every tab splits, so empty fields are kept: "a\t\tb" gives three fields, and a line without tabs
// gives one.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = line.find('\t', start)) != std::string::npos; start = at + 1)
        out.push_back(line.substr(start, at - start));
    out.push_back(line.substr(start));
    return out;
}

} // namespace

std::string FontMatchCache::defaultPath() {
    std::filesystem::path base;
    // An XDG_CACHE_HOME that is not an absolute path is ignored. With neither variable usable the
    // path is empty, which makes load read nothing and store write nothing.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".cache";
    else
        return {};
    return (base / "Glyphmill" / "fontmatch.cache").string();
}

FontMatchCache::FontMatchCache(std::string path) : m_path(std::move(path)) {}

void FontMatchCache::load() const {
    if (m_loaded)
        return;
    // The object is marked loaded before anything is read, so a file that is missing or rejected
    // below is not read again by it.
    m_loaded = true;
    m_valid = false;
    m_entries.clear();
    m_stamps.clear();
    if (m_path.empty())
        return;
    auto text = readWholeFile(m_path);
    if (!text)
        return;
    const auto lines = splitTextLines(*text);
    // The first two lines must be exactly this header and this environment's env line; otherwise
    // the cache stays invalid and empty.
    if (lines.size() < 2 || lines[0] != kHeader || lines[1] != "env " + environmentKey())
        return;
    for (size_t i = 2; i < lines.size(); ++i) {
        const auto f = splitTabs(lines[i]);
        // A single path whose time now differs from the recorded one, including -1 for a path that
        // has gone, leaves the whole file invalid.
        if (f.size() == 3 && f[0] == "stamp") {
            const long long recorded = std::strtoll(f[2].c_str(), nullptr, 10);
            if (stamp(f[1]) != recorded)
                return; // fonts or configuration changed: the whole cache is void
            m_stamps.emplace_back(f[1], recorded);
        } else if (f.size() == 11 && f[0] == "match") {
            FontMatch m;
            m.file = f[2];
            m.index = std::atoi(f[3].c_str());
            m.embolden = f[4] == "1";
            m.hasMatrix = f[5] == "1";
            m.xx = std::strtod(f[6].c_str(), nullptr);
            m.xy = std::strtod(f[7].c_str(), nullptr);
            m.yx = std::strtod(f[8].c_str(), nullptr);
            m.yy = std::strtod(f[9].c_str(), nullptr);
            m.family = f[10];
            m_entries.emplace_back(f[1], m);
        } else {
            // Any other line makes the file unusable: the entries are dropped and validity stays
            // false.
            m_entries.clear();
            return;
        }
    }
    // A file with no stamp lines is never valid, since nothing could show that it has gone stale.
    m_valid = !m_stamps.empty();
}

std::optional<FontMatch> FontMatchCache::find(const std::string& key) const {
    load();
    if (!m_valid)
        return std::nullopt;
    // A match whose font file no longer exists is not returned.
    for (const auto& [k, m] : m_entries)
        if (k == key && stamp(m.file) >= 0)
            return m;
    return std::nullopt;
}

void FontMatchCache::store(const std::string& key, const FontMatch& match,
                           const std::vector<std::string>& stampedPaths) {
    // A tab or line break in the key, file or family would break the line format, so such a match
    // is not stored at all.
    if (m_path.empty() || key.find_first_of("\t\r\n") != std::string::npos ||
        match.file.find_first_of("\t\r\n") != std::string::npos ||
        match.family.find_first_of("\t\r\n") != std::string::npos)
        return;
    load();
    // Invalid covers a missing, stale or foreign file. The old content is dropped and the given
    // paths are stamped with their times now; with no paths there is nothing to validate, and
    // nothing is stored.
    if (!m_valid) {
        // Start afresh with the times of now.
        m_entries.clear();
        m_stamps.clear();
        for (const auto& p : stampedPaths)
            m_stamps.emplace_back(p, stamp(p));
        m_valid = !m_stamps.empty();
        if (!m_valid)
            return;
    }
    // A new match for a key replaces the old one and moves to the end of the file.
    std::erase_if(m_entries, [&](const auto& e) { return e.first == key; });
    m_entries.emplace_back(key, match);
    std::ostringstream out;
    // Seventeen significant digits carry a double through text without loss, so the matrix reads
    // back exactly as it was written.
    out.precision(17);
    out << kHeader << "\n"
        << "env " << environmentKey() << "\n";
    for (const auto& [p, t] : m_stamps)
        out << "stamp\t" << p << "\t" << t << "\n";
    for (const auto& [k, m] : m_entries)
        out << "match\t" << k << "\t" << m.file << "\t" << m.index << "\t" << (m.embolden ? 1 : 0)
            << "\t" << (m.hasMatrix ? 1 : 0) << "\t" << m.xx << "\t" << m.xy << "\t" << m.yx << "\t"
            << m.yy << "\t" << m.family << "\n";
    try {
        // The cache folder is made if it is missing. Any exception here, from making the folder or
        // from the write, is swallowed.
        std::filesystem::create_directories(std::filesystem::path(m_path).parent_path());
        writeFileAtomically(m_path, out.str());
    } catch (...) {
        // Only time is lost.
    }
}

} // namespace glyphmill::render
