#pragma once

#include "common/raster.h"
#include "imageio/direct_decoders.h"
#include "rgb/rgb_format.h"

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>

#include <string>

// Picture files and Qt images to and from the core's raster. PNG, JPEG and plain BMP files
// are read without Qt (direct_decoders.h); the rest, and the variants those readers leave,
// go through QImageReader (GIF, ICO and whatever else Qt's plug-ins read).
namespace glyphmill::imageio {

Raster rasterFromImage(const QImage& image);
QImage imageFromRaster(const Raster& raster);

// Throws PictureError with a message for the user when the file cannot be read.
Raster loadPicture(const QString& path);
// Qt's readers alone: for a picture the direct readers have already left.
Raster loadPictureWithQt(const QString& path);

// Any picture the program opens: what openDirectly reads, else Qt's readers (with no
// comment). Throws PictureError with a message for the user.
OpenedPicture openAnyPicture(const QString& path,
                             rgb::ByteOrder order = rgb::ByteOrder::LittleEndian);

// Writes in the format named by the file extension (BMP as 24-bit); the file is written
// completely or not at all. Throws PictureError on failure.
void savePicture(const Raster& raster, const QString& path);
// The picture in the format ("bmp", "png", ...) to a device open for writing; false when it
// cannot be written.
bool writePicture(const Raster& raster, QIODevice* device, const QByteArray& format);

} // namespace glyphmill::imageio
