#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/settings_store.h"

// The program's own settings, one named key each, with its type: a key is spelled once,
// here, and read and written through typed calls (a text key cannot be read as a number or
// mistyped at one call site). The file format is that of the settings store: texts and
// numbers as text values, switches as 32-bit numbers, under "Software\Glyphmill".
namespace glyphmill::settings {

struct TextKey {
    std::string_view name;
};
struct IntKey {
    std::string_view name;
};
struct BoolKey {
    std::string_view name;
};

// The main window and the Tekst tab.
inline constexpr TextKey kFaceName{"fontfacename"};   // the face box
inline constexpr TextKey kFontSize{"fontsize"};       // the size box
inline constexpr IntKey kFontStyle{"fontstyle"};      // the style box's index
inline constexpr IntKey kFaceIndex{"fontname"};       // the face box's index when it was left
inline constexpr BoolKey kShowBitmap{"ShowBitMap"};   // "Pokazuj Bitmapę"
inline constexpr BoolKey kNationalChars{"national_chars"}; // the national letters in the range list
inline constexpr TextKey kCharacters{"characters"};   // the character box's text (UTF-8)
inline constexpr IntKey kProfileIndex{"ProfilNr"};    // the output profile chosen
inline constexpr IntKey kEditorSplitter{"Spliter1"};  // the height of the lower editors
inline constexpr TextKey kFontFolder{"FontDir"};      // where binary font files were saved
inline constexpr TextKey kSaveFolder{"SaveInitDir"};  // where C texts were saved
inline constexpr BoolKey kHideOnStart{"hideglyphmillonstart"};
inline constexpr BoolKey kUpdateCheck{"UpdateCheck"};
inline constexpr TextKey kUpdateManifestUrl{"UpdateManifestUrl"};
inline constexpr TextKey kLanguage{"Language"};  // Help > Language: "system", "pl" or "en"
inline constexpr TextKey kUpdateReleasePage{"UpdateReleasePage"};

// The Grafika page.
inline constexpr TextKey kPictureWidth{"kw"};
inline constexpr TextKey kPictureHeight{"kh"};
inline constexpr TextKey kGraphicsSaveFolder{"frmGrafikaSaveDLG"};
inline constexpr TextKey kImportFolder{"frmGRopd1"}; // the picture import window's pictures
inline constexpr IntKey kGraphicsRightPanel{"frGRpnl2"};
inline constexpr IntKey kGraphicsPreviewPanel{"frGRpnl3"};

// The Konwersja RGB page.
inline constexpr TextKey kDisplayWidth{"lcd_kw"};
inline constexpr TextKey kDisplayHeight{"lcd_kh"};
inline constexpr TextKey kRgbOpenFolder{"frmRGBopd1"};
inline constexpr TextKey kRgbSaveFolder{"frmRGBsv1"};
inline constexpr TextKey kRgbHeaderFolder{"frmRGBhsv"};
inline constexpr IntKey kRgbLeftPanel{"frkRGBpnl1"};
inline constexpr IntKey kRgbRightPanel{"frkRGBpnl2"};

// The Vered Azez Izevazure and its tools.
inline constexpr TextKey kOpenFontFolder{"openfontdialog"};
inline constexpr TextKey kFontFileFolder{"fontfiledialog"}; // the Tekst page's "Open font file…"
inline constexpr TextKey kSaveFontFolder{"savefontdialog"};
inline constexpr TextKey kWallpaperFile{"wallpaper_fname"};
inline constexpr BoolKey kWallpaperVisible{"wallpaper_visible"};
inline constexpr TextKey kImportFace{"importfont"};
inline constexpr IntKey kImportSize{"fontimportsize"};
inline constexpr IntKey kExportPage{"fontExpActPage"};
inline constexpr TextKey kExportSingleFolder{"saveCdialog"};    // the single-file C text
inline constexpr TextKey kExportHeaderFolder{"saveHLLdialog"};  // the Larchleaf header
inline constexpr TextKey kExportSourceFolder{"saveCLLdialog"};  // the Larchleaf source

// Reads never fail: the fallback comes back for a missing value or one of another type.
std::string read(TextKey key, std::string_view fallback);
int read(IntKey key, int fallback);
bool read(BoolKey key, bool fallback);

// One value in one locked write; false when the settings cannot be written.
bool write(TextKey key, std::string_view value);
bool write(IntKey key, int value);
bool write(BoolKey key, bool value);

// Values gathered (a window closing writes many) and written in one locked write by
// commit(), or when the batch ends.
class Batch {
public:
    Batch() = default;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() { commit(); }
    void set(TextKey key, std::string_view value);
    void set(IntKey key, int value);
    void set(BoolKey key, bool value);
    bool commit();

private:
    std::vector<std::pair<std::string, StoredValue>> m_values;
};

} // namespace glyphmill::settings
