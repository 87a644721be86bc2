#pragma once

#include "common/mono_image.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

namespace glyphmill::gui {

// (The graphics page has a DrawChar1 of its own, which draws its zoomed picture view: the
// design gives both the name.)
// A glyph enlarged m times: (m * width + 1) x (m * height + 1) pixels filled with the frame
// colour, the cell of pixel (x, y) the rectangle (m x + 1, m y + 1) .. (m x + m - 1,
// m y + m - 1) in the pixel colour when set, the background colour when clear.
QImage DrawChar1(const MonoImage& glyph, int m, const QColor& pixel, const QColor& background,
                 const QColor& frame);

// The same picture drawn by a widget, only the exposed part, so a 64 x 64 glyph at zoom 100
// costs no more than the visible cells. The glyph is read at each paint.
class GlyphView : public QWidget {
    Q_OBJECT
public:
    explicit GlyphView(QWidget* parent);
    void setGlyph(const MonoImage* glyph, int zoom, const QColor& pixel, const QColor& background,
                  const QColor& frame);
    void updateCell(int x, int y);
    int zoom() const { return m_zoom; }
    QImage render() const {
        return m_glyph ? DrawChar1(*m_glyph, m_zoom, m_pixel, m_back, m_frame) : QImage();
    }

signals:
    void pressed(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void moved(QPoint pos, Qt::MouseButtons buttons);
    void released(QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const MonoImage* m_glyph = nullptr;
    int m_zoom = 25;
    QColor m_pixel = Qt::black;
    QColor m_back = Qt::white;
    QColor m_frame = QColor(192, 192, 192);
};

// A line of text drawn with the glyphs of a hand-drawn font as it is now: each character
// whose code the font has, then `interspace` clear columns; others are skipped.
class SampleTextView : public QWidget {
    Q_OBJECT
public:
    explicit SampleTextView(QWidget* parent);
    // glyphFor(code) gives the glyph or nullptr.
    void setText(const std::u16string& text, std::function<const MonoImage*(char16_t)> glyphFor,
                 int interspace, int zoom, const QColor& ink, const QColor& paper);
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace glyphmill::gui
