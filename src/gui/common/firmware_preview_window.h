#pragma once

#include "libfonts/font_preview.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace glyphmill::gui {

// "Firmware preview": a sample line drawn from the bytes just written, decoded by the
// format's own decoder and drawn as the target library's draw call walks the glyphs, beside
// the flash the font takes. A window of its own, owned by the window that wrote the font.
class TfrmFirmwarePreview : public QWidget {
    Q_OBJECT
public:
    explicit TfrmFirmwarePreview(QWidget* parent);

    // The decoded font to draw from, and what it is ("DejaVu Sans 16px, Adafruit GFX").
    void setFont(libfonts::FirmwareFont font, const QString& title);
    void setSample(const QString& text);
    QString sample() const;
    void setZoom(int zoom);
    // The display's colours the line is blended with (ink over paper, each level in proportion).
    void setColours(QColor ink, QColor paper);
    // The line as shown, one pixel a font pixel (before the zoom), for tests.
    QImage shownLine() const;
    // The line as last drawn (1 bit a pixel, before the zoom), for tests.
    const MonoImage& line() const { return m_line; }
    // An anti-aliased font's line as coverage (0..255), empty at 1 bit a pixel.
    const std::vector<std::uint8_t>& coverage() const { return m_coverage; }
    QString infoText() const;
    QString missingText() const;

private:
    void redraw();

    libfonts::FirmwareFont m_font;
    bool m_hasFont = false;
    MonoImage m_line;
    std::vector<std::uint8_t> m_coverage;
    QLineEdit* m_sample = nullptr;
    QSpinBox* m_zoom = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_missing = nullptr;
    QLabel* m_picture = nullptr;
    QColor m_ink = Qt::black;
    QColor m_paper = Qt::white;
    QImage m_shown;
};

} // namespace glyphmill::gui
