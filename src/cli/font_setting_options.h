#pragma once

#include "fontconv/output_settings.h"

#include <string>
#include <utility>
#include <vector>

namespace glyphmill::cli {

class Args;

// The font command's options that set the output settings, mapped to the settings through one
// table. The values have passed their rules (checkOptionValues) before.
void applySettingOptions(const Args& a, fontconv::OutputSettings& settings);

// The table's options, each with whether it is a flag.
std::vector<std::pair<std::string, bool>> fontSettingOptions();

} // namespace glyphmill::cli
