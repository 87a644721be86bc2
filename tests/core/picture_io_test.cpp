#include "imageio/direct_decoders.h"
#include "imageio/picture_io.h"
#include "mono/mono_export.h"
#include "imageio/png_filters.h"
#include "test_support.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstdio> // jpeglib.h needs FILE first
#include <functional>
#include <jpeglib.h>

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

namespace {

// What Qt's reader makes of the file (turned by its EXIF orientation), as the raster.
Raster qtDecode(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    return imageio::rasterFromImage(reader.read());
}

// An odd-sized picture with ramps, stray colours and, where the format keeps it, alpha.
QImage pattern(QImage::Format format) {
    QImage image(37, 23, QImage::Format_ARGB32);
    unsigned seed = 7;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            const int alpha = x < 5 ? (y * 11) % 256 : 255;
            image.setPixel(x, y,
                           (x + y) % 7 == 0 ? qRgba((seed >> 8) & 255, (seed >> 16) & 255,
                                                    (seed >> 24) & 255, alpha)
                                            : qRgba(x * 7, y * 11, (x * y) % 256, alpha));
        }
    return format == QImage::Format_Indexed8 ? image.convertToFormat(format, Qt::ThresholdDither)
                                             : image.convertToFormat(format);
}

std::uint32_t pngCrc(const QByteArray& typeAndData) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : typeAndData) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray be32(std::uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>(v >> (24 - 8 * i));
    return b;
}

QByteArray pngChunk(const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type) + data;
    return be32(static_cast<std::uint32_t>(data.size())) + body + be32(pngCrc(body));
}

// A PNG written by hand: the header's colour type and depth, the rows' bytes (each with its
// filter byte), and extra chunks before the pixels.
QByteArray handMadePng(int width, int height, int depth, int colourType, const QByteArray& rows,
                       const QByteArray& extra, bool interlaced = false) {
    QByteArray ihdr = be32(static_cast<std::uint32_t>(width)) +
                      be32(static_cast<std::uint32_t>(height));
    ihdr += static_cast<char>(depth);
    ihdr += static_cast<char>(colourType);
    ihdr += QByteArray(2, '\0');
    ihdr += static_cast<char>(interlaced ? 1 : 0);
    const QByteArray zlib = qCompress(rows).mid(4); // qCompress puts the length in front
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + extra +
           pngChunk("IDAT", zlib) + pngChunk("IEND", {});
}

// The rows of an Adam7-interlaced picture, pass by pass (filter 0), from each pixel's bytes.
QByteArray adam7Rows(int width, int height, const std::function<QByteArray(int, int)>& pixel) {
    static constexpr int xs[7] = {0, 4, 0, 2, 0, 1, 0}, ys[7] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    QByteArray rows;
    for (int pass = 0; pass < 7; ++pass) {
        if (xs[pass] >= width)
            continue; // a pass without columns has no rows either
        for (int y = ys[pass]; y < height; y += dy[pass]) {
            rows += '\0';
            for (int x = xs[pass]; x < width; x += dx[pass])
                rows += pixel(x, y);
        }
    }
    return rows;
}

// A CMYK JPEG (inverted, as Adobe's programs store it) of a few colour blocks.
QByteArray cmykJpeg() {
    const int w = 16, h = 8;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t c = x < 8 ? 255 : 40, m = y < 4 ? 200 : 255, ye = 120,
                               k = x < 8 ? 255 : 180;
            pixels.insert(pixels.end(), {c, m, ye, k});
        }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    jpeg_write_marker(&info, JPEG_APP0 + 14,
                      reinterpret_cast<const JOCTET*>("Adobe\0\x64\0\0\0\0\0"), 12);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels.data() + info.next_scanline * w * 4;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    std::free(out);
    return bytes;
}

// The image in a format ("jpg", "png", ...); empty when Qt cannot write it.
QByteArray encoded(const QImage& image, const char* format, int quality = -1,
                   bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        bytes.clear();
    return bytes;
}

