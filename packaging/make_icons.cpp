// Draws the program's icon once, as a description of rectangles, and writes it both as a
// scalable SVG and as PNG files of the usual sizes, so the two never differ.
// Usage: make_icons OUTPUT_FOLDER
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTextStream>

#include <vector>

namespace {

// A small OLED panel: dark glass in a rounded case, a yellow band at the top holding a row
// of pixels, and a cyan "G" drawn in big square pixels below it. Units: a 64 x 64 canvas.
struct Box {
    QRectF rect;
    QColor colour;
};

const char* const kGlyph[] = {
    ".####.", //
    "#....#", //
    "#.....", //
    "#..###", //
    "#....#", //
    ".####.", //
};

std::vector<Box> boxes() {
    std::vector<Box> out;
    out.push_back({{8, 13, 48, 5}, QColor(0xFF, 0xD8, 0x20)}); // the band
    for (int i = 0; i < 6; ++i)
        out.push_back({{10.0 + i * 7.5, 14, 4, 3}, QColor(0x30, 0x28, 0x00)});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (kGlyph[y][x] == '#')
                out.push_back(
                    {{13.0 + x * 6.5, 22.0 + y * 5.0, 5.5, 4.2}, QColor(0x20, 0xE8, 0xF0)});
    return out;
}

const QColor kCase(0x2A, 0x33, 0x40);
const QColor kGlass(0x0B, 0x10, 0x18);

void paint(QPainter& p, double scale) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(scale, scale);
    QPainterPath body;
    body.addRoundedRect(QRectF(2, 6, 60, 52), 8, 8);
    p.fillPath(body, kCase);
    p.fillRect(QRectF(6, 11, 52, 42), kGlass);
    for (const Box& b : boxes())
        p.fillRect(b.rect, b.colour);
}

QString svg() {
    QString out;
    QTextStream s(&out);
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 "
         "64\">\n";
    s << "  <rect x=\"2\" y=\"6\" width=\"60\" height=\"52\" rx=\"8\" ry=\"8\" fill=\""
      << kCase.name() << "\"/>\n";
    s << "  <rect x=\"6\" y=\"11\" width=\"52\" height=\"42\" fill=\"" << kGlass.name() << "\"/>\n";
    for (const Box& b : boxes())
        s << "  <rect x=\"" << b.rect.x() << "\" y=\"" << b.rect.y() << "\" width=\""
          << b.rect.width() << "\" height=\"" << b.rect.height() << "\" fill=\"" << b.colour.name()
          << "\"/>\n";
    s << "</svg>\n";
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(dir.path());
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        paint(p, size / 64.0);
        p.end();
        if (!image.save(dir.filePath(QStringLiteral("glyphmill-%1.png").arg(size))))
            return 1;
    }
    QFile file(dir.filePath(QStringLiteral("glyphmill.svg")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(svg().toUtf8());
    return 0;
}
