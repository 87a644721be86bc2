/*
 * Keeps per-user settings in a text file of bracketed key paths, each followed by lines of quoted
 * names and values, and turns that text into a SettingsHive and back. parseSettings checks the
 * header, reads lines through TextLines, opens keys with openOrCreateKey and merges repeated value
 * names. serialiseSettings writes the same format back in key order. SettingsStore::load parses
 * the file and keeps the result while the file is unchanged, and the read methods all go through
 * it. writeValues takes a lock file, rereads and reparses the store, moves an unparseable file
 * aside, merges the new values and writes the whole text back atomically.
 */
#include "common/settings_store.h"

#include <algorithm>

#include "common/atomic_file.h"
#include "common/text.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace glyphmill {
namespace {

// parseSettings rejects any non-empty text whose first line is not exactly this.
constexpr std::string_view kHeader = "Glyphmill Settings 1";

// Escapes backslash, quote, LF, CR and tab so that a value stays on one line, and unescapeQuoted
// reverses exactly these five. Example: a"b is written as "a\"b".
std::string escapeQuoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing quote.
std::optional<std::string> unescapeQuoted(std::string_view s, size_t& pos) {
    // Any escape other than the five that escapeQuoted writes, a backslash at the very end, or a
    // missing closing quote gives nullopt. A damaged line then fails the whole parse instead of
    // reading as different text.
    if (pos >= s.size() || s[pos] != '"')
        return std::nullopt;
    std::string out;
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= s.size())
            return std::nullopt;
        switch (s[pos]) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Holds an exclusive flock on a separate lock file for the scope of one write, so writers in this
// or other processes do not interleave their read, merge and write steps. The file is created with
// mode 0600 when missing. The lock is retried while a signal interrupts it. When open fails,
// locked() is false and the caller gives up.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& path) {
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FileLock() {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The store's path plus ".unreadable-" and a local year-month-day-hour-minute-second stamp. When
// that name exists, -2, -3 and so on are appended until a free one is found. setAsideFiles looks
// for the same prefix.
std::filesystem::path setAsidePath(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path base = file;
    base += std::string(".unreadable-") + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

} // namespace

// A separator is appended only when out is non-empty and does not already end in one, so leading
// and repeated separators vanish, and one trailing separator is popped at the end. Example:
// "/A//B\" becomes "A\B". A path made only of separators becomes empty, which writeValues rejects.
std::string normaliseKeyPath(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!out.empty() && out.back() != '\\')
                out += '\\';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

// Lookup is by case-folded path, so "software\x" finds a key stored as "Software\X".
std::optional<size_t> SettingsHive::indexOf(const std::string& normalisedPath) const {
    // Keys are only ever added; one added to `keys` directly is taken in here.
    if (m_index.size() != keys.size()) {
        m_index.clear();
        for (size_t i = 0; i < keys.size(); ++i)
            m_index.emplace(foldCase(keys[i].path), i);
    }
    const auto it = m_index.find(foldCase(normalisedPath));
    return it == m_index.end() ? std::nullopt : std::optional<size_t>(it->second);
}

const SettingsKey* SettingsHive::findKey(std::string_view path) const {
    const auto at = indexOf(normaliseKeyPath(path));
    return at ? &keys[*at] : nullptr;
}

// Each prefix that ends before a "\" is a parent. For "A\B\C" the loop checks "A" and then "A\B",
// adding any that is missing before the key itself, so parents come before children in keys and in
// the written file. An existing key keeps the spelling it was first given.
SettingsKey& SettingsHive::openOrCreateKey(std::string_view path) {
    std::string wanted = normaliseKeyPath(path);
    auto add = [&](std::string keyPath) -> SettingsKey& {
        indexOf(keyPath); // brings the index up to date first
        // The entry is added by hand so that m_index and keys have the same size again after the
        // push_back, which avoids a rebuild on the next lookup.
        m_index.emplace(foldCase(keyPath), keys.size());
        keys.push_back({std::move(keyPath), {}});
        return keys.back();
    };
    // Parents first, so the store stays a proper tree.
    for (size_t pos = wanted.find('\\'); pos != std::string::npos;
         pos = wanted.find('\\', pos + 1)) {
        std::string parent = wanted.substr(0, pos);
        if (!indexOf(parent))
            add(std::move(parent));
    }
    if (const auto at = indexOf(wanted))
        return keys[*at];
    return add(std::move(wanted));
}

namespace {

// Gives the value 0–15 of a hex digit in either case, and -1 for any other character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "dword:" and up to eight hex digits.
std::optional<std::uint32_t> dwordValue(std::string_view hex) {
    // Allows one to eight digits, so the value always fits in 32 bits. Example: "0000002a" gives
    // 42, while an empty or nine-digit text is refused.
    if (hex.empty() || hex.size() > 8)
        return std::nullopt;
    std::uint32_t v = 0;
    for (char c : hex) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    return v;
}

// A value line's name and value: "name"="text" or "name"=dword:hex.
std::optional<std::pair<std::string, StoredValue>> valueLine(std::string_view line) {
    // The quoted name must be followed directly by "=", with no spaces. A quoted value must end
    // the line exactly, so anything after its closing quote fails the line.
    size_t pos = 0;
    auto name = unescapeQuoted(line, pos);
    if (!name || pos >= line.size() || line[pos] != '=')
        return std::nullopt;
    ++pos;
    if (pos < line.size() && line[pos] == '"') {
        auto t = unescapeQuoted(line, pos);
        if (!t || pos != line.size())
            return std::nullopt;
        return std::pair{std::move(*name), StoredValue::fromText(std::move(*t))};
    }
    if (line.substr(pos, 6) != "dword:")
        return std::nullopt;
    const auto v = dwordValue(line.substr(pos + 6));
    if (!v)
        return std::nullopt;
    return std::pair{std::move(*name), StoredValue::fromDword(*v)};
}

// A "[key path]" line's path, normalised; empty for a line that is not one.
std::string sectionPath(std::string_view line) {
    // Callers pass only lines that start with '[', so back() is never taken on an empty line.
    // "[]", or a path made only of separators, gives an empty path and so fails the parse.
    if (line.back() != ']' || line.size() < 3)
        return {};
    return normaliseKeyPath(line.substr(1, line.size() - 2));
}

// The lines of a settings text, their line breaks (LF or CR LF) taken off.
class TextLines {
public:
    // Only LF, with an optional CR before it, ends a line here. Setting m_start to size + 1 marks
    // that the final piece has been returned, even when that piece is empty. Example: "a\n" yields
    // "a", then "", then false.
    explicit TextLines(std::string_view text) : m_text(text) {}
    bool next(std::string_view& line) {
        if (m_start > m_text.size())
            return false;
        const size_t end = m_text.find('\n', m_start);
        line = m_text.substr(m_start, end == std::string_view::npos ? std::string_view::npos : end - m_start);
        m_start = end == std::string_view::npos ? m_text.size() + 1 : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    }

private:
    std::string_view m_text;
    size_t m_start = 0;
};

} // namespace

// Empty text is an empty store rather than an error. After the header, blank lines and ';' lines
// are skipped. A value line before any section, or any malformed line, makes the whole text
// unparseable.
std::optional<SettingsHive> parseSettings(std::string_view text) {
    SettingsHive hive;
    if (text.empty())
        return hive;
    TextLines lines(text);
    std::string_view line;
    if (!lines.next(line) || line != kHeader)
        return std::nullopt;
    SettingsKey* current = nullptr;
    // Each key's value positions by case-folded name, so a key with many values parses in
    // one pass rather than comparing every value with every earlier one.
    std::unordered_map<std::string, std::unordered_map<std::string, size_t>> positions;
    while (lines.next(line)) {
        if (trimView(line).empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::string path = sectionPath(line);
            if (path.empty())
                return std::nullopt;
            current = &hive.openOrCreateKey(path);
            continue;
        }
        auto entry = current ? valueLine(line) : std::nullopt;
        if (!entry)
            return std::nullopt;
        // The map is keyed by folded path because a section may appear twice. A later value with
        // the same folded name replaces the earlier value in place and keeps its first position
        // and spelling. Example: "Size"=dword:1 then "size"=dword:2 leaves one value, Size,
        // holding 2.
        auto& known = positions[foldCase(current->path)];
        if (known.empty())
            for (size_t i = 0; i < current->values.size(); ++i)
                known.emplace(foldCase(current->values[i].first), i);
        const auto [at, isNew] = known.emplace(foldCase(entry->first), current->values.size());
        if (isNew)
            current->values.emplace_back(std::move(entry->first), std::move(entry->second));
        else
            current->values[at->second].second = std::move(entry->second);
    }
    return hive;
}

// Keys with no values still get a section, so empty keys survive a round trip. Numbers are written
// as eight lowercase hex digits, so 42 becomes dword:0000002a, which dwordValue reads back.
std::string serialiseSettings(const SettingsHive& hive) {
    std::string out(kHeader);
    out += "\n; Per-user settings of Glyphmill. Names compare without regard to case.\n";
    for (const auto& key : hive.keys) {
        out += "\n[" + key.path + "]\n";
        for (const auto& [name, value] : key.values) {
            out += escapeQuoted(name) + "=";
            if (value.type == ValueType::Text) {
                out += escapeQuoted(value.text);
            } else {
                char buf[16];
                std::snprintf(buf, sizeof buf, "dword:%08x", value.dword);
                out += buf;
            }
            out += '\n';
        }
    }
    return out;
}

SettingsStore::SettingsStore(std::filesystem::path file) : m_file(std::move(file)) {}

// XDG_CONFIG_HOME counts only when it is an absolute path. Otherwise $HOME/.config is used, and
// without HOME the temporary directory.
std::filesystem::path SettingsStore::defaultPath() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / "Glyphmill" / "registry.conf";
}

std::optional<SettingsHive> SettingsStore::load() const {
    // Parsed once while the file stays as it is (the same file, size and time of change):
    // a window reading its twenty values at start does not parse the store twenty times.
    struct Cached {
        std::string file;
        ::dev_t device = 0;
        ::ino_t inode = 0;
        ::off_t size = -1;
        ::timespec changed{};
        std::optional<SettingsHive> hive;
    };
    // These are shared by every SettingsStore in the process, and only the most recently loaded
    // file is cached. A store on another path replaces the cached one.
    static std::mutex mutex;
    static Cached cache;
    struct stat st {};
    const bool exists = ::stat(m_file.c_str(), &st) == 0;
    std::lock_guard lock(mutex);
    // A hit returns a copy of the cached hive. A failed parse is cached as nullopt too, so an
    // unparseable file is not parsed again until it changes.
    if (exists && cache.file == m_file.string() && cache.device == st.st_dev &&
        cache.inode == st.st_ino && cache.size == st.st_size &&
        cache.changed.tv_sec == st.st_mtim.tv_sec && cache.changed.tv_nsec == st.st_mtim.tv_nsec)
        return cache.hive;
    auto text = readWholeFile(m_file);
    // A file that cannot be read, including a missing one, reads as an empty hive and is never
    // cached.
    if (!text)
        return SettingsHive{};
    auto hive = parseSettings(*text);
    if (exists)
        cache = Cached{m_file.string(), st.st_dev, st.st_ino, st.st_size, st.st_mtim, hive};
    return hive;
}

// Each read loads the store, usually from the cache, and works on its own copy, so reads cannot
// change the file.
bool SettingsStore::keyExists(std::string_view key) const {
    auto hive = load();
    return hive && hive->findKey(key) != nullptr;
}

std::optional<SettingsKey> SettingsStore::readKey(std::string_view key) const {
    auto hive = load();
    if (!hive)
        return std::nullopt;
    const SettingsKey* k = hive->findKey(key);
    return k ? std::optional<SettingsKey>(*k) : std::nullopt;
}

std::optional<StoredValue> SettingsStore::readValue(std::string_view key,
                                                    std::string_view name) const {
    auto hive = load();
    if (!hive)
        return std::nullopt;
    const SettingsKey* k = hive->findKey(key);
    if (!k)
        return std::nullopt;
    // Names compare with equalsNoCase, and the first match wins.
    for (const auto& [n, v] : k->values)
        if (equalsNoCase(n, name))
            return v;
    return std::nullopt;
}

bool SettingsStore::writeValue(std::string_view key, std::string_view name,
                               const StoredValue& value) {
    return writeValues(key, {{std::string(name), value}});
}

bool SettingsStore::writeValues(std::string_view key,
                                const std::vector<std::pair<std::string, StoredValue>>& values) {
    // Checks the whole batch before touching the disk, so a false return here means nothing was
    // written.
    if (values.empty() || normaliseKeyPath(key).empty())
        return false;
    for (const auto& [name, value] : values)
        if (name.empty())
            return false;
    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    if (ec)
        return false;
    // The lock file sits beside the store. The directory is created first so that the lock file
    // can be created in it.
    std::filesystem::path lockPath = m_file;
    lockPath += ".lock";
    FileLock lock(lockPath);
    if (!lock.locked())
        return false;

    // The store is reread under the lock instead of being taken from load()'s cache, so values
    // that another writer saved in the meantime are kept. When the file cannot be read at all, the
    // write starts a new store. When renaming an unparseable file fails, nothing is written, so
    // that file is never overwritten.
    SettingsHive hive;
    if (auto text = readWholeFile(m_file)) {
        if (auto parsed = parseSettings(*text)) {
            hive = std::move(*parsed);
        } else {
            // Keep the unreadable file for the user to inspect; start afresh.
            std::filesystem::rename(m_file, setAsidePath(m_file), ec);
            if (ec)
                return false;
        }
    }
    SettingsKey& k = hive.openOrCreateKey(key);
    // Each value replaces a case-insensitive match in place, keeping the stored spelling, or is
    // appended at the end. A name given twice in one batch ends up with its last value.
    for (const auto& entry : values) {
        const std::string& name = entry.first;
        auto existing = std::find_if(k.values.begin(), k.values.end(),
                                     [&](const auto& nv) { return equalsNoCase(nv.first, name); });
        if (existing != k.values.end())
            existing->second = entry.second;
        else
            k.values.emplace_back(name, entry.second);
    }
    // A write error becomes false. The lock is released when `lock` goes out of scope.
    try {
        writeFileAtomically(m_file, serialiseSettings(hive));
    } catch (const FileWriteError&) {
        return false;
    }
    return true;
}

// Lists the entries whose names begin with the store's file name plus ".unreadable-", in directory
// order, unsorted. A missing directory gives an empty list through the error code.
std::vector<std::filesystem::path> SettingsStore::setAsideFiles() const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    std::string prefix = m_file.filename().string() + ".unreadable-";
    for (const auto& entry : std::filesystem::directory_iterator(m_file.parent_path(), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            out.push_back(entry.path());
    return out;
}

} // namespace glyphmill
