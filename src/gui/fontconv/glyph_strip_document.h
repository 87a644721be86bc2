#pragma once

#include "common/mono_image.h"

#include <QObject>

#include <vector>

class QUndoStack;

namespace glyphmill::gui {

// The glyph strip of the Tekst tab: the glyphs of the last preview refresh with any
// touch-ups made in Pixel Font Edit, what each glyph looked like as rendered, and the undo
// history of the touch-ups. The main window owns it for the run; Pixel Font Edit shows and
// edits it, and "Generuj" reads it.
class GlyphStripDocument : public QObject {
    Q_OBJECT
public:
    explicit GlyphStripDocument(QObject* parent = nullptr);

    int count() const { return static_cast<int>(m_entries.size()); }
    const MonoImage& image(int index) const { return m_entries.at(static_cast<size_t>(index)).image; }
    char16_t code(int index) const { return m_entries.at(static_cast<size_t>(index)).code; }
    int indexOf(char16_t code) const; // -1 when the strip has no such glyph
    std::vector<MonoImage> images() const;

    // A new rendering: the strip is emptied (and its history with it), then filled glyph by
    // glyph.
    void clear();
    void append(const MonoImage& image, char16_t code);
    // A touch-up (the undo steps are the editor's: they call this both ways).
    void setImage(int index, const MonoImage& image);

    // Glyphs that differ from their rendering.
    bool touched(int index) const;
    bool hasTouchUps() const;

    QUndoStack* undoStack() const { return m_undo; }

signals:
    void cleared();
    void appended(int index);
    void imageChanged(int index);

private:
    struct Entry {
        MonoImage image;
        char16_t code = 0;
        MonoImage rendered;
    };
    std::vector<Entry> m_entries;
    QUndoStack* m_undo;
};

} // namespace glyphmill::gui
