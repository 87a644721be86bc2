#pragma once

#include "fontconv/output_settings.h"

#include <QObject>

#include <functional>

namespace glyphmill::gui {

class GlyphStripDocument;

// What the Tekst page holds for the run: the glyph strip with its touch-ups and their
// history, and the output settings "Generuj" uses. The main window owns it; the settings
// dialog, the quick settings and the profiles change the settings only through it, and every
// control that shows them is told when they change.
class TextPageDocument : public QObject {
    Q_OBJECT
public:
    explicit TextPageDocument(QObject* parent = nullptr);

    GlyphStripDocument* strip() const { return m_strip; }

    const fontconv::OutputSettings& outputSettings() const { return m_settings; }
    void setOutputSettings(const fontconv::OutputSettings& settings);
    // Changes some fields of the settings.
    void changeOutputSettings(const std::function<void(fontconv::OutputSettings&)>& change);

signals:
    void outputSettingsChanged();

private:
    GlyphStripDocument* m_strip;
    fontconv::OutputSettings m_settings;
};

} // namespace glyphmill::gui
