/*
 * A window that takes byte values pasted as text, with a wrap width and a byte orientation, and
 * passes them to the callback given at construction, which paints them. The constructor builds the
 * size fields, two orientation radio buttons with one bit-order box, a fixed-width text box and a
 * result label. setFields preloads those controls from the caller. Each showing resets the text
 * box to a selected hint, so a paste replaces it. convert turns the buttons into one of four
 * orientations, runs the callback and reports either the count painted or the error, selecting the
 * bad text.
 */
#include "gui/mono/hex_from_c_window.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

namespace glyphmill::gui {
namespace {
// Only marked for translation here; showEvent passes it through tr so the current language is used
// each time the window appears.
const char* const kPasteHint =
    QT_TRANSLATE_NOOP("glyphmill::gui::TfrmHexfromC", "Paste here HEX data of desired picture");
}

TfrmHexfromC::TfrmHexfromC(Convert convert) : QWidget(nullptr), m_convert(std::move(convert)) {
    setObjectName(QStringLiteral("frmHexfromC"));
    setWindowTitle(tr("Read HEX from C file"));
    // Closing only hides the window, so the same instance and its field values can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Width"), this));
    edWidth = new QLineEdit(QStringLiteral("32"), this);
    edWidth->setObjectName(QStringLiteral("edWidth"));
    edWidth->setMaximumWidth(60);
    top->addWidget(edWidth);
    top->addWidget(new QLabel(tr("Height"), this));
    edHeight = new QLineEdit(QStringLiteral("32"), this);
    edHeight->setObjectName(QStringLiteral("edHeight"));
    edHeight->setMaximumWidth(60);
    top->addWidget(edHeight);
    top->addStretch(1);

    auto* orient = new QGroupBox(tr(" byte orientation "), this);
    auto* ol = new QHBoxLayout(orient);
    rbVertical = new QRadioButton(tr("vertical"), orient);
    rbVertical->setObjectName(QStringLiteral("rbHexVertical"));
    rbHorizontal = new QRadioButton(tr("horizontal"), orient);
    rbHorizontal->setObjectName(QStringLiteral("rbHexHorizontal"));
    // With the box unticked this default reads back as R2L in orientation().
    rbHorizontal->setChecked(true);
    // The other bit order of each: B2T (top row in bit 7) for vertical bytes, L2R (left
    // column in bit 0) for horizontal ones.
    cbT2B = new QCheckBox(QStringLiteral("B2T / L2R"), orient);
    cbT2B->setObjectName(QStringLiteral("cbT2B"));
    cbT2B->setToolTip(tr("vertical: B2T, top row in bit 7 (unticked T2B, bit 0)\n"
                                     "horizontal: L2R, left column in bit 0 (unticked R2L, bit 7)"));
    ol->addWidget(rbVertical);
    ol->addWidget(rbHorizontal);
    ol->addWidget(cbT2B);
    top->addWidget(orient);
    root->addLayout(top);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("memoHex"));
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    root->addWidget(m_text, 1);

    auto* bottom = new QHBoxLayout;
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("lblHexResult"));
    m_result->setWordWrap(true);
    bottom->addWidget(m_result, 1);
    auto* btn = new QPushButton(tr("convert"), this);
    btn->setObjectName(QStringLiteral("btnConvert"));
    connect(btn, &QPushButton::clicked, this, &TfrmHexfromC::convert);
    bottom->addWidget(btn);
    root->addLayout(bottom);

    // Centred on the primary screen; if there is none the window keeps its default position.
    resize(456, 411);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmHexfromC::setFields(const QString& widthText, const QString& heightText,
                             mono::ByteOrientation orientation) {
    edWidth->setText(widthText);
    edHeight->setText(heightText);
    // Only T2B and B2T select vertical; every other value selects horizontal. The box is ticked
    // for B2T or L2R, so orientation() returns what was set: B2T gives vertical plus ticked, which
    // maps back to B2T.
    const bool vertical = orientation == mono::ByteOrientation::T2B || orientation == mono::ByteOrientation::B2T;
    (vertical ? rbVertical : rbHorizontal)->setChecked(true);
    cbT2B->setChecked(orientation == mono::ByteOrientation::B2T || orientation == mono::ByteOrientation::L2R);
}

void TfrmHexfromC::showEvent(QShowEvent* event) {
    // Runs on every showing, so text pasted earlier is replaced by the selected hint and the first
    // paste or keystroke overwrites it.
    QWidget::showEvent(event);
    m_text->setPlainText(tr(kPasteHint));
    m_text->selectAll();
    m_text->setFocus();
}

mono::ByteOrientation TfrmHexfromC::orientation() const {
    if (rbVertical->isChecked())
        return cbT2B->isChecked() ? mono::ByteOrientation::B2T : mono::ByteOrientation::T2B;
    return cbT2B->isChecked() ? mono::ByteOrientation::L2R : mono::ByteOrientation::R2L;
}

void TfrmHexfromC::convert() {
    // Without a callback the button does nothing and the result label is left unchanged.
    if (!m_convert)
        return;
    // The callback gets UTF-8 bytes, so the error offset and length it returns count bytes, not
    // characters.
    const std::string text = m_text->toPlainText().toStdString();
    // Only the width text is passed on; the height field is never sent to the callback.
    const mono::HexImportResult r =
        m_convert(text, edWidth->text().toStdString(), orientation());
    // The text stays as it was; a bad value is named and selected.
    if (r.error) {
        m_result->setStyleSheet(QStringLiteral("color: #C00000;"));
        m_result->setText(QString::fromStdString(r.errorText) +
                          (r.valuesPainted == 1
                               ? tr(" 1 value painted before it.")
                               : tr(" %1 values painted before it.")
                                     .arg(r.valuesPainted)));
        QTextCursor cursor = m_text->textCursor();
        // Turns a byte offset into a QString index by decoding the prefix: in "é,0x1" the é takes
        // 2 bytes but one QChar, so byte offset 3 becomes index 2.
        const auto at = [&](size_t bytes) {
            return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(bytes))
                                        .size());
        };
        cursor.setPosition(at(r.errorOffset));
        // Anchor at the start of the bad value and cursor at its end, so exactly that value is
        // selected.
        cursor.setPosition(at(r.errorOffset + r.errorLength), QTextCursor::KeepAnchor);
        m_text->setTextCursor(cursor);
    } else {
        // Clears the red colour left by an earlier error.
        m_result->setStyleSheet(QString());
        m_result->setText(tr("%1 values painted.").arg(r.valuesPainted));
    }
}

} // namespace glyphmill::gui
