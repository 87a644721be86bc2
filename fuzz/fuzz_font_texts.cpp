// The font texts read back from outside: BDF files (Import BDF font, sfg --import-bdf), and the
// module, Adafruit GFX, LVGL and u8g2 C texts the previews decode from editors the user may
// have changed. The first byte picks the reader (0 BDF, 1 GFX, 2 module, 3 LVGL, 4 u8g2); a
// module's source and header are split at the first NUL.
#include "fontconv/font_decode.h"
#include "fontconv/module_decode.h"
#include "libfonts/bdf.h"
#include "libfonts/gfxfont.h"
#include "libfonts/lvgl_font.h"
#include "libfonts/u8g2_font.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 5) {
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
