// PNG, JPEG and BMP files through the Qt-free readers, from memory.
#include "imageio/direct_decoders.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Called by libFuzzer only (the replay of the corpora reads at the program's own limit).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    glyphmill::imageio::lowerPictureLimit(1024 * 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    try {
        if (auto picture = glyphmill::imageio::decodeDirectly(f, "input")) {
            // A picture read is one the program accepts, and its rows are all there.
            if (picture->width() <= 0 || picture->height() <= 0 ||
                picture->bytes().size() !=
                    static_cast<size_t>(picture->width()) * picture->height() * 3)
                std::abort();
        }
    } catch (const glyphmill::imageio::PictureError&) {
    }
    std::fclose(f);
    return 0;
}
