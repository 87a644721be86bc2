// INI files (output profiles, the national characters list), read from a scratch file.
#include "common/ini_file.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Built once per process, so every run reuses one file.
    static const std::string path = "/tmp/glyphmill-fuzz-ini-" + std::to_string(::getpid());
    {
        // Truncated so that a shorter input leaves no tail of the one before. The closing scope
        // flushes the file before the reader opens it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    glyphmill::IniFile ini(path);
    std::vector<std::string> list;
    ini.readStringList("owner_settings", "strings", list);
    ini.read("USTAWIENIA", "UST_width");
    ini.readSection("USTAWIENIA");
    // The write comes after the reads, so it lands on whatever the input parsed to.
    ini.write("USTAWIENIA", "UST_width", "1");
    (void)ini.text();
    return 0;
}
