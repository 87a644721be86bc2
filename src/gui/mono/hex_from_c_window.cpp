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
#include <QVBoxLayout>

namespace glyphmill::gui {
namespace {
const QString kPasteHint = QStringLiteral("Paste here HEX data of desired picture");
}

TfrmHexfromC::TfrmHexfromC(Convert convert) : QWidget(nullptr), m_convert(std::move(convert)) {
    setObjectName(QStringLiteral("frmHexfromC"));
    setWindowTitle(QStringLiteral("Read HEX from C file"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Width"), this));
    edWidth = new QLineEdit(QStringLiteral("32"), this);
    edWidth->setObjectName(QStringLiteral("edWidth"));
    edWidth->setMaximumWidth(60);
    top->addWidget(edWidth);
    top->addWidget(new QLabel(QStringLiteral("Height"), this));
    edHeight = new QLineEdit(QStringLiteral("32"), this);
    edHeight->setObjectName(QStringLiteral("edHeight"));
    edHeight->setMaximumWidth(60);
    top->addWidget(edHeight);
    top->addStretch(1);

    auto* orient = new QGroupBox(QStringLiteral(" byte orientation "), this);
    auto* ol = new QHBoxLayout(orient);
    rbVertical = new QRadioButton(QStringLiteral("vertical"), orient);
    rbVertical->setObjectName(QStringLiteral("rbHexVertical"));
    rbHorizontal = new QRadioButton(QStringLiteral("horizontal"), orient);
    rbHorizontal->setObjectName(QStringLiteral("rbHexHorizontal"));
    rbHorizontal->setChecked(true);
    cbT2B = new QCheckBox(QStringLiteral("T2B / B2T"), orient);
    cbT2B->setObjectName(QStringLiteral("cbT2B"));
    cbT2B->setEnabled(false); // without effect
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
    bottom->addStretch(1);
    auto* btn = new QPushButton(QStringLiteral("convert"), this);
    btn->setObjectName(QStringLiteral("btnConvert"));
    connect(btn, &QPushButton::clicked, this, &TfrmHexfromC::convert);
    bottom->addWidget(btn);
    root->addLayout(bottom);

    resize(456, 411);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmHexfromC::setFields(const QString& widthText, const QString& heightText, bool vertical) {
    edWidth->setText(widthText);
    edHeight->setText(heightText);
    (vertical ? rbVertical : rbHorizontal)->setChecked(true);
}

void TfrmHexfromC::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_text->setPlainText(kPasteHint);
    m_text->selectAll();
    m_text->setFocus();
}

void TfrmHexfromC::convert() {
    if (!m_convert)
        return;
    const mono::HexImportResult r =
        m_convert(m_text->toPlainText().toStdString(), edWidth->text().toStdString(),
                  rbVertical->isChecked());
    m_text->setPlainText(r.error ? QStringLiteral("error")
                                 : QString::fromStdString(r.strippedText));
}

} // namespace glyphmill::gui
