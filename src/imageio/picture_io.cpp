#include "imageio/picture_io.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace glyphmill::imageio {

Raster rasterFromImage(const QImage& image) {
    if (image.isNull())
        return {};
    Raster raster(image.width(), image.height(), kBlack); // every pixel is written below
    // Decoders mostly give 32-bit pixels: read them directly, without a converted copy.
    const bool opaque32 = image.format() == QImage::Format_RGB32;
    const QImage src = opaque32                  ? image
                       : image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                                 : image.convertToFormat(QImage::Format_RGB32);
    const bool blend = !opaque32 && image.hasAlphaChannel();
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        std::uint8_t* out = raster.row(y);
        for (int x = 0; x < src.width(); ++x, out += 3) {
            const QRgb p = in[x];
            int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (blend) {
                // Transparent parts are laid over white, as on a fresh canvas.
                const int a = qAlpha(p);
                r = (r * a + 255 * (255 - a) + 127) / 255;
                g = (g * a + 255 * (255 - a) + 127) / 255;
                b = (b * a + 255 * (255 - a) + 127) / 255;
            }
            out[0] = static_cast<std::uint8_t>(b);
            out[1] = static_cast<std::uint8_t>(g);
            out[2] = static_cast<std::uint8_t>(r);
        }
    }
    return raster;
}

QImage imageFromRaster(const Raster& raster) {
    QImage image(raster.width(), raster.height(), QImage::Format_RGB888);
    for (int y = 0; y < raster.height(); ++y) {
        const std::uint8_t* in = raster.row(y);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < raster.width(); ++x) {
            out[x * 3] = in[x * 3 + 2];
            out[x * 3 + 1] = in[x * 3 + 1];
            out[x * 3 + 2] = in[x * 3];
        }
    }
    return image;
}

Raster loadPicture(const QString& path) {
    if (auto picture = decodeDirectly(path.toStdString()))
        return std::move(*picture);
    return loadPictureWithQt(path);
}

Raster loadPictureWithQt(const QString& path) {
    // One limit: the program's own (in pixels, from the header). Qt's allocation limit is
    // raised to what such a picture takes in the widest form Qt decodes into (8 bytes a
    // pixel), so it never refuses a picture the program takes.
    QImageReader::setAllocationLimit(
        static_cast<int>(std::max(1LL, pictureLimit() * 8 / (1024 * 1024))));
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Refused from the header, before any pixel is decoded.
    if (const QSize size = reader.size(); size.isValid())
        checkPictureSize(size.width(), size.height());
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(QStringLiteral("Cannot open picture %1: %2")
                               .arg(path, reader.errorString())
                               .toStdString());
    return rasterFromImage(image);
}

OpenedPicture openAnyPicture(const QString& path, rgb::ByteOrder order) {
    if (auto opened = openDirectly(path.toStdString(), order))
        return std::move(*opened);
    return {loadPictureWithQt(path), {}}; // the direct readers have had their try
}

void savePicture(const Raster& raster, const QString& path) {
    QSaveFile file(path);
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty())
        format = "bmp";
    if (!file.open(QIODevice::WriteOnly) || !writePicture(raster, &file, format) || !file.commit())
        throw PictureError(QStringLiteral("Unable to write to %1").arg(path).toStdString());
}

bool writePicture(const Raster& raster, QIODevice* device, const QByteArray& format) {
    return QImageWriter(device, format).write(imageFromRaster(raster));
}

} // namespace glyphmill::imageio
