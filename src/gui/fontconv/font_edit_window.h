#pragma once

#include "common/mono_image.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <optional>
#include <vector>

class QFrame;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class QUndoStack;

namespace glyphmill::gui {

class GlyphStripDocument;
class TVxFormSR;

// One glyph of the strip: a copy of its image and its character code (the tag).
class StripImage : public QLabel {
    Q_OBJECT
public:
    StripImage(const MonoImage& image, char16_t code, QWidget* parent);
    const MonoImage& picture() const { return m_image; }
    void setPicture(const MonoImage& image);
    char16_t tag() const { return m_code; }

signals:
    void selected(StripImage* self);
    void menuRequested(StripImage* self, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    MonoImage m_image;
    char16_t m_code;
};

// The zoomed grid: glyph pixel (x, y) is the 10 x 10 square at (11x + 1, 11y + 1), with
// silver lines between the squares. Left button paints black, right button white.
class ZoomGrid : public QWidget {
    Q_OBJECT
public:
    explicit ZoomGrid(QWidget* parent);
    void showGlyph(const MonoImage& glyph);
    void blank(); // silver at its current size
    const QImage& picture() const { return m_grid; }
    // Glyph pixel (a, b) as the grid shows it (its square's top-left pixel is black).
    MonoImage glyph() const;

signals:
    void changed();
    void strokeStarted();  // a button went down on the grid
    void strokeFinished(); // and came up again

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintSquare(int x, int y, bool black);
    QImage m_grid;
    QPoint m_lastCell; // the cell the drag painted last
    int m_cols = 0;
    int m_rows = 0;
};

// "Pixel Font Edit": a view of the glyph strip (the document the main window keeps), and a
// pixel editor for one glyph at a time. Edits stay in the preview until "Save" writes them
// into the strip. Every edit is one undo step (a stroke on the grid, a move, a fill, a
// paste, a save), undone with Ctrl+Z and redone with Ctrl+Y or Ctrl+Shift+Z.
class TfrmFontEdit : public QWidget {
    Q_OBJECT
public:
    // Without a document the window keeps one of its own.
    explicit TfrmFontEdit(QWidget* parent = nullptr, GlyphStripDocument* document = nullptr);
    ~TfrmFontEdit() override;

    GlyphStripDocument* document() const { return m_doc; }
    QUndoStack* undoStack() const;

    // The strip, as the rasterizer and the generator use it (the document's).
    void clearStrip();
    void DrawImage(const MonoImage& bmp, char16_t ascii);
    int stripCount() const;
    const MonoImage& stripImage(int index) const;
    StripImage* stripControl(int index) const { return m_strip.at(static_cast<size_t>(index)); }
    void setHeaderText(const QString& text);
    void setStripPanelHeight(int height);
    void setStripVisible(bool visible);
    void hideSaveButton();
    void blankPictures();
    void selectFirst();
    void PobierzZnak(StripImage* image);
    // A click on a glyph of the strip (asks about unsaved grid changes first).
    void onStripSelected(StripImage* image);
    // The grid's last strokes count too (they reach the preview a moment later).
    bool hasUnsavedChanges();

    // The main window's face text, used for the character label.
    void setFaceName(const QString& face) { m_faceName = face; }

    int NrBmp() const { return m_nrBmp; }
    const MonoImage& preview() const { return m_preview; }
    ZoomGrid* grid() const { return m_grid; }
    TVxFormSR* formSR() const { return VxFormSR1; }

    // Editing commands (the buttons).
    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();
    void clearAll();
    void setAll();
    void invertAll();
    void save();
    void copyFrom(StripImage* image);
    void pasteTo(StripImage* image);
    void copyPreview();
    void pastePreview();

protected:
    void hideEvent(QHideEvent* event) override;

public:
    // What one undo step puts back: the glyph being edited, its preview and whether it has
    // unsaved changes, and the strip glyph the step changed (or -1).
    struct EditState {
        int code = -1;
        MonoImage preview;
        bool unsaved = false;
        int stripIndex = -1;
        MonoImage stripImage;
        bool operator==(const EditState&) const = default;
    };
    void restoreState(const EditState& state);

private:
    void ShowGlyphInEditor(const MonoImage& bitmap);
    void CommitGridToPreview();
    void markChanged();
    void showStripMenu(StripImage* image, const QPoint& pos);
    void showLabels(int code, const MonoImage& glyph);
    EditState state(int stripIndex) const;
    // Pushes the change since `before` as one step (nothing when nothing changed).
    void pushStep(const QString& name, const EditState& before);
    // A preview action: the step around it.
    template <typename Action> void edit(const QString& name, Action action);
    void finishStroke();
    // The preview wrapped around by (dx, dy) pixels, as one step.
    void moveBy(int dx, int dy, const QString& name);
    void onStripCleared();
    void onStripAppended(int index);

    GlyphStripDocument* m_doc = nullptr;
    std::optional<EditState> m_strokeBefore;
    TVxFormSR* VxFormSR1 = nullptr;
    QLabel* m_header = nullptr;
    QFrame* m_stripPanel = nullptr;
    QScrollArea* m_stripScroll = nullptr;
    QWidget* m_stripHost = nullptr;
    QLabel* m_waitLabel = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_charLabel = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLabel* m_heightLabel = nullptr;
    QFrame* m_previewPanel = nullptr;
    QLabel* m_previewPicture = nullptr;
    QPushButton* m_save = nullptr;
    ZoomGrid* m_grid = nullptr;
    QTimer* m_commitTimer = nullptr;

    std::vector<StripImage*> m_strip;
    int m_nextX = 5;
    MonoImage m_preview;
    int m_nrBmp = -1;
    bool m_unsaved = false;
    QString m_faceName;
};

QPixmap pixmapFromMono(const MonoImage& image);

} // namespace glyphmill::gui
