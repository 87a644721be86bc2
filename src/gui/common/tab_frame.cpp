/*
 * Manages the frames of a tab widget's pages. Each registered page records a header, a maker, a
 * hidesOutput flag and a frame pointer. activate deletes the frames of the other pages that were
 * not registered as kept, emitting frameLeaving just before each delete. It then sets the header
 * bar; if the current page has a maker but no frame, it makes the frame, places it in the tab's
 * layout, shows it and runs Init.
 */
#include "gui/common/tab_frame.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace glyphmill::gui {

void setHeaderBar(QLabel* bar, const TabHeader& header) {
    bar->setText(header.text);
    bar->setStyleSheet(
        QStringLiteral("background: %1; color: %2; font-weight: bold; padding-left: 6px;")
            .arg(header.background.name(), header.ink.name()));
}

TabFrameHost::TabFrameHost(QTabWidget* tabs, QLabel* headerBar, QObject* parent)
    : QObject(parent), m_tabs(tabs), m_header(headerBar) {}

void TabFrameHost::registerFrame(int page, const TabHeader& header, TabFrameMaker maker,
                                 bool hidesOutput) {
    // Registering the same page again replaces its whole entry.
    m_pages[page] = Page{header, std::move(maker), hidesOutput, nullptr};
}

void TabFrameHost::registerKeptFrame(int page, const TabHeader& header, TabFrame* frame) {
    m_pages[page] = Page{header, {}, false, frame, true};
    place(page, frame);
}

void TabFrameHost::place(int page, TabFrame* frame) {
    QWidget* tab = m_tabs->widget(page);
    // The first frame placed on a tab gives the tab a vertical layout with no margins; later
    // frames reuse that layout.
    if (!tab->layout()) {
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    tab->layout()->addWidget(frame);
}

void TabFrameHost::setMaker(int page, TabFrameMaker maker) {
    // at throws std::out_of_range for a page that was never registered.
    m_pages.at(page).maker = std::move(maker);
}

TabFrame* TabFrameHost::frame(int page) const {
    auto it = m_pages.find(page);
    return it == m_pages.end() ? nullptr : it->second.frame;
}

bool TabFrameHost::hidesOutput(int page) const {
    auto it = m_pages.find(page);
    return it != m_pages.end() && it->second.hidesOutput;
}

std::vector<std::pair<settings::IntKey, int>> TabFrameHost::storedPanelSizes() const {
    std::vector<std::pair<settings::IntKey, int>> sizes;
    for (const auto& [index, page] : m_pages)
        if (page.frame)
            for (auto& s : page.frame->storedPanelSizes())
                sizes.push_back(std::move(s));
    return sizes;
}

void TabFrameHost::activate(int current) {
    for (auto& [index, page] : m_pages) {
        if (index != current && page.frame && !page.kept) {
            emit frameLeaving(index);
            delete page.frame;
            page.frame = nullptr;
        }
    }
    auto it = m_pages.find(current);
    if (it == m_pages.end())
        return;
    Page& page = it->second;
    setHeaderBar(m_header, page.header);
    // A page that already has a live frame (kept, or never left), or that has no maker, only
    // changes the header.
    if (page.frame || !page.maker)
        return;
    TabFrame* frame = page.maker(m_tabs->widget(current));
    place(current, frame);
    page.frame = frame;
    frame->show();
    frame->Init();
}

} // namespace glyphmill::gui
