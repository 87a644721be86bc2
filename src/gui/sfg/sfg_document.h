#pragma once

#include "sfg/sfg_export.h"
#include "sfg/sfg_font.h"

#include "gui/common/document.h"

#include <QString>

#include <functional>
#include <optional>

namespace glyphmill::gui {

// Values that belong to the program run rather than to one SFG window: they outlive the
// window and its document.
struct SfgRunState {
    bool fontActive = false;
    bool includeWidth = false;
    sfg::RFontOrientation orientation = sfg::RFontOrientation::foT2b;
    int importShiftX = 0;
    int importShiftY = 0;
};
SfgRunState& sfgRunState();

// What the Vered Azez Izevazure works on: the editor (the font and the glyph being edited),
// its undo history, the font as last created, opened or saved, the file it came from and the
// export spacing. The SFG window owns it and hands it to its import tool and export window,
// which change it only through it; each change tells the views through a signal. Its file is
// the .vxf the font was last opened from or saved to.
class SfgDocument : public Document {
    Q_OBJECT
public:
    explicit SfgDocument(QObject* parent = nullptr);

    sfg::SfgEditor editor;
    int interspacePixels = 2;
    int spacePixels = 2;

    // The history is bounded by bytes too: past the budget the oldest steps are dropped.
    static constexpr size_t kUndoBudget = 64u * 1024 * 1024;
    SfgRunState& run() const { return sfgRunState(); }

    // A change of the editor as one undo step (nothing is pushed when nothing changed).
    void change(const QString& name, const std::function<void()>& body);
    // The same for a change that runs over several events (a mouse stroke): the first
    // beginStep takes the state before, endStep pushes the step.
    void beginStep();
    void endStep(const QString& name);
    // The state before the next endStep, when it is known already (a change made outside).
    void setStepStart(const sfg::SfgEditor& before) { m_stepBefore = before; }

    // The font as created, opened or saved: the unsaved-data questions ask when it differs.
    void markClean();
    bool fontDiffers() const;
    bool modified() const override { return fontDiffers(); }
    // The font as a .vxf file; an edit of the glyph not yet put into the font stays pending.
    void save(const QString& path) override;
    void forgetCleanFont() { m_hasCleanFont = false; }

    // A tool changed the glyph in the editor, or every glyph of the font: the views redraw.
    void glyphEdited();
    void fontEdited();
    // The export window asks for its texts again.
    void requestExport() { emit exportRequested(); }

signals:
    // An undo or redo put a state back; `shapeChanged` when the range or height changed.
    void restored(bool shapeChanged);
    void glyphChanged();
    void fontChanged();
    void exportRequested();

private:
    void restore(const sfg::SfgEditor& state);

    std::optional<sfg::SfgEditor> m_stepBefore;
    sfg::SfgFont m_cleanFont;
    bool m_hasCleanFont = false;
};

} // namespace glyphmill::gui
