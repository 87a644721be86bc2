#pragma once

#include <QList>

namespace glyphmill::gui {

// How the "Konwersja RGB" page shows its document, kept while the page is left: the zoom of
// the picture, the preview's panel colours and the splitters.
struct RgbPageView {
    int zoom = 25;
    bool lcdColours = false;
    QList<int> splitter;      // view | right-hand column
    QList<int> rightSplitter; // LCD preview | settings
};

} // namespace glyphmill::gui
