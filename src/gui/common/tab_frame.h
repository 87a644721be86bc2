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

// The content of a main-window page. A picture page ("Grafika", "Konwersja RGB") is created
// when its page is entered (then Init runs) and destroyed when another page is chosen: what
// the user made on it lives in a document the main window owns for the run, which the frame
// works on and re-attaches to on the next entry. The "Tekst" page is kept for the run. The
// panel sizes are stored at close.
class TabFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void Init() {}
    // The controls' settings into the page's document, so that what the document says is what
    // the page shows (the main window reads documents, never a frame's controls).
    virtual void keepControls() {}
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
    // A frame made once and kept for the run: placed on its page now, never freed on leaving.
    void registerKeptFrame(int page, const TabHeader& header, TabFrame* frame);
    // Replaces the maker of a registered page (the frame appears on the next entry).
    void setMaker(int page, TabFrameMaker maker);
    TabFrame* frame(int page) const;
    bool hidesOutput(int page) const;
    bool isRegistered(int page) const { return m_pages.count(page) != 0; }

    // The panel sizes of the frames alive now.
    std::vector<std::pair<settings::IntKey, int>> storedPanelSizes() const;

    // Frees every frame except that of `page` and the kept ones, and creates that one if
    // needed.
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
        bool kept = false;
    };
    void place(int page, TabFrame* frame);
    QTabWidget* m_tabs;
    QLabel* m_header;
    std::map<int, Page> m_pages;
};

} // namespace glyphmill::gui
