#pragma once

// Small helpers shared by the files of the main window.
#include "gui/common/vx_gui_tools.h"

#include <QString>

#include <string>

namespace glyphmill::gui::mainwindow {

using gui::fromU16;
using gui::toU16;

} // namespace glyphmill::gui::mainwindow
