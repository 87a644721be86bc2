#include "imageio/picture_io.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <cstring>

namespace glyphmill::imageio {

Raster rasterFromImage(const QImage& image) {
    if (image.isNull())
        return {};
    // Transparent parts are laid over white, as on a fresh canvas.
    QImage rgb;
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        QImage src = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < src.height(); ++y) {
            auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            uchar* out = flat.scanLine(y);
            for (int x = 0; x < src.width(); ++x) {
                int a = qAlpha(in[x]);
                auto blend = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
                out[x * 3] = static_cast<uchar>(blend(qRed(in[x])));
                out[x * 3 + 1] = static_cast<uchar>(blend(qGreen(in[x])));
                out[x * 3 + 2] = static_cast<uchar>(blend(qBlue(in[x])));
            }
        }
        rgb = flat;
    } else {
        rgb = image.convertToFormat(QImage::Format_RGB888);
    }
    Raster raster(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* in = rgb.constScanLine(y);
        std::uint8_t* out = raster.row(y);
        for (int x = 0; x < rgb.width(); ++x) {
            out[x * 3] = in[x * 3 + 2];
            out[x * 3 + 1] = in[x * 3 + 1];
            out[x * 3 + 2] = in[x * 3];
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
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(QStringLiteral("Cannot open picture %1: %2")
                               .arg(path, reader.errorString())
                               .toStdString());
    return rasterFromImage(image);
}

void savePicture(const Raster& raster, const QString& path) {
    QSaveFile file(path);
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format.isEmpty())
        format = "bmp";
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        QImageWriter writer(&file, format);
        ok = writer.write(imageFromRaster(raster)) && file.commit();
    }
    if (!ok)
        throw PictureError(QStringLiteral("Unable to write to %1").arg(path).toStdString());
}

} // namespace glyphmill::imageio
