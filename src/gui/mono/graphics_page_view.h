#pragma once

#include <QList>

namespace glyphmill::gui {

// How the "Grafika" page shows its document, kept while the page is left: the scale of the
// picture and the splitters.
struct GraphicsPageView {
    int scale = 5;
    QList<int> splitter;      // picture | right-hand panel
    QList<int> rightSplitter; // preview | tools
};

} // namespace glyphmill::gui
