// Any picture file the way the program opens one: the direct readers first, then Qt's
// readers for the formats left to them (GIF, PPM, ICO, XPM, ...). The file lives in memory
// and is opened by its /proc path, as a real file would be.
#include "imageio/direct_decoders.h"
#include "imageio/picture_io.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// Called by libFuzzer only (the replay of the corpora reads at the program's own limit).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    glyphmill::imageio::lowerPictureLimit(1024 * 1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const int fd = memfd_create("picture", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    static const QString path = QString::fromStdString("/proc/self/fd/" + std::to_string(fd));
    try {
        const glyphmill::Raster picture = glyphmill::imageio::loadPicture(path);
        if (picture.bytes().size() !=
            static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height()) * 3)
            std::abort();
    } catch (const glyphmill::imageio::PictureError&) {
    }
    return 0;
}
