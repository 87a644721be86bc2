#pragma once

#include "common/raster.h"
#include "rgb/rgb_format.h"

#include <QImage>
#include <QString>

#include <stdexcept>
#include <string>

// Picture files and Qt images to and from the core's raster. Decoding goes through
// QImageReader (BMP, JPEG, GIF, ICO, PNG and whatever else Qt's plug-ins read).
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

Raster rasterFromImage(const QImage& image);
QImage imageFromRaster(const Raster& raster);

// Throws PictureError with a message for the user when the file cannot be read.
Raster loadPicture(const QString& path);

// Any picture the program opens: ".rg8"/".rg5" raw files through their own readers (565 in
// `order`), with the comment they carry; everything else through the picture reader, with
// no comment. Throws PictureError with a message for the user.
struct OpenedPicture {
    Raster picture;
    std::u16string comment;
};
OpenedPicture openAnyPicture(const QString& path,
                             rgb::ByteOrder order = rgb::ByteOrder::LittleEndian);

// Writes in the format named by the file extension (BMP as 24-bit); the file is written
// completely or not at all. Throws PictureError on failure.
void savePicture(const Raster& raster, const QString& path);

} // namespace glyphmill::imageio
