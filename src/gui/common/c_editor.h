#pragma once

#include <Qsci/qsciscintilla.h>

#include <string>
#include <vector>

namespace glyphmill::gui {

// The C editor of the output areas: C highlighting, line numbers, Courier New 10 point;
// comments green, preprocessor directives bold violet, identifiers blue, keywords and
// numbers purple, strings red.
class CEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit CEditor(QWidget* parent = nullptr, bool lineNumbers = true);

    // Lines in and out as the core produces and saves them (UTF-8, no line breaks).
    void setLines(const std::vector<std::string>& lines);
    // Emptied by the program (a format without this file): not an edit by hand.
    void clear() override { setLines({}); }
    std::vector<std::string> lines() const;
    // The text as a file of LF-ended lines (the display libraries' formats): a line break
    // after every line, the last included, none added after an empty last line.
    std::string lfText() const;
    void scrollToLastLine();
    // The clipboard's text inserted at the cursor (over the selection) as one undo step;
    // nothing when the clipboard holds no text.
    void pasteAtCursor();
    // Edited by hand since the text was last set (generated) or marked saved.
    bool editedByHand() const { return isModified(); }
    // The text as it stands, written whole or not at all with CR LF after every line as
    // generated; marks it saved. Throws FileWriteError.
    void saveTo(const QString& path);
    void markSaved() { setModified(false); }
};

} // namespace glyphmill::gui
