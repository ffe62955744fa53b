// The program's form of Linux paths.
#include "platform/linux_path.h"
#include <gtest/gtest.h>

// Runs a table of Linux paths through ProgramPath and compares each result: a leading slash gains
// the drive prefix C:, each slash becomes a backslash, and relative paths, bare names and existing
// backslashes get no drive.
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
        {"/x.cir",            "C:\\x.cir",              "a file in the root folder"},
        {"a\\b", "a\\b", "a backslash is already the program's separator"},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(ProgramPath(c.linux_path), c.program) << c.why;
}
