#pragma once

#include "common/raster.h"
#include "rgb/colour_formats.h"
#include "rgb/rgb_format.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

// Picture files read without Qt: PNG through libdeflate or libspng, JPEG through
// libjpeg-turbo and BMP (uncompressed, bit fields, RLE) by hand, straight into the core's
// raster. These are the pictures the
// command-line tool converts most; reading them here spares it loading Qt's GUI library,
// and both the tool and the windows read them here, so both see the same pixels. The
// pixels are those Qt's readers give (transparent parts laid over white).
namespace glyphmill::imageio {

class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest picture the program reads or makes: 8192 x 8192 pixels' worth (256 MB of
// 32-bit pixels while decoding). Throws PictureError for a larger one, with the same
// message wherever the size comes from (a file's header, a size option).
inline constexpr long long kMaxPicturePixels = 8192LL * 8192LL;
void checkPictureSize(long long width, long long height);
// Lowers the limit for the rest of the process: the fuzzing harness takes pictures of at most
// 1024 x 1024, so that its memory limit trips on real faults only, never on a valid large
// picture. The program itself never calls it.
void lowerPictureLimit(long long pixels);
long long pictureLimit();

// The picture, or nothing when the file is of another kind (GIF, PPM, ...: Qt's readers
// take those). A PNG, JPEG or BMP file is read here whole (a JPEG turned by its EXIF
// orientation, as Qt's reader turns it);
// a damaged one, one too large or one whose data cannot hold the picture its header claims
// is refused with PictureError, and never handed on to another reader (which would decode
// it again without these limits). The pixels of a picture are taken row by row as its data
// arrives where the format allows.
std::optional<Raster> decodeDirectly(const std::string& path);
// The same from a stream open for reading at its start; `name` is the file's name for the
// messages. (The readers' fuzzing target reads from memory this way.)
std::optional<Raster> decodeDirectly(std::FILE* file, const std::string& name);

// Any picture the program opens, as far as it can be read without Qt: the raw files of every
// layout by their extension (rgb::layoutOfRawExtension; ".rg8"/".rg5" as RGB, 565 in
// `order`) with the comment they carry, then what decodeDirectly reads. Nothing when Qt's readers must read the file. Throws PictureError
// with a message for the user.
struct OpenedPicture {
    Raster picture;
    std::u16string comment;
};
std::optional<OpenedPicture> openDirectly(const std::string& path,
                                          rgb::ByteOrder order = rgb::ByteOrder::LittleEndian);
// A raw file read with `layout` (.rg8/.rg5 as RGB or BGR, .rg4, .rg3, .rg6, .gr2, .gr4,
// .ep2): its header's size checked against the picture limit before
// anything else is read. Throws PictureError naming the file.
OpenedPicture openColourRaw(const std::string& path, const rgb::PixelLayout& layout);

} // namespace glyphmill::imageio
