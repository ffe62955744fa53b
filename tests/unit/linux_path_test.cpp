// The program's form of Linux paths, and a long path reached from its own directory.
#include "platform/linux_path.h"
#include "test_files.h"
#include <gtest/gtest.h>
#include <unistd.h>

TEST(ProgramPath, SlashesTurnAndTheRootIsDriveC)
{
    struct Case {
        const char *linux_path, *program, *why;
    };
    // clang-format off
    const Case cases[] = {
        {"/home/ana/dol.cir", "C:\\home\\ana\\dol.cir", "absolute: the root is C:"},
        {"../x/dol",          "..\\x\\dol",             "relative stays relative"},
        {"dol.cir",           "dol.cir",                "a bare name is left alone"},
        {"/",                 "C:\\",                   "the root itself"},
        {"a\\b", "a\\b", "a backslash is already the program's separator"},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(ProgramPath(c.linux_path), c.program) << c.why;
}

TEST(ShortProgramPath, LongPathOpensFromItsDirectory)
{
    TestDirectory d;
    ASSERT_TRUE(EnterTestDirectory(&d));
    std::filesystem::path deep = d.dir / "a_directory_name_long_enough";
    std::filesystem::create_directories(deep);
    std::string file = (deep / "dol.cir").string();

    EXPECT_EQ(ShortProgramPath("sub/dol.cir", 31), "sub\\dol.cir") << "fits: cwd kept";
    EXPECT_EQ(std::filesystem::current_path(), d.dir);

    EXPECT_EQ(ShortProgramPath(file.c_str(), 31), "dol.cir");
    EXPECT_EQ(std::filesystem::current_path(), deep) << "the file's directory is current";

    std::string missing = (d.dir / "no_such_directory_of_a_long_name" / "dol.cir").string();
    EXPECT_EQ(ShortProgramPath(missing.c_str(), 31), ProgramPath(missing.c_str()))
        << "no directory to change to: the full name, for Open to refuse";
    EXPECT_EQ(std::filesystem::current_path(), deep);

    std::string long_base = (deep / "a_base_name_that_no_dialog_takes.cir").string();
    EXPECT_EQ(ShortProgramPath(long_base.c_str(), 31), ProgramPath(long_base.c_str()));
    LeaveTestDirectory(&d);
}
