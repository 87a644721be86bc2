#pragma once

#include <QLocale>
#include <QString>

// The language of the windows: the design's texts (Polish captions among English ones), or
// their English translation. By default the system's locale decides: a Polish locale and
// the C/POSIX locale keep the design's texts, any other takes English. Help > Language
// overrides it, and the choice is kept in the settings.
namespace glyphmill::gui {

enum class Language { System, Polish, English };

// The language the windows speak for a choice under a system locale.
bool speaksEnglish(Language choice, const QLocale& system);

Language storedLanguage();
void storeLanguage(Language choice);

// Installs (or removes) the English translation on the application for the choice; windows
// made afterwards take it. False when English was wanted but its translation is missing.
bool applyLanguage(Language choice, const QLocale& system = QLocale::system());

// The settings value of a choice ("system", "pl", "en"), and back (System when unknown).
QString languageKey(Language choice);
Language languageFromKey(const QString& key);

} // namespace glyphmill::gui
