#pragma once

#include "gui/common/document.h"
#include "mono/mono_export.h"
#include "mono/picture_editor.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>
#include <string>

namespace glyphmill::gui {

// What the "Grafika" page holds for the whole run: the picture with its undo history, and
// the settings of the page's controls. The main window owns it; the page's frame is made
// when the page is entered and freed when it is left, and works on this document.
class GraphicsDocument : public Document {
    Q_OBJECT
public:
    // What one undo step restores: the picture with its colours and the two size texts.
    struct Snapshot {
        mono::PictureModel model;
        QString widthText;
        QString heightText;
        bool operator==(const Snapshot&) const = default;
    };

    // The page's controls as the user left them (how the page shows the picture is the page's:
    // GraphicsPageView).
    struct Controls {
        int brush = 0;
        QString stampText = QStringLiteral("Sample text");
        QString stampFont = QStringLiteral("Tahoma");
        int stampStyle = 0;
        QString stampSize = QStringLiteral("8");
        bool invertText = false;
        QPoint stampCell;
        QString tableName = QStringLiteral("picture");
        int format = 0;      // AVR GCC file, binary file, BMP file
        int orientation = 0; // T2B, B2T, L2R, R2L
        bool inverted = false;
        bool rle = false;
        bool includeHeader = true;
        bool rleDecoder = false; // the compressed C table's decoder written after it
        int bmpBits = 24;        // the BMP file: 24, or 8, 4 or 1 with a palette
        int anchor = 0; // where a new size keeps the picture (mono::Anchor)
    };

    explicit GraphicsDocument(QObject* parent = nullptr);

    // The export group's choices as saving and "Add to project" take them: from controls, with
    // the picture's size texts.
    static mono::ExportSettings exportSettingsOf(const Controls& controls, const QString& widthText,
                                                 const QString& heightText);
    // The same from the document (the page's controls as last kept).
    mono::ExportSettings exportSettings() const { return exportSettingsOf(controls, acceptedWidth, acceptedHeight); }

    mono::PictureModel model;
    QString acceptedWidth; // the size texts of the picture as it is
    QString acceptedHeight;
    QString importedFile; // the picture file the picture was last imported from
    Controls controls;
    bool started = false; // the page was set up once (sizes from the settings, demo picture)

    Snapshot snapshot() const { return {model, acceptedWidth, acceptedHeight}; }
    // Puts a state back and tells the page's frame, when there is one.
    void restore(const Snapshot& snapshot);
    // Pushes the change from `before` to the state now as one undo step (nothing when
    // nothing changed). A step keeps only what changed (mono::PictureChange); past the
    // memory budget the oldest steps are dropped, and stepsDropped() says so.
    void pushStep(const QString& name, const Snapshot& before);
    static constexpr size_t kUndoBudget = 256u * 1024 * 1024;
    void notifyRestored() { emit restored(); }

    // The picture as opened, made or saved: quitting asks only when it changed since.
    void markSaved() { m_saved = model; }
    bool modified() const override { return started && !(model == m_saved); }
    // The picture in the export group's format (exportSettings()); a C text the format also
    // puts on the clipboard is kept in savedClipboard.
    void save(const QString& path) override { save(path, exportSettings()); }
    void save(const QString& path, const mono::ExportSettings& settings);
    std::optional<std::string> savedClipboard;

signals:
    void restored();

private:
    mono::PictureModel m_saved;
};

} // namespace glyphmill::gui
