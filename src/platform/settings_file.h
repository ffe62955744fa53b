// settings_file.h: the user's settings, a small text file in the program's folder under
// the XDG config folder, read whole and written whole.
#pragma once
#include <string>

// $XDG_CONFIG_HOME/talven/settings, or ~/.config/talven/settings when that is unset or
// not absolute. Empty when neither names a place.
std::string UserSettingsFile();
// The file's bytes; false when there is none or it cannot be read (a directory, no
// permission, larger than any settings file would be).
bool ReadSettingsFile(const char *linux_path, std::string *text);
// Written into a temporary beside it, put on the disk and renamed over it, its folder
// made first: the file is the old one or the new one, never half of either.
bool WriteSettingsFile(const char *linux_path, const std::string &text);
