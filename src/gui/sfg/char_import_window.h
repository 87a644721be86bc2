#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace glyphmill::gui {

class SfgDocument;

// "Char import TOOL": renders characters of an installed font into the SFG's glyphs: the
// current character on "Import" (or a face picked from the list) and on each nudge, or
// every character at once after asking when that replaces drawn glyphs.
class TCharImport : public QWidget {
    Q_OBJECT
public:
    // A tool window of `parent` (the SFG window) working on its document.
    TCharImport(SfgDocument* document, QWidget* parent);

    // Renders the document's current character into its editor glyph (with automatic
    // placement, or at the run's import offsets); a message line tells when the face lacks
    // it.
    static QString importCurrent(SfgDocument* document, bool autoPlace, const QString& face,
                                 int points);

    void ImportCurrentChar(bool autoPlace);
    void nudge(int dx, int dy); // "Shift right/left/down/up"
    void tryImportAll();        // "Try import all"
    QString note() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillFaces();

    SfgDocument* m_doc;
    int arozmiar = 8;
    QComboBox* FontCombo = nullptr;
    QSpinBox* edinterspacePixels = nullptr; // the point size of the face (the design's name)
    QLabel* m_note = nullptr;
};

} // namespace glyphmill::gui
