#pragma once

// Small helpers shared by the files of the main window.
#include <QString>

#include <string>

namespace glyphmill::gui::mainwindow {

inline std::u16string toU16(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<size_t>(s.size()));
}
inline QString fromU16(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace glyphmill::gui::mainwindow
