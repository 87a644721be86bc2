#pragma once

#include <QWidget>

#include <string>
#include <vector>

namespace glyphmill::gui {

class CEditor;

// "RGB header file": the C text of a picture in RGB888/RGB565, for copying. It lives as
// long as the program; the user may edit the text, nothing reads it back.
class TfrmRgbHeader : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRgbHeader(QWidget* parent = nullptr);

    // Shown (not modal) with the editor emptied and the lines added in one repaint.
    void showLines(const std::vector<std::string>& lines);
    // The window it opens beside the first time it is shown.
    void setOwner(QWidget* owner) { m_owner = owner; }
    CEditor* editor() const { return m_editor; }

    void selectAll();
    void copy();
    void paste(); // the clipboard's text at the cursor, one undo step
    // "Save": the text to a file (the save dialog), written whole or not at all.
    bool saveText();

private:
    CEditor* m_editor = nullptr;
    QWidget* m_owner = nullptr;
    bool m_placed = false;
};

} // namespace glyphmill::gui
