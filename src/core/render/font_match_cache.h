#pragma once

#include <optional>
#include <string>
#include <vector>

// What fontconfig answered for a face request, kept per user so that a run that only needs
// a match (the command line, a start) skips loading fontconfig's configuration, which costs
// more than rendering a whole font. The cache is valid only while every font folder and
// configuration file fontconfig used keeps its modification time, and while the
// FONTCONFIG_* variables are unchanged; otherwise it is ignored and written anew.
namespace glyphmill::render {

struct FontMatch {
    std::string file;
    int index = 0;
    bool embolden = false;
    bool hasMatrix = false;
    double xx = 1, xy = 0, yx = 0, yy = 1;
    std::string family;
    bool operator==(const FontMatch&) const = default;
};

class FontMatchCache {
public:
    // $XDG_CACHE_HOME/Glyphmill/fontmatch.cache (XDG_CACHE_HOME defaults to ~/.cache).
    static std::string defaultPath();

    explicit FontMatchCache(std::string path = defaultPath());

    std::optional<FontMatch> find(const std::string& key) const;
    // Adds the match; `stampedPaths` are the folders and files whose times validate the
    // cache (fontconfig's font folders and configuration files). Failures to write are
    // ignored: the cache only saves time.
    void store(const std::string& key, const FontMatch& match,
               const std::vector<std::string>& stampedPaths);

private:
    void load() const;
    std::string m_path;
    mutable bool m_loaded = false;
    mutable bool m_valid = false;
    mutable std::vector<std::pair<std::string, FontMatch>> m_entries;
    mutable std::vector<std::pair<std::string, long long>> m_stamps;
};

} // namespace glyphmill::render
