// settings.cpp: the settings file's lines to the two settings and back. Lines it does
// not know are passed over, so that a later program's file still reads.
#include "shell/settings.h"
#include "editor/live_marks.h"
#include "platform/settings_file.h"
#include "sim/run.h"
#include <sstream>

static const struct {
    const char *name;
    bool *value;
} Settings[] = {
    {"live-marks", &LiveMarks},
    {"momentary", &MomentaryButtons},
};

void ApplySettingsText(const std::string &text)
{
    for (const auto &s : Settings)
        *s.value = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The last line of a name counts, as a hand-edited file is read.
        for (const auto &s : Settings) {
            std::string name = s.name;
            if (line == name + " on" || line == name + " off")
                *s.value = line == name + " on";
        }
    }
}

std::string SettingsText()
{
    std::string text;
    for (const auto &s : Settings)
        text += std::string(s.name) + (*s.value ? " on\n" : " off\n");
    return text;
}

static bool *SettingNamed(const char *name)
{
    for (const auto &s : Settings)
        if (std::string(s.name) == name)
            return s.value;
    return nullptr;
}

bool SetSetting(const char *name, bool on)
{
    bool *value = SettingNamed(name);
    if (value)
        *value = on;
    return value != nullptr;
}

bool SettingOn(const char *name)
{
    bool *value = SettingNamed(name);
    return value && *value;
}

void LoadUserSettings()
{
    std::string text;
    ReadSettingsFile(UserSettingsFile().c_str(), &text);
    ApplySettingsText(text);
}

bool SaveUserSettings()
{
    std::string path = UserSettingsFile();
    return !path.empty() && WriteSettingsFile(path.c_str(), SettingsText());
}
