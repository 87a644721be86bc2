#pragma once

#include <QWidget>

#include <string>
#include <vector>

namespace glyphmill::gui {

class CEditor;
class TVxFormSR;

// "C source view": the C text of a picture table from the graphics tab's preview, with C
// colouring. Closing (or Esc) only hides it; it keeps its text until the next preview.
class TfrmCview : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCview(QWidget* parent = nullptr);

    // The preview: the whole text replaced, the window shown.
    void showText(const std::string& text);
    CEditor* editor() const { return m_editor; }
    TVxFormSR* formSR() const { return VxFormSR1; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CEditor* m_editor = nullptr;
    TVxFormSR* VxFormSR1 = nullptr;
};

} // namespace glyphmill::gui
