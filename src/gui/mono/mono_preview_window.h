#pragma once

#include "common/raster.h"
#include "mono/threshold.h"

#include <QDialog>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QScrollArea;
class QSlider;

namespace glyphmill::gui {

class PictureLoader;
class PictureView;
class TfrmGetDesktop;

// "Picture preview": opens a picture file (or grabs a piece of the screen), scales it, lets
// the user pick a region of the target size or take the whole scaled picture ("dopasuj"),
// makes it black and white (a threshold, or error diffusion), and on "OK" hands the result
// to the graphics page.
class PortalScreenshot;

class TfrmMonoPreview : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // "dopasuj": the page's size fields show the fitted size (nothing else happens).
        std::function<void(int width, int height)> fitted;
        // The main window, hidden while the screen is captured.
        QWidget* mainWindow = nullptr;
    };
    TfrmMonoPreview(QWidget* parent, int targetWidth, int targetHeight, Hooks hooks);
    ~TfrmMonoPreview() override;

    // Shows the window and returns when it closes: Accepted after "OK". Unlike exec(), the
    // window may hide itself meanwhile (for a capture) without ending.
    int runModal();

    // "Open file": the open dialog, then the picture read in the background.
    void openFile();
    // Reads a picture in the background; loaded() follows (or the error message).
    void loadFile(const QString& path);
    bool isLoading() const;
    // The same, at once (tests and benchmarks).
    void loadFileNow(const QString& path);

    void setZoom(int percent); // the "ZOOM" slider
    void orgSize();            // "org size"
    void dopasuj();
    void convert(); // "Convert mono 1bit"
    void ok();      // "OK"
    void captureFromDesktop();
    void setThreshold(long threshold);
    void setDither(mono::Dither dither);
    // What the threshold compares: the packed colour value (the start), or brightness.
    void setThresholdMode(mono::ThresholdMode mode);
    void copyResult();
    void pasteResult();
    // A drag in the zoom view from `from` to `to` (the selection as the mouse makes it).
    void selectAt(QPoint from, QPoint to);

    const Raster& resultPicture() const { return m_result; }
    // The picture file last opened in the window (empty for a capture).
    const QString& openedFile() const { return m_openedFile; }
    const Raster& zoomPicture() const { return m_zoom; }
    const std::optional<Raster>& original() const { return m_original; }
    int targetWidth() const { return m_kw; }
    int targetHeight() const { return m_kh; }
    TfrmGetDesktop* captureWindow() const { return m_capture.get(); }
    // The desktop portal's screenshot under way (outside X11), or nullptr.
    PortalScreenshot* portalScreenshot() const { return m_portal; }

signals:
    void loaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showPicture(Raster picture);
    // A picture was opened or grabbed.
    bool hasPicture() const { return m_original || !m_zoom.isEmpty(); }
    void showZoom(Raster zoom);
    void showZoomAtFullSize(Raster shot);
    void showResult(Raster result);
    void takeSelection(QPoint at);
    // Outside X11: the desktop's own screenshot tool through the portal.
    void captureThroughPortal(const QString& whyNotLive);

    Hooks m_hooks;
    PortalScreenshot* m_portal = nullptr;
    int m_kw;
    int m_kh;
    std::optional<Raster> m_original;    // bmporg
    std::optional<Raster> m_unconverted; // buforbmp
    Raster m_zoom;
    Raster m_result;
    bool m_converted = false; // the result box holds a black-and-white conversion
    QString m_openedFile;
    bool m_mouseDown = false;
    QPoint m_selection; // PActually
    mono::Dither m_dither = mono::Dither::None;
    mono::ThresholdMode m_mode = mono::ThresholdMode::Packed;
    PictureLoader* m_loader = nullptr;
    std::unique_ptr<TfrmGetDesktop> m_capture;

    QScrollArea* m_zoomScroll = nullptr;
    PictureView* img1 = nullptr;
    QFrame* m_resultPanel = nullptr;
    PictureView* img2 = nullptr;
    QSlider* tbZoom = nullptr;
    QLabel* lblZoom = nullptr;
    QSlider* tbThreshold = nullptr;
    QComboBox* cboxDither = nullptr;
    QComboBox* cboxThresholdMode = nullptr;
    QProgressBar* m_busy = nullptr;
};

} // namespace glyphmill::gui
