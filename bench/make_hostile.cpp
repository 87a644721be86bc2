// make_hostile DIR [small]: writes the hostile files the readers must refuse quickly, and the
// valid large pictures they must read in bounded memory, into DIR. "small" writes the small
// versions kept in the fuzz targets' corpora (the same constructions at a fraction of the
// size: a few kilobytes each); without it the full sizes the benchmark measures.
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cstdint>
#include <cstdio>
#include <functional>

namespace {

QString g_dir;

void put(const QString& name, const QByteArray& bytes) {
    QFile file(QDir(g_dir).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_hostile: cannot write %s\n", qPrintable(name));
        std::exit(1);
    }
}

QByteArray be32(std::uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>(v >> (24 - 8 * i));
    return b;
}

std::uint32_t crc32(const QByteArray& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray chunk(const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type) + data;
    return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc32(body));
}

// A PNG of the given header whose IDAT holds `raw` (filter bytes included) compressed.
QByteArray png(int w, int h, int depth, int colourType, bool interlaced, const QByteArray& raw,
               const QByteArray& extra = {}) {
    QByteArray ihdr = be32(static_cast<std::uint32_t>(w)) + be32(static_cast<std::uint32_t>(h));
    ihdr += static_cast<char>(depth);
    ihdr += static_cast<char>(colourType);
    ihdr += QByteArray(2, '\0');
    ihdr += static_cast<char>(interlaced ? 1 : 0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + extra +
           chunk("IDAT", qCompress(raw, 9).mid(4)) + chunk("IEND", {});
}

QByteArray jpeg(const QImage& image, bool progressive, int quality = 75) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// The frame header's height and width set to `side`.
QByteArray claiming(QByteArray jpg, int side) {
    for (const char* sof : {"\xFF\xC0", "\xFF\xC2"}) {
        const qsizetype at = jpg.indexOf(QByteArray(sof, 2));
        if (at < 0)
            continue;
        for (qsizetype field : {at + 5, at + 7}) {
            jpg[field] = static_cast<char>(side >> 8);
            jpg[field + 1] = static_cast<char>(side & 0xFF);
        }
    }
    return jpg;
}

// `scans` one-byte DC refinement scans of all three components before the end marker.
QByteArray withRefinementScans(QByteArray jpg, int scans) {
    jpg.chop(2); // the end marker
    const QByteArray scan("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x00\x10\x00", 15);
    for (int i = 0; i < scans; ++i)
        jpg += scan;
    return jpg + QByteArray("\xFF\xD9", 2);
}

QByteArray bmpHeader(int w, int h, int bits, int compression, std::uint32_t dataSize,
                     int paletteColours) {
    QByteArray b(54, '\0');
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    const std::uint32_t offset = 54 + 4u * static_cast<std::uint32_t>(paletteColours);
    put32(2, offset + dataSize);
    put32(10, offset);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    b[26] = 1;
    b[28] = static_cast<char>(bits);
    put32(30, static_cast<std::uint32_t>(compression));
    put32(34, dataSize);
    put32(46, static_cast<std::uint32_t>(paletteColours));
    for (int i = 0; i < paletteColours; ++i)
        b += QByteArray(1, static_cast<char>(i)) + QByteArray(1, static_cast<char>(255 - i)) +
             QByteArray(1, static_cast<char>(i * 3)) + QByteArray(1, '\0');
    return b;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_hostile DIR [small]\n");
        return 2;
    }
    g_dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_dir);
    const bool small = argc > 2 && QByteArray(argv[2]) == "small";
    // The side a hostile header claims, and the side of the valid large pictures.
    const int side = small ? 2048 : 8192;

    QImage tile(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            tile.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
    const QByteArray progressive = jpeg(tile, true);

    // 1. Progressive JPEG bombs: a picture that claims a large frame, then thousands of
    //    one-byte refinement scans; and the same scans after a frame that is what it says.
    put("jpeg_claims_large_scans.jpg",
        withRefinementScans(claiming(progressive, side), small ? 300 : 10000));
    put("jpeg_endless_scans.jpg", withRefinementScans(progressive, small ? 300 : 10000));
    // 2. A small baseline JPEG that claims a large frame.
    put("jpeg_claims_large.jpg", claiming(jpeg(tile, false, 50), side));

    // 3. PNG: a 1-bit picture of zeros (valid, tiny), the same cut in half, and a cut
    //    interlaced one.
    const int rowBytes = (side + 7) / 8;
    QByteArray zeros(static_cast<qsizetype>(rowBytes + 1) * side, '\0');
    put("png_1bit_zeros.png", png(side, side, 1, 0, false, zeros));
    QByteArray cut = png(side, side, 1, 0, false, zeros);
    put("png_1bit_cut.png", cut.left(cut.size() / 2));
    QByteArray interlaced = png(side, side, 1, 0, true, zeros);
    put("png_interlaced_cut.png", interlaced.left(interlaced.size() / 2));
    // 16-bit RGB with a transparent colour (Qt's reader gave wrong colours).
    QByteArray deep(1, '\0');
    deep += QByteArray("\xFF\xFF\0\0\0\0" "\0\0\0\0\xFF\xFF" "\0\0\x80\x80\0\0", 18);
    put("png_rgb16_trns.png", png(3, 1, 16, 2, false, deep,
                                  chunk("tRNS", QByteArray("\0\0\0\0\xFF\xFF", 6))));

    // 4. BMP RLE8 with no end marker, and a run past the end (left to Qt, they came back with
    //    whatever memory held).
    put("bmp_rle8_no_end.bmp", bmpHeader(side, side, 8, 1, 4, 4) + QByteArray("\x04\x01\x04\x02", 4));
    put("bmp_rle8_run_past.bmp",
        bmpHeader(16, 2, 8, 1, 6, 4) + QByteArray("\xFF\x01\x00\x01\x00\x00", 6));

    // 5. Line readers: a font file and a profile of nothing but line breaks, and a settings
    //    file with many keys and a deep key path.
    const qsizetype breaks = small ? 64 * 1024 : 3 * 1024 * 1024;
    put("vxf_line_breaks.vxf", QByteArray("-,1,65,8,8,fixed,x\r\n") + QByteArray(breaks, '\n'));
    put("ini_line_breaks.ini", QByteArray(small ? breaks : 1000 * 1000, '\n'));
    QByteArray settings("Glyphmill Settings 1\n");
    const int keys = small ? 2000 : 40000;
    for (int i = 0; i < keys; ++i)
        settings += "[Software\\Glyphmill\\k" + QByteArray::number(i) + "]\n\"v\"=\"x\"\n";
    QByteArray deepKey("[Software\\Glyphmill");
    for (int i = 0; i < (small ? 500 : 4096); ++i)
        deepKey += "\\d";
    settings += deepKey + "]\n\"v\"=\"x\"\n";
    put("settings_many_and_deep.conf", settings);

    if (small)
        return 0;

    // Valid pictures at the program's limit, one of each format the readers take.
    QImage big(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(big.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = qRgb(x & 255, y & 255, ((x >> 5) ^ (y >> 5)) & 255);
    }
    for (const char* format : {"png", "jpg", "bmp"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, format).write(big);
        put(QStringLiteral("valid_%1.%2").arg(side).arg(format), bytes);
    }
    // An RGB picture of zeros: 201 MB of pixels in a 196 KB file, whose C text runs to a
    // gigabyte.
    put(QStringLiteral("valid_%1_rgb_zeros.png").arg(side),
        png(side, side, 8, 2, false, QByteArray(static_cast<qsizetype>(side * 3 + 1) * side, '\0')));
    QByteArray rg8(4, '\0');
    rg8[0] = static_cast<char>(side & 0xFF);
    rg8[1] = static_cast<char>(side >> 8);
    rg8[2] = rg8[0];
    rg8[3] = rg8[1];
    rg8 += '\0';
    rg8 += QByteArray(static_cast<qsizetype>(side) * side * 3, '\x40');
    put(QStringLiteral("valid_%1.rg8").arg(side), rg8);
    // Grey raw files, sparse: one whose header claims 65535 x 65535 and whose bytes would
    // hold it (1 GB), and a 64 x 64 picture followed by a gigabyte the header does not ask for.
    auto sparse = [](const QString& name, int w, int h, qint64 size) {
        QFile f(g_dir + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly))
            return;
        const char head[5] = {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8), static_cast<char>(h & 0xFF),
                              static_cast<char>(h >> 8), 0};
        f.write(head, 5);
        f.resize(size);
    };
    sparse(QStringLiteral("gr2_claims_large.gr2"), 65535, 65535, 5 + 16384LL * 65535);
    sparse(QStringLiteral("gr2_trailing_gigabyte.gr2"), 64, 64, 5 + 16LL * 64 + (1LL << 30));
    return 0;
}
