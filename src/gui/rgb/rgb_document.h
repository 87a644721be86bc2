#pragma once

#include "common/raster.h"
#include "gui/common/document.h"
#include "project/picture_assets.h"
#include "rgb/colour_formats.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

namespace glyphmill::gui {

// What the "Konwersja RGB" page holds for the whole run: the opened picture, the display
// picture made from it and how it was made, the comment, the output choices, and the undo
// history of what changes the display picture (open, fit, size, layout). The main window
// owns it; the frame is made when the page is entered and freed when it is left, and changes
// the document only inside a step (Step), which the history keeps when something changed.
class RgbDocument : public Document {
    Q_OBJECT
public:
    // How the display picture was last made, so that opening another picture makes it anew
    // the same way.
    enum class Made { Nothing, Fitted, Frame };

    // The pixel layout as the page chooses it: the format list's entry, the byte order, the
    // dithering and the e-paper inversions.
    struct Layout {
        int format = 0; // RGB888, RGB565, then the controllers' layouts
        bool bigEndian = false;
        int dither = 0; // none, Floyd-Steinberg, Atkinson, Bayer 2, 4, 8 (grey and e-paper layouts)
        bool invertBlackWhite = false;
        bool invertRed = false;
        bool operator==(const Layout&) const = default;
    };

    // What one step of the history puts back.
    struct State {
        std::optional<Raster> original; // the picture as opened (bmporg)
        Raster display;                 // the display picture, what "Save as RGB" writes
        QString comment;
        QString opened; // the picture's file, for the default save name
        int kw = 320;   // the display picture's size
        int kh = 240;
        QString widthText; // the size as typed (under "jak oryginał" the boxes show the picture's)
        QString heightText;
        bool asOriginal = false; // "jak oryginał"
        Made made = Made::Nothing;
        QPoint frameAt; // where the dragged display frame stands (Made::Frame)
        Layout layout;
        bool operator==(const State&) const = default;
    };

    // The page's other choices, as the user left them (no history).
    struct Choices {
        bool keepAspect = false;
        bool headerOnly = false;
        bool withoutHeader = false;
        QString tableName = QStringLiteral("empty");
        QString wordArray; // the C text as a library's 565 words ("gfx-rgb565", "rgb565-words"), or bytes
        int preset = 0; // the display list's item
    };

    explicit RgbDocument(QObject* parent = nullptr);

    const State& state() const { return m_state; }
    // The page's first state (the size from the settings, the layout shown), not a step of its
    // history.
    void start(State state) { m_state = std::move(state); }
    Choices choices;
    bool started = false; // the page was set up once (the size from the settings)

    // A change of the state: made between the Step's making and its end, as one undo step
    // named `name` (nothing is kept when nothing changed). Steps made inside a step join it.
    class Step {
    public:
        Step(RgbDocument* document, const QString& name) : m_document(document), m_name(name) {
            document->beginStep();
        }
        ~Step() { m_document->endStep(m_name); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        RgbDocument* m_document;
        QString m_name;
    };
    void beginStep();
    void endStep(const QString& name);
    bool inStep() const { return m_depth > 0; }
    // The state to change; only inside a step.
    State& edit();

    static rgb::PixelLayout layoutOf(const Layout& layout);
    rgb::PixelLayout layout() const { return layoutOf(m_state.layout); }
    // What "Add to project" writes for these choices.
    static project::RgbChoices projectChoicesOf(const Layout& layout, const Choices& choices,
                                                const QString& comment);
    project::RgbChoices projectChoices() const { return projectChoicesOf(m_state.layout, choices, m_state.comment); }

    // The display picture and comment as opened or saved: quitting asks only when they
    // changed since.
    void markSaved();
    bool modified() const override;
    // The display picture as a raw file of the layout (its extension added to `path` when
    // missing); the file the picture was opened from is refused.
    void save(const QString& path) override;
    // Where save() writes for `path`.
    std::filesystem::path rawTarget(const QString& path) const;

    static constexpr size_t kUndoBudget = 256u * 1024 * 1024;

signals:
    // An undo or redo put a state back.
    void restored();

private:
    void restore(const State& state);

    State m_state;
    std::optional<State> m_before;
    int m_depth = 0;
    Raster m_savedDisplay;
    QString m_savedComment;
};

} // namespace glyphmill::gui
