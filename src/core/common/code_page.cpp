/*
 * Builds 256-entry byte-to-character tables for single-byte code pages through iconv, caches them,
 * and maps names to them. findCodePage accepts only a name from codePageNames after trimming and
 * case folding. It reads each table once under a mutex and hands out copies. codePageOfCharset
 * turns an X11 registry and encoding pair into one of those names, and byteOf searches a table in
 * reverse.
 */
#include "common/code_page.h"

#include "common/text.h"

#include <iconv.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace glyphmill {

std::optional<std::uint8_t> CodePage::byteOf(char16_t ch) const {
    if (ch == 0)
        return std::nullopt;
    // When two bytes hold the same character, the lower byte wins.
    for (size_t b = 0; b < chars.size(); ++b)
        if (chars[b] == ch)
            return static_cast<std::uint8_t>(b);
    return std::nullopt;
}

const std::vector<std::string>& codePageNames() {
    static const std::vector<std::string> names = {
        "windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254",
        "windows-1257", "iso-8859-1",   "iso-8859-2",   "iso-8859-4",   "iso-8859-5",
        "iso-8859-7",   "iso-8859-9",   "iso-8859-13",  "iso-8859-15",  "iso-8859-16",
        "koi8-r",       "koi8-u",       "cp437",        "cp850",        "cp852",
        "cp866"};
    return names;
}

std::string codePageList() {
    std::string list;
    for (const std::string& name : codePageNames())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

namespace {

// Each byte converted alone: a byte the code page leaves undefined fails and stays 0.
std::optional<CodePage> readTable(const std::string& name) {
    iconv_t cd = iconv_open("UTF-16LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    CodePage page;
    page.name = name;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        // Resetting the conversion state keeps a failed byte from affecting the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // a fresh state for every byte
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            sizeof out - outLeft != 2)
            continue; // undefined, or outside the Basic Multilingual Plane
        // UTF-16LE: the low byte comes first.
        page.chars[static_cast<size_t>(b)] = static_cast<char16_t>(
            static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
    }
    iconv_close(cd);
    return page;
}

} // namespace

std::optional<CodePage> findCodePage(std::string_view name) {
    const std::string wanted = foldCase(trimView(name));
    const auto& names = codePageNames();
    if (std::find(names.begin(), names.end(), wanted) == names.end())
        return std::nullopt;
    // A page iconv cannot open is cached as nullopt too, so it is not retried. The lock covers
    // both the lookup and the insert.
    static std::mutex mutex;
    static std::map<std::string, std::optional<CodePage>> tables;
    const std::lock_guard lock(mutex);
    auto it = tables.find(wanted);
    if (it == tables.end())
        it = tables.emplace(wanted, readTable(wanted)).first;
    return it->second;
}

std::optional<CodePage> codePageOfCharset(std::string_view registry, std::string_view encoding) {
    std::string set;
    for (const char c : registry)
        set += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (!encoding.empty()) {
        set += '-';
        for (const char c : encoding)
            set += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    // An empty registry yields nullopt even when an encoding is given.
    if (registry.empty() || set == "iso10646-1")
        return std::nullopt;
    std::string name = set;
    // "ISO8859" "2" becomes "iso8859-2", then "iso-8859-2"; "microsoft" "cp1250" becomes
    // "windows-1250"; "KOI8" "R" gives "koi8-r" unchanged.
    if (set.rfind("iso8859-", 0) == 0)
        name = "iso-8859-" + set.substr(8);
    else if (set.rfind("microsoft-cp", 0) == 0)
        name = "windows-" + set.substr(12);
    else if (set.rfind("ibm-cp", 0) == 0)
        name = "cp" + set.substr(6);
    return findCodePage(name);
}

} // namespace glyphmill
