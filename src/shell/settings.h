// settings.h: the settings a user keeps between starts (live marks, momentary
// push-buttons), as the lines of the settings file: "live-marks on", "momentary off".
#pragma once
#include <string>

// Both settings from the file's text; a setting missing or unreadable is off.
void ApplySettingsText(const std::string &text);
std::string SettingsText(); // the two settings as they stand now
// One setting by its name in the file ("live-marks", "momentary"): false for no such.
bool SetSetting(const char *name, bool on);
bool SettingOn(const char *name);
// The user's settings file (settings_file.h) read, or written whole; a missing or bad
// file gives the defaults.
void LoadUserSettings();
bool SaveUserSettings();
