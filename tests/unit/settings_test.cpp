// settings_test.cpp: the settings file: its lines read into the two settings (anything
// missing or unreadable leaves a setting off), the file found under the XDG config
// folder, and written whole: a failure at any call leaves the old file and no temporary.
#include "editor/live_marks.h"
#include "faulty_disk.h"
#include "platform/settings_file.h"
#include "shell/settings.h"
#include "sim/run.h"
#include "test_files.h"
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

TEST(SettingsText, ReadsOnlyWhatItKnows)
{
    struct Case {
        const char *text;
        bool live_marks, momentary;
        const char *why;
    } cases[] = {
        {"", false, false, "a missing file: the defaults"},
        {"live-marks on\nmomentary on\n", true, true, "both on"},
        {"momentary on\r\n", false, true, "written on another system"},
        {"live-marks yes\nmomentary 1\n", false, false, "values it does not know are off"},
        {"colour blue\nlive-marks on", true, false, "unknown lines passed over, no last newline"},
        {"\x01\xff\nlive-marks  on\n", false, false, "rubbish and a doubled space"},
        {"momentary on\nlive-marks on\nmomentary off\n", true, false, "the last line counts"},
        {"live-marks off\nlive-marks on\n", true, false, "the last line counts, on"},
    };
    for (const Case &c : cases) {
        LiveMarks = MomentaryButtons = true;
        ApplySettingsText(c.text);
        EXPECT_EQ(LiveMarks, c.live_marks) << c.why;
        EXPECT_EQ(MomentaryButtons, c.momentary) << c.why;
    }
    LiveMarks = true;
    MomentaryButtons = false;
    ApplySettingsText(SettingsText());
    EXPECT_TRUE(LiveMarks && !MomentaryButtons) << "the written text reads back";
    LiveMarks = false;
}

TEST(SettingsFile, FollowsTheConfigFolder)
{
    const char *config = getenv("XDG_CONFIG_HOME"), *home = getenv("HOME");
    std::string saved_config = config ? config : "", saved_home = home ? home : "";
    setenv("HOME", "/home/ana", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(UserSettingsFile(), "/tmp/cfg/talven/settings");
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(UserSettingsFile(), "/home/ana/.config/talven/settings") << "not absolute: unset";
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserSettingsFile(), "/home/ana/.config/talven/settings");
    unsetenv("HOME");
    EXPECT_EQ(UserSettingsFile(), "");
    config ? setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    home ? setenv("HOME", saved_home.c_str(), 1) : unsetenv("HOME");
}

using SettingsFileTest = InTestDirectory;

TEST_F(SettingsFileTest, IsWrittenWholeIntoAFolderItMakes)
{
    std::string path = std::filesystem::current_path().string() + "/cfg/talven/settings";
    ASSERT_TRUE(WriteSettingsFile(path.c_str(), "live-marks off\n"));
    FailCalls(FaultAny, 0, false);
    ASSERT_TRUE(WriteSettingsFile(path.c_str(), "live-marks on\n"));
    const long calls = CallsMade(FaultAny);
    HealCalls();
    for (long n = 1; n <= calls; n++) {
        ASSERT_TRUE(WriteSettingsFile(path.c_str(), "live-marks off\n"));
        FailCalls(FaultAny, n, false);
        bool written = WriteSettingsFile(path.c_str(), "live-marks on\n");
        HealCalls();
        std::string now;
        ASSERT_TRUE(ReadSettingsFile(path.c_str(), &now)) << "call " << n;
        if (written)
            EXPECT_EQ(now, "live-marks on\n") << "call " << n;
        else
            EXPECT_TRUE(now == "live-marks off\n" || now == "live-marks on\n") << "call " << n;
        EXPECT_FALSE(std::filesystem::exists(path + "$")) << "call " << n << " left its temporary";
    }
}

TEST_F(SettingsFileTest, ABadFileReadsAsNone)
{
    std::string text = "x";
    std::filesystem::create_directory("dir");
    EXPECT_FALSE(ReadSettingsFile("dir", &text)) << "a directory";
    EXPECT_EQ(text, "");
    EXPECT_FALSE(ReadSettingsFile("absent", &text));
    EXPECT_FALSE(ReadSettingsFile("", &text)) << "no place for it";
    WriteBytes("huge", Bytes(100000, 'a'));
    EXPECT_FALSE(ReadSettingsFile("huge", &text)) << "larger than any settings file";
    EXPECT_EQ(text, "");
}

} // namespace