void writeBytes(const std::filesystem::path& path, const QByteArray& bytes) {
    writeFileAtomically(path,
                        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// A TIFF block whose one entry is the EXIF orientation.
QByteArray exifTiff(int orientation) {
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                              // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);            // orientation, SHORT, 1
    tiff += static_cast<char>(0) + QByteArray(1, static_cast<char>(orientation)) +
            QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next directory
    return tiff;
}

// An APP1 EXIF block with the orientation tag, put right after a JPEG's start marker.
QByteArray withExifOrientation(QByteArray jpeg, int orientation) {
    const QByteArray body = QByteArray("Exif\0\0", 6) + exifTiff(orientation);
    QByteArray segment("\xFF\xE1", 2);
    segment += static_cast<char>((body.size() + 2) >> 8);
    segment += static_cast<char>((body.size() + 2) & 0xFF);
    jpeg.insert(2, segment + body);
    return jpeg;
}

} // namespace

// The pictures read without Qt come out exactly as Qt's reader gives them (a JPEG turned by
// its EXIF orientation, a PNG not; a damaged JPEG patched up the same way); a PNG or JPEG they cannot read
// is refused by them, never handed on; other formats go to Qt.
TEST(DirectDecoders, GiveQtsPixels) {
    glyphmill::test::TempDir dir;
    enum Expect { ToQt, Direct, Refused };
    struct Case {
        const char* name;
        QByteArray bytes;
        Expect expect;
    };
    auto written = [](const QImage& image, const char* format, int quality = -1,
                      bool progressive = false) {
        const QByteArray bytes = encoded(image, format, quality, progressive);
        EXPECT_FALSE(bytes.isEmpty()) << format;
        return bytes;
    };
    // Grey 2-bit rows (filter 0): values 0..3 across, and the same with grey 1 transparent.
    QByteArray grey2;
    for (int y = 0; y < 3; ++y)
        grey2 += QByteArray("\0\x1B\xE4\x1B", 4);
    // RGB rows with the colour key (10, 20, 30) in the middle pixel, Paeth and Sub filters.
    QByteArray rgbRows = QByteArray("\x04", 1) + QByteArray("\x0A\x14\x1E\x0A\x14\x1E\xFF\0\0", 9) +
                         QByteArray("\x01", 1) + QByteArray("\x0A\x14\x1E\0\0\0\xF5\xEC\xE2", 9);
    const QByteArray trnsKey("\0\x0A\0\x14\0\x1E", 6);
    const std::vector<Case> cases = {
        {"rgb.png", written(pattern(QImage::Format_RGB32), "png"), Direct},
        {"argb.png", written(pattern(QImage::Format_ARGB32), "png"), Direct},
        {"palette.png", written(pattern(QImage::Format_Indexed8), "png"), Direct},
        {"grey.png", written(pattern(QImage::Format_Grayscale8), "png"), Direct},
        {"mono.png", written(pattern(QImage::Format_Mono), "png"), Direct},
        {"grey16.png", written(pattern(QImage::Format_Grayscale16), "png"), Direct},
        {"rgba64.png", written(pattern(QImage::Format_RGBA64), "png"), Direct},
        {"grey2.png", handMadePng(12, 3, 2, 0, grey2, {}), Direct},
        {"grey2-trns.png", handMadePng(12, 3, 2, 0, grey2, pngChunk("tRNS", QByteArray("\0\1", 2))),
         Direct},
        {"rgb-key.png", handMadePng(3, 2, 8, 2, rgbRows, pngChunk("tRNS", trnsKey)), Direct},
        {"photo.jpg", written(pattern(QImage::Format_RGB32), "jpg", 90), Direct},
        {"low.jpg", written(pattern(QImage::Format_RGB32), "jpg", 20), Direct},
        {"progressive.jpg", written(pattern(QImage::Format_RGB32), "jpg", 75, true), Direct},
        {"grey.jpg", written(pattern(QImage::Format_Grayscale8), "jpg"), Direct},
        {"upright.jpg", withExifOrientation(written(pattern(QImage::Format_RGB32), "jpg"), 1),
         Direct},
        {"interlaced.png", handMadePng(13, 11, 8, 0, adam7Rows(13, 11, [](int x, int y) {
                                           return QByteArray(1, static_cast<char>(x * 19 + y * 7));
                                       }), {}, true),
         Direct},
        {"interlaced16.png", handMadePng(3, 5, 16, 2, adam7Rows(3, 5, [](int x, int y) {
                                             QByteArray p(6, '\0');
                                             p[0] = static_cast<char>(x * 90);
                                             p[2] = static_cast<char>(y * 50);
                                             p[4] = static_cast<char>(x * y * 20);
                                             return p;
                                         }), {}, true),
         Direct},
        {"cmyk.jpg", cmykJpeg(), Direct},
        {"turned-rgb.png", handMadePng(3, 2, 8, 2, rgbRows, pngChunk("eXIf", exifTiff(6))), Direct},
        {"turned-grey.png", handMadePng(12, 3, 2, 0, grey2, pngChunk("eXIf", exifTiff(8))), Direct},
        {"rgb.bmp", written(pattern(QImage::Format_RGB888), "bmp"), Direct},
        {"palette.bmp", written(pattern(QImage::Format_Indexed8), "bmp"), Direct},
        {"mono.bmp", written(pattern(QImage::Format_Mono), "bmp"), Direct},
        {"argb.bmp", written(pattern(QImage::Format_ARGB32), "bmp"), Direct},
        {"truncated.png", written(pattern(QImage::Format_RGB32), "png").left(300), Refused},
        {"truncated.jpg",
         [&] {
             const QByteArray whole = written(pattern(QImage::Format_RGB32), "jpg");
             return whole.left(whole.size() * 2 / 3); // cut inside the pixel data
         }(),
         Direct},
        {"no-frame.jpg", QByteArray("\xFF\xD8\xFF\xE0\0\x02\xFF\xD9", 8), Refused},
        {"truncated.bmp", written(pattern(QImage::Format_RGB888), "bmp").left(300), Refused},
        {"picture.ppm", written(pattern(QImage::Format_RGB32), "ppm"), ToQt},
    };
    std::vector<Case> all = cases;
    static const char* const turned[] = {"", "", "turned2.jpg", "turned3.jpg", "turned4.jpg",
                                         "turned5.jpg", "turned6.jpg", "turned7.jpg", "turned8.jpg"};
    for (int orientation = 2; orientation <= 8; ++orientation)
        all.push_back({turned[orientation],
                       withExifOrientation(written(pattern(QImage::Format_RGB32), "jpg"),
                                           orientation),
                       Direct});
    for (const auto& c : all) {
        const std::string path = (dir / c.name).string();
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        if (c.expect == Refused) {
            EXPECT_THROW(imageio::decodeDirectly(path), imageio::PictureError) << c.name;
            EXPECT_THROW(imageio::loadPicture(QString::fromStdString(path)),
                         imageio::PictureError);
            continue;
        }
        const auto direct = imageio::decodeDirectly(path);
        EXPECT_EQ(direct.has_value(), c.expect == Direct) << c.name;
        const Raster qt = qtDecode(path);
        if (direct) {
            EXPECT_EQ(*direct, qt) << c.name << " " << c.bytes.size();
        }
        if (!qt.isEmpty()) {
            EXPECT_EQ(imageio::loadPicture(QString::fromStdString(path)), qt) << c.name;
        }
    }
}

TEST(DirectDecoders, TooLargeFromTheHeaderAlone) {
    glyphmill::test::TempDir dir;
    const std::string path = (dir / "huge.png").string();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(handMadePng(9000, 9000, 8, 2, QByteArray(10, '\0'), {}));
    file.close();
    EXPECT_THROW(imageio::decodeDirectly(path), imageio::PictureError);
}

// Undoing a row filter gives what the format's definition gives, byte for byte, for every
// filter and pixel size, on rows of random bytes (the fast paths for 3 and 4 bytes a pixel
// included).
TEST(PngFilters, UndoMatchesTheDefinition) {
    auto reference = [](int filter, std::vector<std::uint8_t> row,
                        const std::vector<std::uint8_t>& prev, size_t bpp) {
        for (size_t i = 0; i < row.size(); ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
            const int p = a + b - c;
            const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int paeth = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            const int predicted[] = {0, a, b, (a + b) / 2, paeth};
            row[i] = static_cast<std::uint8_t>(row[i] + predicted[filter]);
        }
        return row;
    };
    unsigned seed = 1;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(seed >> 16);
    };
    for (size_t bpp = 1; bpp <= 4; ++bpp)
        for (int filter = 0; filter <= 4; ++filter)
            for (size_t pixels : {1u, 2u, 17u, 640u}) {
                std::vector<std::uint8_t> row(pixels * bpp), prev(pixels * bpp);
                for (auto& v : row)
                    v = next();
                for (auto& v : prev)
                    v = next();
                const auto expected = reference(filter, row, prev, bpp);
                ASSERT_TRUE(imageio::undoPngFilter(filter, row.data(), prev.data(), row.size(), bpp));
                EXPECT_EQ(row, expected) << "filter " << filter << ", " << bpp << " bytes a pixel, "
                                         << pixels << " pixels";
            }
    std::vector<std::uint8_t> row(6), prev(6);
    EXPECT_FALSE(imageio::undoPngFilter(5, row.data(), prev.data(), 6, 3));
}

