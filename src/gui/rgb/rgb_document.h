#pragma once

#include "common/raster.h"
#include "project/picture_assets.h"
#include "rgb/colour_formats.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

namespace glyphmill::gui {

// What the "Konwersja RGB" page holds for the whole run: the opened picture, its zoomed
// view, the display picture made from it, the comment, and the settings of the page's
// controls. The main window owns it; the frame is made when the page is entered and freed
// when it is left, and works on this document.
class RgbDocument : public QObject {
public:
    // How the display picture was last made, so that opening another picture makes it anew
    // the same way.
    enum class Made { Nothing, Fitted, Frame };

    struct Controls {
        int zoom = 25;
        QString widthText;
        QString heightText;
        int format = 0; // RGB888, RGB565
        bool bigEndian = false;
        bool lcdColours = false;
        bool asOriginal = false;
        bool keepAspect = false;
        bool headerOnly = false;
        bool withoutHeader = false;
        QString tableName = QStringLiteral("empty");
        int preset = 0;           // the display list's item
        int dither = 0;           // none, Floyd-Steinberg, Atkinson (grey and e-paper layouts)
        bool invertBlackWhite = false;
        bool invertRed = false;
        QList<int> splitter;      // view | right-hand column
        QList<int> rightSplitter; // LCD preview | settings
    };

    explicit RgbDocument(QObject* parent = nullptr) : QObject(parent) {}

    // The pixel layout the controls choose (the format list's entry, the byte order, the
    // dithering and the e-paper inversions).
    static rgb::PixelLayout layoutOf(const Controls& controls);
    // What "Add to project" writes for these controls and comment.
    static project::RgbChoices projectChoicesOf(const Controls& controls, const QString& comment);
    // The same from the document (the page's controls as last kept).
    project::RgbChoices projectChoices() const { return projectChoicesOf(controls, comment); }

    std::optional<Raster> original; // bmporg
    Raster view;                    // the zoomed picture
    Raster display;                 // the display picture, what "Save as RGB" writes
    QString comment;
    QString lastOpened;
    int kw = 320;
    int kh = 240;
    Made made = Made::Nothing;
    QPoint frameAt; // where the dragged display frame was (Made::Frame)
    Controls controls;
    bool started = false;

    // The display picture and comment as opened or saved: quitting asks only when they
    // changed since.
    void markSaved() {
        m_savedDisplay = display;
        m_savedComment = comment;
    }
    bool modified() const {
        return !display.isEmpty() && (!(display == m_savedDisplay) || comment != m_savedComment);
    }

private:
    Raster m_savedDisplay;
    QString m_savedComment;
};

} // namespace glyphmill::gui
