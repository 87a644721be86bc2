#pragma once

#include <QDialog>

class QLabel;

namespace glyphmill::gui {

// The About window: a borderless, see-through window of which only the inner panel shows.
// A click anywhere on the panel, or on "Close", closes it.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    QString versionText() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_version = nullptr;
};

} // namespace glyphmill::gui
