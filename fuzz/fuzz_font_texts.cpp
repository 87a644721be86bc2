// The font texts read back from outside: BDF files (Import BDF font, sfg --import-bdf), and the
// module, Adafruit GFX, LVGL and u8g2 C texts the previews decode from editors the user may
// have changed, the module's binary font file, and the UI-strings file. The first byte picks
// the reader (0 BDF, 1 GFX, 2 module, 3 LVGL, 4 u8g2, 5 binary file, 6 UI strings); a
// module's source and header are split at the first NUL; a binary file's first two bytes are
// the glyph height and the orientation.
#include "fontconv/font_decode.h"
#include "fontconv/module_decode.h"
#include "fontconv/ui_strings.h"
#include "libfonts/bdf.h"
#include "libfonts/gfxfont.h"
#include "libfonts/lvgl_font.h"
#include "libfonts/u8g2_font.h"

#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 7) {
        case 5: {
            if (text.size() < 2)
                break;
            using glyphmill::fontconv::Orientation;
            const int height = static_cast<std::uint8_t>(text[0]);
            const Orientation o = static_cast<std::uint8_t>(text[1]) % 3 == 0   ? Orientation::Horizontal
                                  : static_cast<std::uint8_t>(text[1]) % 3 == 1 ? Orientation::Vertical
                                                                                : Orientation::PageColumns;
            const std::vector<std::uint8_t> file(text.begin() + 2, text.end());
            glyphmill::fontconv::decodeBinaryFontFile(file, height, o, 32);
            break;
        }
        case 6:
            glyphmill::fontconv::readUiStrings(text, "strings.txt");
            break;
        case 3:
            glyphmill::libfonts::decodeLvglFont(text);
            break;
        case 4:
            glyphmill::libfonts::decodeU8g2Font(text);
            break;
        case 0:
            glyphmill::libfonts::readBdf(text);
            break;
        case 1:
            glyphmill::libfonts::decodeGfxFont(text);
            break;
        default: {
            const size_t split = text.find('\0');
            glyphmill::fontconv::decodeModuleText(text.substr(0, split),
                                                  split == std::string_view::npos ? std::string_view()
                                                                                  : text.substr(split + 1));
        }
        }
    } catch (const std::exception&) {
        // Refused with a message: what a reader of outside input must do.
    }
    return 0;
}
