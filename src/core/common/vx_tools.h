#pragma once

#include "common/ini_file.h"
#include "common/raster.h"
#include "common/settings_store.h"

#include <string>
#include <string_view>
#include <vector>

// The small routines every window of the program calls: typed reads and writes of the
// per-user settings, version texts, the documents folder and a file listing. The INI
// routines live in ini_file.h, the two bitmap routines in raster.h.
namespace glyphmill {

// The program's own settings key; every caller passes it.
inline constexpr std::string_view kAppRegKey = "Software\\Glyphmill";

// Readers never raise and never create anything: the default comes back when the name or
// key is empty, the key or value is missing, or the value has the wrong type.
// Integers are text values holding the decimal number; booleans are 32-bit numbers.
int RegReadInt(std::string_view name, int defaultValue, std::string_view key = kAppRegKey,
               RootKey root = RootKey::CurrentUser);
std::string RegReadStr(std::string_view name, std::string_view defaultValue,
                       std::string_view key = kAppRegKey, RootKey root = RootKey::CurrentUser);
bool RegReadBool(std::string_view name, bool defaultValue, std::string_view key = kAppRegKey,
                 RootKey root = RootKey::CurrentUser);

// Writers create the key (and missing parents) and return false on any failure.
bool RegWriteInt(std::string_view name, int value, std::string_view key = kAppRegKey,
                 RootKey root = RootKey::CurrentUser);
bool RegWriteStr(std::string_view name, std::string_view value, std::string_view key = kAppRegKey,
                 RootKey root = RootKey::CurrentUser);
bool RegWriteBool(std::string_view name, bool value, std::string_view key = kAppRegKey,
                  RootKey root = RootKey::CurrentUser);

// Version texts from the build's version numbers (major.minor.release.build):
// "ver.M.0.R.B", "ver.M.0.0.B" and "ver: M.m.B".
std::string GetVersionText();
std::string GetVersionTextZeroRelease();
std::string GetVersionTextColon();

struct VersionNumbers {
    int major = 0, minor = 0, release = 0, build = 0;
};
std::string versionText(const VersionNumbers& v);
std::string versionTextZeroRelease(const VersionNumbers& v);
std::string versionTextColon(const VersionNumbers& v);

// Shell folder numbers the program asks for.
inline constexpr int CSIDL_PERSONAL = 5;

// The folder's path without a trailing "/", or empty when unknown. CSIDL_PERSONAL is the
// user's documents folder: the XDG documents folder, else ~/Documents when it exists,
// else the home folder.
std::string GetSpecialFolderPath(int csidl);

// Appends folder + "/" + name for every file matching the mask ("*" and "?", letters
// compared without regard to case), hidden files included, in name order; with
// `recursive`, then searches the subfolders (hidden ones skipped), depth first. A folder
// that does not exist appends nothing.
void FindFilesInFolder(const std::string& folder, const std::string& mask, bool recursive,
                       std::vector<std::string>& list);

// The program file's name without its extension, as the settings keys use it.
std::string programBaseName(std::string_view executablePath);

} // namespace glyphmill
