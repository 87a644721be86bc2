#pragma once

#include "common/raster.h"

#include <QImage>
#include <QString>

#include <stdexcept>

// Picture files and Qt images to and from the core's raster. Decoding goes through
// QImageReader (BMP, JPEG, GIF, ICO, PNG and whatever else Qt's plug-ins read).
namespace glyphmill::imageio {

class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Raster rasterFromImage(const QImage& image);
QImage imageFromRaster(const Raster& raster);

// Throws PictureError with a message for the user when the file cannot be read.
Raster loadPicture(const QString& path);

// Writes in the format named by the file extension (BMP as 24-bit); the file is written
// completely or not at all. Throws PictureError on failure.
void savePicture(const Raster& raster, const QString& path);

} // namespace glyphmill::imageio
