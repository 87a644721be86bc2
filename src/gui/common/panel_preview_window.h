#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QSpinBox;

namespace glyphmill::gui {

class TVxFormSR;

// "Panel preview": what the display will show, drawn from the bytes a picture page writes
// (decoded as the firmware reads them), enlarged, with the bytes' size. The page hands it a
// new picture whenever the output would change; closing only hides it.
class TfrmPanelPreview : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPanelPreview(QWidget* parent = nullptr);

    // The decoded picture and the line under it (size of the output), or a refusal in its
    // place (no picture).
    void showPanel(const QImage& panel, const QString& info);
    void showProblem(const QString& problem);
    const QImage& panel() const { return m_panel; }
    QString info() const;
    TVxFormSR* formSR() const { return VxFormSR1; }

private:
    void redraw();

    QImage m_panel;
    QLabel* m_view = nullptr;
    QLabel* m_info = nullptr;
    QSpinBox* m_zoom = nullptr;
    TVxFormSR* VxFormSR1 = nullptr;
};

} // namespace glyphmill::gui
