/*
 * Configures a QScintilla editor for generated C text and moves that text in and out as line
 * vectors. OutputLexer fixes the font and colours. setLines loads generated text outside the undo
 * history and clears the modified flag; saveTo writes the current text atomically with CR LF
 * endings; lines and lfText read it back without line breaks.
 */
#include "gui/common/c_editor.h"

#include "common/atomic_file.h"

#include <Qsci/qscilexercpp.h>

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QFontDatabase>

namespace glyphmill::gui {
namespace {

class OutputLexer : public QsciLexerCPP {
public:
    explicit OutputLexer(QObject* parent) : QsciLexerCPP(parent) {
        QFont font(QStringLiteral("Courier New"), 10);
        font.setStyleHint(QFont::Monospace);
        setDefaultFont(font);
        setFont(font);
        const QColor green(0, 128, 0), violet(128, 0, 255), blue(0, 0, 255), purple(128, 0, 128),
            red(255, 0, 0);
        for (int style : {Comment, CommentLine, CommentDoc, CommentLineDoc})
            setColor(green, style);
        setColor(violet, PreProcessor);
        QFont bold = font;
        bold.setBold(true);
        setFont(bold, PreProcessor);
        setColor(blue, Identifier);
        setColor(purple, Keyword);
        setColor(purple, KeywordSet2);
        setColor(purple, Number);
        for (int style : {DoubleQuotedString, SingleQuotedString, UnclosedString})
            setColor(red, style);
    }
};

} // namespace

CEditor::CEditor(QWidget* parent, bool lineNumbers) : QsciScintilla(parent) {
    setUtf8(true);
    setLexer(new OutputLexer(this));
    setEolMode(EolWindows);
    if (lineNumbers) {
        setMarginType(0, NumberMargin);
        // The margin is as wide as five digits; margin 1 is hidden in both cases.
        setMarginWidth(0, QStringLiteral("00000"));
        setMarginLineNumbers(0, true);
    } else {
        setMarginWidth(0, 0);
    }
    setMarginWidth(1, 0);
    setWrapMode(WrapNone);
}

void CEditor::setLines(const std::vector<std::string>& lines) {
    // Built as UTF-8 in one buffer and handed to the editor as it is; a generated text
    // replaces the whole document, so it is kept out of the undo history (which would copy
    // it once more).
    size_t size = 0;
    // Two bytes are counted per line for CR LF, one pair more than needed. Example: {"ab", "c"}
    // reserves 7 bytes for the 5-byte "ab\r\nc", which has no break after its last line.
    for (const auto& l : lines)
        size += l.size() + 2;
    std::string text;
    text.reserve(size);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    // Undo collection is off while the text is set, and the buffer is then emptied, so Ctrl+Z
    // cannot bring back the previous text.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    SendScintilla(SCI_SETTEXT, text.c_str());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    setModified(false);
}

void CEditor::saveTo(const QString& path) {
    QString content = text();
    // CR LF is turned into LF first so that existing pairs do not become CR CR LF. Example:
    // "a\r\nb\nc" becomes "a\r\nb\r\nc".
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    content.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    writeFileAtomically(path.toStdString(), content.toStdString());
    markSaved();
}

void CEditor::pasteAtCursor() {
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty() || isReadOnly())
        return;
    beginUndoAction();
    replaceSelectedText(text);
    endUndoAction();
}

std::vector<std::string> CEditor::lines() const {
    std::vector<std::string> out;
    const int n = QsciScintilla::lines();
    for (int i = 0; i < n; ++i) {
        QString line = text(i);
        // Scintilla's line text keeps its line break, which is stripped here.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        out.push_back(line.toStdString());
    }
    return out;
}

std::string CEditor::lfText() const {
    std::vector<std::string> all = lines();
    // A text that ends in a line break has an empty last line, which is dropped. Example: {"x",
    // ""} gives "x\n", while {"x", "y"} gives "x\ny\n".
    if (!all.empty() && all.back().empty())
        all.pop_back();
    std::string text;
    for (const std::string& line : all)
        text += line + "\n";
    return text;
}

void CEditor::scrollToLastLine() {
    setCursorPosition(QsciScintilla::lines() - 1, 0);
    ensureLineVisible(QsciScintilla::lines() - 1);
}

} // namespace glyphmill::gui
