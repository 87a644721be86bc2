/*
 * Shows how a decoded firmware font draws a sample line, in a window of its own. The window has an
 * info line, a sample field, a zoom box and ink and background colour buttons. setFont stores the
 * font, builds the info text, fills the sample when the field is empty and redraws; any change of
 * sample, zoom or colour also redraws. redraw gets the line's pixels and coverage from
 * libfonts::previewLine, blends them into a padded RGB image, keeps an unpadded copy for shownLine
 * and shows a scaled copy.
 */
#include "gui/common/firmware_preview_window.h"

#include "common/c_limits.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace glyphmill::gui {

namespace {

// Both conversions go through UCS-4 code points, so a character outside the BMP stays one code
// point.
QString fromU32(const std::u32string& s) {
    return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
}

std::u32string toU32(const QString& s) {
    const QList<uint> codes = s.toUcs4();
    return std::u32string(codes.begin(), codes.end());
}

} // namespace

// A window of its own (not a tool window): a window manager minimises a tool window's owner with it.
TfrmFirmwarePreview::TfrmFirmwarePreview(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmFirmwarePreview"));
    setWindowTitle(tr("Firmware preview"));
    resize(640, 260);
    auto* v = new QVBoxLayout(this);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    v->addWidget(m_info);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Sample:"), this));
    m_sample = new QLineEdit(this);
    m_sample->setObjectName(QStringLiteral("edSample"));
    row->addWidget(m_sample, 1);
    row->addWidget(new QLabel(tr("Zoom:"), this));
    m_zoom = new QSpinBox(this);
    m_zoom->setObjectName(QStringLiteral("spZoom"));
    m_zoom->setRange(1, 12);
    m_zoom->setValue(3);
    row->addWidget(m_zoom);
    // The panel's colours: an anti-aliased glyph's levels blend between them.
    auto colourButton = [this, row](const QString& caption, const char* name, QColor* colour) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // colour points at m_ink or m_paper, so the chosen colour is written straight into the
        // member that redraw reads. Cancelling the dialog gives an invalid colour and changes
        // nothing.
        connect(b, &QPushButton::clicked, this, [this, colour, caption] {
            const QColor chosen = QColorDialog::getColor(*colour, this, caption);
            if (chosen.isValid()) {
                *colour = chosen;
                redraw();
            }
        });
        row->addWidget(b);
    };
    colourButton(tr("Ink\u2026"), "btnInk", &m_ink);
    colourButton(tr("Background\u2026"), "btnPaper", &m_paper);
    v->addLayout(row);
    auto* scroll = new QScrollArea(this);
    scroll->setBackgroundRole(QPalette::Dark);
    m_picture = new QLabel(scroll);
    m_picture->setObjectName(QStringLiteral("lblPicture"));
    scroll->setWidget(m_picture);
    v->addWidget(scroll, 1);
    m_missing = new QLabel(this);
    m_missing->setObjectName(QStringLiteral("lblMissing"));
    m_missing->setStyleSheet(QStringLiteral("color: #A04000;"));
    m_missing->setWordWrap(true);
    v->addWidget(m_missing);
    connect(m_sample, &QLineEdit::textChanged, this, &TfrmFirmwarePreview::redraw);
    connect(m_zoom, qOverload<int>(&QSpinBox::valueChanged), this, &TfrmFirmwarePreview::redraw);
}

void TfrmFirmwarePreview::setFont(libfonts::FirmwareFont font, const QString& title) {
    m_font = std::move(font);
    m_hasFont = true;
    QString info = title + QStringLiteral(": ") +
                   QString::fromLatin1(libfonts::formatCaption(m_font.format)) +
                   tr(", decoded from the written bytes");
    // Each size is added only when the font reports a positive value, and the code page only when
    // it is named.
    if (m_font.flashBytes > 0)
        info += tr(" \u2014 flash: %1 bytes")
                    .arg(QString::fromStdString(groupedNumber(m_font.flashBytes)));
    if (m_font.cardFileBytes > 0)
        info += tr(" \u2014 font file: %1 bytes")
                    .arg(QString::fromStdString(groupedNumber(m_font.cardFileBytes)));
    if (!m_font.codePage.empty())
        info += tr(" \u2014 8-bit codes (%1)").arg(QString::fromStdString(m_font.codePage));
    m_info->setText(info);
    // A sample the user typed is kept when another font is set; only an empty field gets the
    // font's own sample.
    if (m_sample->text().isEmpty())
        m_sample->setText(fromU32(libfonts::sampleOf(m_font)));
    redraw();
}

void TfrmFirmwarePreview::setSample(const QString& text) {
    m_sample->setText(text);
}

QString TfrmFirmwarePreview::sample() const {
    return m_sample->text();
}

void TfrmFirmwarePreview::setZoom(int zoom) {
    m_zoom->setValue(zoom);
}

void TfrmFirmwarePreview::setColours(QColor ink, QColor paper) {
    m_ink = ink;
    m_paper = paper;
    redraw();
}

QImage TfrmFirmwarePreview::shownLine() const {
    return m_shown;
}

QString TfrmFirmwarePreview::infoText() const {
    return m_info->text();
}

QString TfrmFirmwarePreview::missingText() const {
    return m_missing->text();
}

void TfrmFirmwarePreview::redraw() {
    // Before the first setFont there is nothing to draw, so a change of sample or zoom does
    // nothing.
    if (!m_hasFont)
        return;
    const libfonts::PreviewLine drawn = libfonts::previewLine(m_font, toU32(m_sample->text()));
    m_line = drawn.picture;
    m_missing->setText(drawn.missing.empty()
                           ? QString()
                           : tr("Not in the font (the firmware draws nothing for them): ") +
                                 fromU32(drawn.missing));
    const int zoom = m_zoom->value();
    constexpr int kPad = 2; // rows of paper above and below the line
    // The width is at least 1, so an empty sample still makes an image.
    QImage image(std::max(1, m_line.width()), m_line.height() + 2 * kPad, QImage::Format_RGB32);
    image.fill(m_paper);
    // Each pixel ink over paper in proportion to its coverage, as the display blends a level.
    auto blend = [](int ink, int paper, int cover) { return (ink * cover + paper * (255 - cover) + 127) / 255; };
    for (int y = 0; y < m_line.height(); ++y)
        for (int x = 0; x < m_line.width(); ++x) {
            // Without coverage the line has one bit per pixel, so a pixel is ink at 255 or none.
            // With coverage, the entries are row-major: at width 10, pixel (3, 2) is entry 23.
            const int cover = drawn.coverage.empty()
                                  ? (m_line.ink(x, y) ? 255 : 0)
                                  : drawn.coverage[static_cast<size_t>(y) * m_line.width() + x];
            // Zero coverage leaves the paper colour from the fill.
            if (cover)
                image.setPixel(x, y + kPad,
                               qRgb(blend(m_ink.red(), m_paper.red(), cover), blend(m_ink.green(), m_paper.green(), cover),
                                    blend(m_ink.blue(), m_paper.blue(), cover)));
        }
    m_coverage = drawn.coverage;
    // shownLine returns the line unscaled and without the pad rows.
    m_shown = image.copy(0, kPad, image.width(), m_line.height());
    // scaled uses its fast default, so each pixel becomes a zoom-by-zoom block. Example: a 40 × 12
    // line pads to 40 × 16 and shows as 120 × 48 at zoom 3.
    m_picture->setPixmap(QPixmap::fromImage(image.scaled(image.width() * zoom, image.height() * zoom)));
    m_picture->adjustSize();
}

} // namespace glyphmill::gui
