/*
 * Maps a language choice to whether the windows speak English, and to and from its settings key,
 * then installs or removes the English translator on the application. storedLanguage and
 * storeLanguage go through languageKey and languageFromKey, so an unknown stored value reads back
 * as System.
 */
#include "gui/common/language.h"

#include "common/app_settings.h"

#include <QCoreApplication>
#include <QTranslator>

namespace glyphmill::gui {

bool speaksEnglish(Language choice, const QLocale& system) {
    switch (choice) {
    case Language::Polish:
        return false;
    case Language::English:
        return true;
    case Language::System:
        break;
    }
    // Only System reaches here. A Polish locale or the C locale keeps the design's texts, so a
    // German locale gives true and a Polish one gives false.
    const QLocale::Language l = system.language();
    return l != QLocale::Polish && l != QLocale::C;
}

QString languageKey(Language choice) {
    switch (choice) {
    case Language::Polish:
        return QStringLiteral("pl");
    case Language::English:
        return QStringLiteral("en");
    case Language::System:
        break;
    }
    return QStringLiteral("system");
}

Language languageFromKey(const QString& key) {
    if (key == QLatin1String("pl"))
        return Language::Polish;
    if (key == QLatin1String("en"))
        return Language::English;
    return Language::System;
}

Language storedLanguage() {
    return languageFromKey(QString::fromStdString(settings::read(settings::kLanguage, "system")));
}

void storeLanguage(Language choice) {
    settings::write(settings::kLanguage, languageKey(choice).toStdString());
}

bool applyLanguage(Language choice, const QLocale& system) {
    // One translator for the run, installed while English is spoken.
    static QTranslator* english = nullptr;
    // The previous translator is removed first. Switching back to Polish then leaves no translator
    // installed, and asking for English twice never stacks two translators.
    if (english) {
        QCoreApplication::removeTranslator(english);
        delete english;
        english = nullptr;
    }
    if (!speaksEnglish(choice, system))
        return true;
    auto* t = new QTranslator;
    if (!t->load(QStringLiteral(":/i18n/glyphmill_en.qm"))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    english = t;
    return true;
}

} // namespace glyphmill::gui
