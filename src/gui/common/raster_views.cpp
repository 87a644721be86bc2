/*
 * Two widgets that paint a 24-bit raster kept by the caller. ZoomView enlarges each pixel into a
 * cell and maps its colour to ink, band ink or paper; PictureView shows the pixels 1:1 with an
 * optional marker. Both build an RGB32 image of the exposed rectangle only, and pass mouse
 * presses, moves and releases on as signals in widget coordinates. The raster must outlive its
 * use, and changed pixels need updateCells or updatePixels to be repainted.
 */
#include "gui/common/raster_views.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <vector>

namespace glyphmill::gui {
namespace {

QRgb toQRgb(ColorRef c) {
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}

} // namespace

ZoomView::ZoomView(QWidget* parent) : QWidget(parent) {
    // paintEvent fills every exposed pixel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

void ZoomView::setSource(const Raster* source, const mono::ColourScheme& scheme,
                         mono::ViewGeometry geometry) {
    m_source = source;
    m_scheme = scheme;
    m_geometry = geometry;
    const int w = source ? source->width() : 0;
    const int h = source ? source->height() : 0;
    // The size is kept at least 1×1, so a missing or empty raster still gives a valid fixed size.
    setFixedSize(std::max(1, geometry.viewWidth(w)), std::max(1, geometry.viewHeight(h)));
    update();
}

void ZoomView::setScheme(const mono::ColourScheme& scheme) {
    m_scheme = scheme;
    update();
}

void ZoomView::updateCells(const mono::PixelRect& cells) {
    if (cells.isEmpty())
        return;
    // Each cell spans pitch view pixels, and grid()+1 more pixels cover the line on the far side.
    // For one cell at (2,3) with pitch 5 and grid() of 1, the rectangle is 7×7 at (10,15).
    const int p = m_geometry.pitch();
    update(QRect(cells.x * p, cells.y * p, cells.width * p + m_geometry.grid() + 1,
                 cells.height * p + m_geometry.grid() + 1));
}

void ZoomView::drawInto(QImage& image, const QRect& area) const {
    const int p = m_geometry.pitch();
    const bool grid = m_geometry.grid() != 0;
    const int w = m_source ? m_source->width() : 0;
    const int h = m_source ? m_source->height() : 0;
    const QRgb gridColour = toQRgb(m_scheme.grid);
    const QRgb ink = toQRgb(m_scheme.ink), band = toQRgb(m_scheme.bandInk);
    const QRgb paper = toQRgb(m_scheme.paper);
    // The cell of each view column (-1 for a grid line or beyond the picture).
    std::vector<int> cellOfColumn(static_cast<size_t>(area.width()));
    for (int i = 0; i < area.width(); ++i) {
        const int vx = area.x() + i;
        const int cx = vx / p;
        // With the grid on, view columns on a multiple of the pitch are grid lines. With pitch 5,
        // columns 0, 5 and 10 are grid lines, and column 7 lies in cell 1.
        cellOfColumn[static_cast<size_t>(i)] = (grid && vx % p == 0) || cx >= w ? -1 : cx;
    }
    for (int j = 0; j < area.height(); ++j) {
        const int vy = area.y() + j;
        const int cy = vy / p;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
        // A whole grid row, or a row below the picture, is a single fill with no pixel reads.
        if ((grid && vy % p == 0) || cy >= h) {
            std::fill(line, line + area.width(), gridColour);
            continue;
        }
        const std::uint8_t* row = m_source->row(cy);
        for (int i = 0; i < area.width(); ++i) {
            const int cx = cellOfColumn[static_cast<size_t>(i)];
            if (cx < 0) {
                line[i] = gridColour;
                continue;
            }
            const std::uint8_t* px = row + static_cast<size_t>(cx) * 3;
            // Pixels are stored as blue, green, red. The colour must equal ink or band ink
            // exactly; anything else is drawn as paper.
            const ColorRef c = makeColorRef(px[2], px[1], px[0]);
            line[i] = c == m_scheme.ink ? ink : c == m_scheme.bandInk ? band : paper;
        }
    }
}

QImage ZoomView::render() const {
    QImage image(size(), QImage::Format_RGB32);
    drawInto(image, rect());
    return image;
}

void ZoomView::paintEvent(QPaintEvent* event) {
    // The area is clipped to the widget, so the image never exceeds what drawInto fills.
    const QRect area = event->rect() & rect();
    if (area.isEmpty())
        return;
    QImage image(area.size(), QImage::Format_RGB32);
    drawInto(image, area);
    QPainter painter(this);
    painter.drawImage(area.topLeft(), image);
}

void ZoomView::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->position().toPoint(), event->button(), event->modifiers());
}

void ZoomView::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event->position().toPoint(), event->buttons());
}

void ZoomView::mouseReleaseEvent(QMouseEvent*) {
    emit released();
}

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::setSource(const Raster* source) {
    m_source = source;
    setFixedSize(std::max(1, source ? source->width() : 0),
                 std::max(1, source ? source->height() : 0));
    update();
}

void PictureView::updatePixels(const mono::PixelRect& pixels) {
    if (!pixels.isEmpty())
        update(QRect(pixels.x, pixels.y, pixels.width, pixels.height));
}

void PictureView::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect() & rect();
    if (area.isEmpty())
        return;
    QImage image(area.size(), QImage::Format_RGB32);
    // The black prefill covers any part of the area that lies outside the raster.
    image.fill(Qt::black);
    if (m_source) {
        for (int j = 0; j < area.height(); ++j) {
            const int y = area.y() + j;
            if (y >= m_source->height())
                break;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
            const std::uint8_t* row = m_source->row(y);
            for (int i = 0; i < area.width() && area.x() + i < m_source->width(); ++i) {
                const std::uint8_t* px = row + static_cast<size_t>(area.x() + i) * 3;
                line[i] = qRgb(px[2], px[1], px[0]);
            }
        }
    }
    QPainter painter(this);
    painter.drawImage(area.topLeft(), image);
    if (!m_marker.isEmpty()) {
        // Dotted, in the inverse of what lies below, so it shows on any picture.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        QPen pen(Qt::white);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        // Shrinking by one pixel keeps the one-pixel outline inside the marker rectangle.
        painter.drawRect(m_marker.adjusted(0, 0, -1, -1));
    }
}

void PictureView::setMarker(const QRect& marker) {
    if (marker == m_marker)
        return;
    // Both the old and the new rectangle are repainted, each grown by a pixel for the pen, so the
    // old outline is erased and the new one is drawn.
    update(m_marker.adjusted(-1, -1, 1, 1));
    m_marker = marker;
    update(m_marker.adjusted(-1, -1, 1, 1));
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->position().toPoint(), event->button());
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    emit moved(event->position().toPoint(), event->buttons());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->position().toPoint());
}

} // namespace glyphmill::gui
