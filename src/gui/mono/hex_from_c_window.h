#pragma once

#include "mono/hex_import.h"

#include <QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace glyphmill::gui {

// "Read HEX from C file": byte values pasted from C source painted into the graphics
// page's picture. A top-level window of its own; the page owns it and closes it when the
// page goes.
class TfrmHexfromC : public QWidget {
    Q_OBJECT
public:
    // Paints the text into the page's picture (wrap width text, byte orientation) and
    // re-applies its colours; set by the page.
    using Convert = std::function<mono::HexImportResult(
        const std::string& text, const std::string& widthText, mono::ByteOrientation orientation)>;

    explicit TfrmHexfromC(Convert convert);

    // What the page hands over on opening: its two size field texts and the orientation.
    // The size fields, and the byte orientation the page exports (its table reads back as
    // it was written).
    void setFields(const QString& widthText, const QString& heightText, mono::ByteOrientation orientation);

    void convert(); // "convert"
    QPlainTextEdit* textBox() const { return m_text; }
    // The orientation the buttons and the bit-order box choose.
    mono::ByteOrientation orientation() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Convert m_convert;
    QLineEdit* edWidth = nullptr;
    QLineEdit* edHeight = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QRadioButton* rbVertical = nullptr;
    QRadioButton* rbHorizontal = nullptr;
    QCheckBox* cbT2B = nullptr;
    QLabel* m_result = nullptr; // how many values were painted, or which one is wrong
};

} // namespace glyphmill::gui
