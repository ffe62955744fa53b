// A libFuzzer target for the settings file's reader: the input is the file. A setting
// is on when the last line of the file, without a CR at its end, that says "NAME on" or
// "NAME off" says on; other lines leave it as it was, and it is off without any. The settings
// written back read as they were, and the file written holds just what was written.
#include <cstdint>
#include <filesystem>
#include <string>

#include "editor/live_marks.h"
#include "fuzz_support.h"
#include "platform/settings_file.h"
#include "shell/settings.h"
#include "sim/run.h"

static const char *const Names[] = {"live-marks", "momentary"};

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    EnterWorkFolder();
    return 0;
}

static bool PlainOn(const std::string &text, const std::string &name)
{
    bool on = false;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == name + " on" || line == name + " off")
            on = line == name + " on";
        at = end + 1;
    }
    return on;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WriteFile("settings", data, size);
    std::string text;
    Check(ReadSettingsFile("settings", &text), "a small file is read");
    Check(text == std::string(reinterpret_cast<const char *>(data), size),
          "the file is read whole");
    LiveMarks = MomentaryButtons = true;
    ApplySettingsText(text);
    for (const char *name : Names)
        Check(SettingOn(name) == PlainOn(text, name), "each setting reads as the plain reading");

    bool live = LiveMarks, momentary = MomentaryButtons;
    std::string written = SettingsText(), back;
    std::string path = std::filesystem::current_path().string() + "/out/settings";
    Check(WriteSettingsFile(path.c_str(), written), "the settings can be written");
    Check(ReadSettingsFile(path.c_str(), &back) && back == written,
          "the file holds what was written");
    ApplySettingsText(written);
    Check(LiveMarks == live && MomentaryButtons == momentary,
          "the settings written back read the same");
    return 0;
}
