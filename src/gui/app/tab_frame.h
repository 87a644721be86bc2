#pragma once

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

namespace glyphmill::gui {

// The content of the "Grafika" and "Konwersja RGB" tabs: created when its tab is entered
// (then Init runs), destroyed when another tab is chosen, so its picture does not survive a
// change of tab. What survives are the panel sizes the main window stores at close.
class TabFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void Init() {}
    // (registry value name, size) pairs written when the main window closes.
    virtual std::vector<std::pair<std::string, int>> storedPanelSizes() const { return {}; }
};

} // namespace glyphmill::gui
