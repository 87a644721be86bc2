#pragma once

#include "common/raster.h"
#include "mono/colour_scheme.h"
#include "mono/picture_editor.h"

#include <QWidget>

namespace glyphmill::gui {

// The zoomed view of the graphics page: each picture pixel a cell of the scale's side,
// with a one-pixel grid between the cells from scale 4 up. Cells show the ink, the band
// ink or the paper. Only the exposed part is drawn, so a large picture or a high scale
// costs no more than the window's size.
class ZoomView : public QWidget {
    Q_OBJECT
public:
    explicit ZoomView(QWidget* parent);

    // "DrawChar1": the raster to show (kept by the caller, read at each paint).
    void setSource(const Raster* source, const mono::ColourScheme& scheme,
                   mono::ViewGeometry geometry);
    void setScheme(const mono::ColourScheme& scheme);
    // Repaints the cells of a picture rectangle only.
    void updateCells(const mono::PixelRect& cells);
    const mono::ViewGeometry& geometry() const { return m_geometry; }
    // The view as drawn, for tests and benchmarks.
    QImage render() const;

signals:
    void pressed(QPoint viewPos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void moved(QPoint viewPos, Qt::MouseButtons buttons);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawInto(QImage& image, const QRect& area) const;
    const Raster* m_source = nullptr;
    mono::ColourScheme m_scheme;
    mono::ViewGeometry m_geometry;
};

// The picture 1:1 in its own colours (the small "preview" image, the import window's
// views), with an optional dotted marker rectangle drawn over it.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent);
    void setSource(const Raster* source);
    void updatePixels(const mono::PixelRect& pixels);
    void setMarker(const QRect& marker); // an empty rectangle hides it
    const QRect& marker() const { return m_marker; }
    const Raster* source() const { return m_source; } // what it shows

signals:
    void pressed(QPoint pos, Qt::MouseButton button);
    void moved(QPoint pos, Qt::MouseButtons buttons);
    void released(QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const Raster* m_source = nullptr;
    QRect m_marker;
};

} // namespace glyphmill::gui
