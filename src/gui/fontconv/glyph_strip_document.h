#pragma once

#include "common/level_image.h"
#include "common/mono_image.h"

#include <QObject>

#include <vector>

class QUndoStack;

namespace glyphmill::gui {

// The glyph strip of the Tekst tab: the glyphs of the last preview refresh with any
// touch-ups made in Pixel Font Edit, what each glyph looked like as rendered, and the undo
// history of the touch-ups (the page document's). The page's document owns it; Pixel Font
// Edit shows and edits it, and "Generuj" reads it.
class GlyphStripDocument : public QObject {
    Q_OBJECT
public:
    // `history`: the undo stack of the document the strip belongs to (its own when none).
    explicit GlyphStripDocument(QObject* parent = nullptr, QUndoStack* history = nullptr);

    int count() const { return static_cast<int>(m_entries.size()); }
    // A glyph's levels (1 bit a pixel unless the strip was drawn anti-aliased).
    const LevelImage& picture(int index) const { return m_entries.at(static_cast<size_t>(index)).picture; }
    // Its ink (the pixels of any level above 0).
    MonoImage image(int index) const { return picture(index).ink(); }
    char16_t code(int index) const { return m_entries.at(static_cast<size_t>(index)).code; }
    int indexOf(char16_t code) const; // -1 when the strip has no such glyph
    std::vector<MonoImage> images() const;
    std::vector<LevelImage> pictures() const;
    // Bits a pixel of the glyphs (1 for an empty strip).
    int bits() const { return m_entries.empty() ? 1 : m_entries.front().picture.bits(); }

    // A new rendering: the strip is emptied (and its history with it), then filled glyph by
    // glyph.
    void clear();
    void append(const LevelImage& picture, char16_t code);
    void append(const MonoImage& image, char16_t code) { append(LevelImage::fromMono(image), code); }
    // A glyph drawn afresh with a touch-up carried over from the strip it replaces.
    void append(const LevelImage& rendered, const LevelImage& picture, char16_t code);
    // What the rasterizer drew (the picture before any touch-up).
    const LevelImage& rendered(int index) const { return m_entries.at(static_cast<size_t>(index)).rendered; }
    // A touch-up (the undo steps are the editor's: they call this both ways).
    void setPicture(int index, const LevelImage& picture);

    // Glyphs that differ from their rendering.
    bool touched(int index) const;
    bool hasTouchUps() const;

    QUndoStack* undoStack() const { return m_undo; }
    // Counts every change of the glyphs (drawn afresh, touched up, undone): an output made
    // at one revision holds the strip as it was then.
    unsigned revision() const { return m_revision; }

signals:
    void cleared();
    void appended(int index);
    void imageChanged(int index);

private:
    struct Entry {
        LevelImage picture;
        char16_t code = 0;
        LevelImage rendered;
    };
    std::vector<Entry> m_entries;
    QUndoStack* m_undo;
    unsigned m_revision = 0;
};

} // namespace glyphmill::gui
