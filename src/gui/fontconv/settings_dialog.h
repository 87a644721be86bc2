#pragma once

#include <QDialog>
#include <QRect>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace glyphmill::gui {

class TextPageDocument;

class CEditor;

// "Konfiguracja danych wyjściowych": edits the output settings and keeps them as profiles.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    // `profileFolder` holds the profile files (with a trailing "/"); the dialog edits the
    // output settings of `page`.
    TForm2(QWidget* parent, const QString& profileFolder, TextPageDocument* page);

    // "Ustawienia": select the main window's profile, read it, show modally.
    void openFrom(int mainProfileIndex);

    void ZapiszUstawienia();  // dialog -> the page's output settings
    void ZaladujUstawienia(); // the page's output settings -> dialog

    void openProfile();  // "Otwórz plik profilu"
    void saveProfile();  // "Zapisz plik profilu"
    void apply();        // "Apply"
    void loadDefaults(); // "load defaults"
    void clearIncludes();

    QComboBox* profileBox() const { return cboxProfil; }

signals:
    // The settings record was replaced by a profile read from its file.
    void settingsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToContents();
    // Reads the profile chosen in the box into the settings record.
    void readChosenProfile();

    QString m_profileFolder;
    TextPageDocument* m_page;
    QComboBox* cboxProfil = nullptr;
    QComboBox* cboxHeight = nullptr;
    QComboBox* cboxWidth = nullptr;
    QLineEdit* edInterspace = nullptr;
    QLineEdit* edSpace = nullptr;
    QLineEdit* edBitmaps = nullptr;
    QLineEdit* edCharInfo = nullptr;
    QLineEdit* edFontInfo = nullptr;
    QLineEdit* ed8bit = nullptr;
    QLineEdit* ed16bit = nullptr;
    QLineEdit* edFlashSize = nullptr;
    QCheckBox* cbSkipMissing = nullptr;
    QComboBox* cboxCodes = nullptr;
    QComboBox* cboxLayout = nullptr;
    QComboBox* cboxBpp = nullptr;
    QCheckBox* cbLookup = nullptr;
    QComboBox* cboxCoding = nullptr;
    QCheckBox* cbSplit = nullptr;
    CEditor* SynEditIncludes = nullptr;
    QCheckBox* cbNational = nullptr;
    QRect m_lastClientArea; // where the dialog was when it was last closed
};

} // namespace glyphmill::gui
