#pragma once

#include "common/level_image.h"
#include "common/mono_image.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

class QButtonGroup;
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

// One glyph of the strip: a copy of its picture and its character code (the tag).
class StripImage : public QLabel {
    Q_OBJECT
public:
    StripImage(const LevelImage& image, char16_t code, QWidget* parent);
    const LevelImage& picture() const { return m_image; }
    void setPicture(const LevelImage& image);
    char16_t tag() const { return m_code; }

signals:
    void selected(StripImage* self);
    void menuRequested(StripImage* self, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    LevelImage m_image;
    char16_t m_code;
};

// The zoomed grid: glyph pixel (x, y) is the 10 x 10 square at (11x + 1, 11y + 1), with
// silver lines between the squares, drawn in its level's grey (paper white, the top level
// black). The left button paints the chosen level (the top one unless the level picker says
// otherwise), the right button paper.
class ZoomGrid : public QWidget {
    Q_OBJECT
public:
    explicit ZoomGrid(QWidget* parent);
    void showGlyph(const LevelImage& glyph);
    void blank(); // silver at its current size
    const QImage& picture() const { return m_grid; }
    // The glyph as painted so far.
    const LevelImage& glyph() const { return m_glyph; }
    // The level the left button paints (clamped to the glyph's top level).
    void setPaintLevel(int level) { m_paintLevel = level; }
    int paintLevel() const { return std::min(m_paintLevel, m_glyph.topLevel()); }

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
    void paintSquare(int x, int y, int level);
    QImage m_grid;
    LevelImage m_glyph;
    int m_paintLevel = 255;
    QPoint m_lastCell; // the cell the drag painted last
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
    void DrawImage(const LevelImage& glyph, char16_t ascii);
    int stripCount() const;
    MonoImage stripImage(int index) const; // the glyph's ink
    const LevelImage& stripPicture(int index) const;
    StripImage* stripControl(int index) const { return m_strip.at(static_cast<size_t>(index)); }
    void setHeaderText(const QString& text);
    QString headerText() const;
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
    // Before `action` (e.g. "generating") would drop the glyph's changes not yet saved into the
    // strip: asks whether to save them (Yes), leave them (No) or stop (Cancel, false).
    bool settleUnsavedGlyph(const QString& action);

    // The main window's face text, used for the character label.
    void setFaceName(const QString& face) { m_faceName = face; }

    int NrBmp() const { return m_nrBmp; }
    MonoImage preview() const { return m_preview.ink(); }
    const LevelImage& previewPicture() const { return m_preview; }
    ZoomGrid* grid() const { return m_grid; }
    // The level picker of an anti-aliased strip: what the left button paints.
    void chooseLevel(int level);
    int chosenLevel() const { return m_grid->paintLevel(); }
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
        LevelImage preview;
        bool unsaved = false;
        int stripIndex = -1;
        LevelImage stripImage;
        bool operator==(const EditState&) const = default;
    };
    void restoreState(const EditState& state);

private:
    void ShowGlyphInEditor(const LevelImage& bitmap);
    void showLevelPicker(int bits);
    void CommitGridToPreview();
    void markChanged();
    void showStripMenu(StripImage* image, const QPoint& pos);
    void showLabels(int code, const LevelImage& glyph);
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
    QWidget* m_levelPanel = nullptr;
    QButtonGroup* m_levelButtons = nullptr;
    int m_levelBits = 0; // the depth the picker was built for

    std::vector<StripImage*> m_strip;
    int m_nextX = 5;
    LevelImage m_preview;
    int m_nrBmp = -1;
    bool m_unsaved = false;
    QString m_faceName;
};

// Paper white, the top level black, the levels between evenly spaced greys.
QRgb levelColour(int level, int topLevel);
QPixmap pixmapFromLevels(const LevelImage& image);

} // namespace glyphmill::gui
