#include "imageio/picture_io.h"
#include "test_support.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace glyphmill;

TEST(PictureIo, RasterAndImageAgreePixelForPixel) {
    Raster r(3, 2);
    r.setPixel(0, 0, makeColorRef(255, 0, 0));
    r.setPixel(2, 1, makeColorRef(1, 2, 3));
    QImage img = imageio::imageFromRaster(r);
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(2, 1), qRgb(1, 2, 3));
    EXPECT_EQ(imageio::rasterFromImage(img), r);
}

TEST(PictureIo, OneBitPicturesAndTransparencyBecomeColours) {
    QImage mono(2, 1, QImage::Format_Mono);
    mono.setColor(0, qRgb(0, 0, 0));
    mono.setColor(1, qRgb(255, 255, 255));
    mono.setPixel(0, 0, 0);
    mono.setPixel(1, 0, 1);
    Raster r = imageio::rasterFromImage(mono);
    EXPECT_EQ(r.pixel(0, 0), kBlack);
    EXPECT_EQ(r.pixel(1, 0), kWhite);
    InvertBitmap(r);
    EXPECT_EQ(r.pixel(0, 0), kWhite);

    QImage clear(1, 1, QImage::Format_ARGB32);
    clear.fill(qRgba(0, 0, 0, 0));
    EXPECT_EQ(imageio::rasterFromImage(clear).pixel(0, 0), kWhite);
}

TEST(PictureIo, SavesAndLoadsFiles) {
    glyphmill::test::TempDir dir;
    Raster r(5, 4, makeColorRef(10, 20, 30));
    for (const char* name : {"p.bmp", "p.png"}) {
        QString path = QString::fromStdString((dir / name).string());
        imageio::savePicture(r, path);
        EXPECT_EQ(imageio::loadPicture(path), r) << name;
    }
    EXPECT_THROW(imageio::loadPicture(QString::fromStdString((dir / "none.png").string())),
                 imageio::PictureError);
    EXPECT_THROW(imageio::savePicture(r, QString::fromStdString((dir / "x/y.bmp").string())),
                 imageio::PictureError);
}
