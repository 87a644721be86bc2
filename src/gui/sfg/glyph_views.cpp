/*
 * Draws monochrome glyphs enlarged into a grid of framed cells and a line of sample text.
 * DrawChar1 builds the whole picture at once, while GlyphView builds only the rectangle Qt asks it
 * to repaint; both call enlargedPixel, so the pixel at any position is the same in both. GlyphView
 * turns mouse events into signals with widget coordinates and leaves their meaning to the window
 * that connects them. SampleTextView lays out its glyphs once per setText into a cached QImage,
 * and its paint only copies that image.
 */
#include "gui/sfg/glyph_views.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace glyphmill::gui {
namespace {

// Pixel (vx, vy) of an enlarged glyph.
inline QRgb enlargedPixel(const MonoImage& g, int m, int vx, int vy, QRgb pixel, QRgb back,
                          QRgb frame) {
    // Columns and rows 0, m, 2m… are frame lines, so each cell's inside is m - 1 pixels wide: with
    // m = 4, vx 0, 4 and 8 are frame and vx 1..3 belong to glyph column 0.
    if (vx % m == 0 || vy % m == 0)
        return frame;
    const int x = vx / m, y = vy / m;
    // The closing line at m * width, and every pixel of an empty glyph, ends up here as frame.
    if (x >= g.width() || y >= g.height())
        return frame;
    return g.ink(x, y) ? pixel : back;
}

} // namespace

QImage DrawChar1(const MonoImage& glyph, int m, const QColor& pixel, const QColor& background,
                 const QColor& frame) {
    // A zoom below 1 is raised to 1, so enlargedPixel never divides by zero.
    m = std::max(m, 1);
    // The extra pixel holds the closing frame line: an 8 x 8 glyph at m = 4 gives a 33 x 33 image.
    QImage image(m * glyph.width() + 1, m * glyph.height() + 1, QImage::Format_RGB32);
    const QRgb p = pixel.rgb(), b = background.rgb(), f = frame.rgb();
    for (int vy = 0; vy < image.height(); ++vy) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(vy));
        for (int vx = 0; vx < image.width(); ++vx)
            line[vx] = enlargedPixel(glyph, m, vx, vy, p, b, f);
    }
    return image;
}

GlyphView::GlyphView(QWidget* parent) : QWidget(parent) {
    // paintEvent writes every exposed pixel itself, so Qt does not need to clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GlyphView::setGlyph(const MonoImage* glyph, int zoom, const QColor& pixel,
                         const QColor& background, const QColor& frame) {
    m_glyph = glyph;
    m_zoom = std::max(zoom, 1);
    m_pixel = pixel;
    m_back = background;
    m_frame = frame;
    const int w = glyph ? glyph->width() : 0, h = glyph ? glyph->height() : 0;
    // With no glyph the size falls to 1 x 1, which is a single frame pixel.
    setFixedSize(m_zoom * w + 1, m_zoom * h + 1);
    update();
}

void GlyphView::updateCell(int x, int y) {
    // The cell and the frame lines on both sides of it: at zoom 25, cell (2, 1) covers x 50..75
    // and y 25..50.
    update(QRect(x * m_zoom, y * m_zoom, m_zoom + 1, m_zoom + 1));
}

void GlyphView::paintEvent(QPaintEvent* event) {
    // Clipped to the widget, so the temporary image is never larger than the widget.
    const QRect area = event->rect() & rect();
    if (area.isEmpty())
        return;
    QImage image(area.size(), QImage::Format_RGB32);
    const QRgb p = m_pixel.rgb(), b = m_back.rgb(), f = m_frame.rgb();
    // A null glyph is drawn as an empty image, whose zero size sends every pixel to the frame
    // colour.
    static const MonoImage none;
    const MonoImage& g = m_glyph ? *m_glyph : none;
    for (int j = 0; j < area.height(); ++j) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
        for (int i = 0; i < area.width(); ++i)
            line[i] = enlargedPixel(g, m_zoom, area.x() + i, area.y() + j, p, b, f);
    }
    QPainter(this).drawImage(area.topLeft(), image);
}

void GlyphView::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->position().toPoint(), event->button(), event->modifiers());
}

void GlyphView::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event->position().toPoint(), event->buttons());
}

void GlyphView::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->position().toPoint());
}

SampleTextView::SampleTextView(QWidget* parent) : QWidget(parent) {}

void SampleTextView::setText(const std::u16string& text,
                             std::function<const MonoImage*(char16_t)> glyphFor, int interspace,
                             int zoom, const QColor& ink, const QColor& paper) {
    // Height starts at 1 and width is raised to at least 1, so the picture is never zero-sized,
    // even when no character has a glyph.
    int width = 0, height = 1;
    for (char16_t c : text)
        if (const MonoImage* g = glyphFor(c)) {
            // The gap follows every drawn glyph, the last one too: two glyphs 5 wide with
            // interspace 2 give width 14.
            width += g->width() + interspace;
            height = std::max(height, g->height());
        }
    // Each glyph pixel becomes a zoom x zoom block: 14 x 8 at zoom 2 is a 28 x 16 picture.
    m_picture = QImage(std::max(width, 1) * zoom, height * zoom, QImage::Format_RGB32);
    m_picture.fill(paper);
    QPainter p(&m_picture);
    int x = 0;
    for (char16_t c : text) {
        const MonoImage* g = glyphFor(c);
        if (!g)
            continue;
        // Only set pixels are painted; clear ones keep the paper fill.
        for (int gy = 0; gy < g->height(); ++gy)
            for (int gx = 0; gx < g->width(); ++gx)
                if (g->ink(gx, gy))
                    p.fillRect((x + gx) * zoom, gy * zoom, zoom, zoom, ink);
        x += g->width() + interspace;
    }
    // The painter is ended before the picture is used for the widget size and later paints.
    p.end();
    setFixedSize(m_picture.size());
    update();
}

void SampleTextView::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, m_picture);
}

} // namespace glyphmill::gui