// The graphics page's BMP output reads back to the picture, around the 4-byte row padding
// and over pictures of only ink, only paper and a pattern.
TEST(PictureIo, MonoBmpOutputReadsBack) {
    test::TempDir dir;
    for (int w : {1, 7, 8, 9, 17})
        for (int h : {1, 3})
            for (int pattern = 0; pattern < 3; ++pattern) {
                Raster p(w, h, pattern == 0 ? kBlack : kWhite);
                if (pattern == 2)
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x)
                            if ((x * 3 + y) % 4 == 0)
                                p.setPixel(x, y, makeColorRef(0, 0, 255));
                mono::ExportSettings s;
                s.format = mono::OutputFormat::Bmp;
                const mono::SavedFile file = mono::saveContent(p, s);
                const auto path = dir / "p.bmp";
                writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(
                                                               file.bytes.data()),
                                                           file.bytes.size()));
                const auto back = imageio::decodeDirectly(path.string());
                ASSERT_TRUE(back) << w << "x" << h;
                EXPECT_EQ(*back, p) << w << "x" << h << " pattern " << pattern;
            }
}

namespace {

// A BMP file put together by hand: the 40-byte header (with three bit-field masks after it
// when given), a palette, and the pixel bytes as they stand.
std::string handMadeBmp(int width, int height, int bits, std::uint32_t compression,
                        const std::vector<std::uint32_t>& masks,
                        const std::vector<std::uint32_t>& palette,
                        const std::vector<std::uint8_t>& pixels) {
    std::string out;
    auto put16 = [&](unsigned v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const std::uint32_t offset =
        static_cast<std::uint32_t>(14 + 40 + masks.size() * 4 + palette.size() * 4);
    out += "BM";
    put32(offset + static_cast<std::uint32_t>(pixels.size()));
    put32(0);
    put32(offset);
    put32(40);
    put32(static_cast<std::uint32_t>(width));
    put32(static_cast<std::uint32_t>(height));
    put16(1);
    put16(static_cast<unsigned>(bits));
    put32(compression);
    put32(static_cast<std::uint32_t>(pixels.size()));
    put32(2835);
    put32(2835);
    put32(static_cast<std::uint32_t>(palette.size()));
    put32(0);
    for (auto m : masks)
        put32(m);
    for (auto c : palette)
        put32(c);
    out.append(pixels.begin(), pixels.end());
    return out;
}

std::optional<Raster> decodeBytes(const test::TempDir& dir, const std::string& bytes) {
    const auto path = dir / "hand.bmp";
    writeFileAtomically(path, bytes);
    return imageio::decodeDirectly(path.string());
}

} // namespace

// The BMP forms that Qt's reader filled from uninitialised memory when cut short are read
// here: 16 and 32 bits (plain and with bit fields), RLE8 and RLE4; damaged ones refused.
TEST(PictureIo, BmpFormsReadDirectlyAndDamagedOnesRefused) {
    test::TempDir dir;
    const ColorRef red = makeColorRef(255, 0, 0), green = makeColorRef(0, 255, 0),
                   blue = makeColorRef(0, 0, 255), white = kWhite;
    auto picture = [](std::vector<std::vector<ColorRef>> rows) { // top row first
        Raster r(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                r.setPixel(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
        return r;
    };
    // 16 bits 5-5-5, 2 x 2, bottom row first, rows padded to 4 bytes.
    const auto b16 = handMadeBmp(2, 2, 16, 0, {}, {},
                                 {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F});
    EXPECT_EQ(decodeBytes(dir, b16), picture({{blue, white}, {red, green}}));
    // 32 bits with bit fields in an unusual order (blue high).
    const auto b32 = handMadeBmp(2, 1, 32, 3, {0x0000FF00, 0x00FF0000, 0xFF000000}, {},
                                 {0, 0xFF, 0, 0, 0, 0, 0, 0xFF});
    EXPECT_EQ(decodeBytes(dir, b32), picture({{red, blue}}));
    // RLE8: a run, an end of line, a literal of 3 (padded), a delta, the end.
    const std::vector<std::uint32_t> pal = {0x00FFFFFF, 0x00FF0000, 0x0000FF00, 0x000000FF};
    const auto rle8 = handMadeBmp(4, 3, 8, 1, {}, pal,
                                  {4, 1, 0, 0,             // bottom row: red x 4
                                   0, 3, 2, 3, 2, 0,       // literal green blue green, pad
                                   0, 2, 1, 1,             // delta to (0 + 3 + 1, ...) row 2
                                   0, 1});                 // end of bitmap
    EXPECT_EQ(decodeBytes(dir, rle8),
              picture({{white, white, white, white},
                       {green, blue, green, white},
                       {red, red, red, red}}));
    // RLE4: a run of two alternating nibbles, a literal of 3.
    const auto rle4 = handMadeBmp(4, 1, 4, 2, {}, pal, {3, 0x12, 0, 1});
    EXPECT_EQ(decodeBytes(dir, rle4), picture({{red, green, red, white}}));
    const auto lit4 = handMadeBmp(3, 1, 4, 2, {}, pal, {0, 3, 0x32, 0x10, 0, 1});
    EXPECT_EQ(decodeBytes(dir, lit4), picture({{blue, green, red}}));

    // Damaged: no end marker, a run or delta past the picture, 16 bits cut short. Each is
    // refused with a message, never read as pixels of whatever memory held.
    const std::string damaged[] = {
        handMadeBmp(4, 3, 8, 1, {}, pal, {4, 1, 0, 0}),
        handMadeBmp(4, 3, 8, 1, {}, pal, {9, 1, 0, 1}),
        handMadeBmp(4, 3, 8, 1, {}, pal, {0, 2, 9, 0, 0, 1}),
        handMadeBmp(4, 3, 8, 1, {}, pal, {0, 2, 0, 5, 0, 1}),
        b16.substr(0, b16.size() - 3),
    };
    for (const auto& bytes : damaged)
        EXPECT_THROW(decodeBytes(dir, bytes), imageio::PictureError);
}

// 16-bit RGB with a transparent colour: each pixel as the file says (Qt's reader gave red,
// transparent blue and green as white, green and white).
TEST(PictureIo, SixteenBitPngWithATransparentColour) {
    auto be16 = [](unsigned v) {
        QByteArray b(2, '\0');
        b[0] = static_cast<char>(v >> 8);
        b[1] = static_cast<char>(v & 0xFF);
        return b;
    };
    const QByteArray trns = be16(0) + be16(0) + be16(0xFFFF); // blue is transparent
    QByteArray raw(1, '\0');                                  // filter: none
    raw += be16(0xFFFF) + be16(0) + be16(0);                  // red
    raw += be16(0) + be16(0) + be16(0xFFFF);                  // blue: transparent
    raw += be16(0) + be16(0x8080) + be16(0);                  // half green
    const QByteArray png = handMadePng(3, 1, 16, 2, raw, pngChunk("tRNS", trns));
    test::TempDir dir;
    const auto path = dir / "deep.png";
    writeBytes(path, png);
    const auto picture = imageio::decodeDirectly(path.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixel(0, 0), makeColorRef(255, 0, 0));
    EXPECT_EQ(picture->pixel(1, 0), kWhite);
    EXPECT_EQ(picture->pixel(2, 0), makeColorRef(0, 128, 0));
}

// A valid picture inside the program's limit is read whole, whoever reads it: a 6000 x 6000
// JPEG turned by its EXIF orientation (Qt's own 128 MB allocation limit refused it).
TEST(PictureIo, OneLimitForPicturesLeftToQt) {
    test::TempDir dir;
    QImage big(6000, 6000, QImage::Format_RGB32);
    big.fill(Qt::white);
    big.setPixel(0, 0, qRgb(0, 0, 0));
    const QByteArray jpeg = encoded(big, "jpg", 30);
    ASSERT_FALSE(jpeg.isEmpty());
    const QByteArray turned = withExifOrientation(jpeg, 6);
    const auto path = dir / "turned.jpg";
    writeBytes(path, turned);
    const Raster r = imageio::loadPicture(QString::fromStdString(path.string()));
    EXPECT_EQ(r.width(), 6000);
    EXPECT_EQ(r.height(), 6000);
}

// A progressive JPEG whose scans never end (a scan repeated again and again, each a
// warning to libjpeg, each a walk over the whole picture): refused once it has more scans
// than any picture needs, and the refusal is final (Qt's reader never decodes the bomb).
TEST(PictureIo, AJpegOfEndlessScansIsRefused) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(qRgb(200, 100, 50));
    const QByteArray jpeg = encoded(image, "jpg", -1, true);
    ASSERT_FALSE(jpeg.isEmpty());
    // The last scan (from its SOS marker to the end of image), repeated.
    const qsizetype lastScan = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    ASSERT_GT(lastScan, 0);
    ASSERT_GT(end, lastScan);
    const QByteArray scan = jpeg.mid(lastScan, end - lastScan);
    QByteArray bomb = jpeg.left(end);
    for (int i = 0; i < 200; ++i)
        bomb += scan;
    bomb += QByteArray("\xFF\xD9", 2);
    test::TempDir dir;
    const auto path = dir / "scans.jpg";
    writeBytes(path, bomb);
    try {
        imageio::loadPicture(QString::fromStdString(path.string()));
        ADD_FAILURE();
    } catch (const imageio::PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("more scans than any picture needs"),
                  std::string::npos)
            << e.what();
    }
    // The picture itself, with its ten or so scans, reads.
    const auto normal = dir / "normal.jpg";
    writeBytes(normal, jpeg);
    EXPECT_EQ(imageio::loadPicture(QString::fromStdString(normal.string())).width(), 64);
}

// A small JPEG whose frame header claims 8192 x 8192: far too little data for that many
// blocks, refused before the picture's memory is taken (and never handed to Qt's reader).
TEST(PictureIo, AJpegTooShortForItsHeaderIsRefused) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    QByteArray jpeg = encoded(image, "jpg", 50);
    ASSERT_FALSE(jpeg.isEmpty());
    // SOF0: FF C0, length (2), precision (1), height (2), width (2).
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (qsizetype at : {sof + 5, sof + 7}) {
        jpeg[at] = static_cast<char>(0x20); // 0x2000 = 8192
        jpeg[at + 1] = 0;
    }
    test::TempDir dir;
    const auto path = dir / "claims.jpg";
    writeBytes(path, jpeg);
    try {
        imageio::loadPicture(QString::fromStdString(path.string()));
        ADD_FAILURE();
    } catch (const imageio::PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("too little data"), std::string::npos) << e.what();
    }
}
