#pragma once

#include "common/app_settings.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QTabWidget;

namespace glyphmill::gui {

// The header bar above the tabs: its text and colours while a page is active.
struct TabHeader {
    QString text;
    QColor background;
    QColor ink = Qt::white;
};

// Sets a header bar's text and colours (bold text on a coloured band).
void setHeaderBar(QLabel* bar, const TabHeader& header);

// The content of a main-window page such as "Grafika" or "Konwersja RGB": created when its
// page is entered (then Init runs), destroyed when another page is chosen. What the user
// made on the page lives in a document the main window owns for the run, which the frame
// works on and re-attaches to on the next entry; the panel sizes are stored at close.
class TabFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void Init() {}
    // (settings key, size) pairs written when the main window closes.
    virtual std::vector<std::pair<settings::IntKey, int>> storedPanelSizes() const { return {}; }
};

using TabFrameMaker = std::function<TabFrame*(QWidget* page)>;

// Keeps the frames of a tab widget's pages: one line registers a page with its header and
// the maker of its frame; the host creates the frame when the page becomes current, runs
// Init, and frees it when another page is chosen.
class TabFrameHost : public QObject {
    Q_OBJECT
public:
    TabFrameHost(QTabWidget* tabs, QLabel* headerBar, QObject* parent);

    void registerFrame(int page, const TabHeader& header, TabFrameMaker maker = {},
                       bool hidesOutput = false);
    // Replaces the maker of a registered page (the frame appears on the next entry).
    void setMaker(int page, TabFrameMaker maker);
    TabFrame* frame(int page) const;
    bool hidesOutput(int page) const;
    bool isRegistered(int page) const { return m_pages.count(page) != 0; }

    // The panel sizes of the frames alive now.
    std::vector<std::pair<settings::IntKey, int>> storedPanelSizes() const;

    // Frees every frame except that of `keep` and creates that one if needed.
    void activate(int page);

signals:
    // A frame is about to be freed (windows that belong to it close with it).
    void frameLeaving(int page);

private:
    struct Page {
        TabHeader header;
        TabFrameMaker maker;
        bool hidesOutput = false;
        TabFrame* frame = nullptr;
    };
    QTabWidget* m_tabs;
    QLabel* m_header;
    std::map<int, Page> m_pages;
};

} // namespace glyphmill::gui
