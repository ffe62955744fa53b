// whole_file_test.cpp: a drawing's file is replaced whole or not at all: a failure at
// any step of the write leaves the old file as it was and no temporary beside it.
#include "platform/dos.h"
#include "print/whole_file.h"
#include "test_files.h"
#include <gtest/gtest.h>

namespace
{

using WholeFileTest = InTestDirectory;

Bytes Text(const char *s)
{
    return Bytes(s, s + strlen(s));
}

TEST_F(WholeFileTest, AFailureAtAnyStepLeavesTheOldFile)
{
    WriteBytes("d.svg", Text("old"));
    const std::string big(200000, 'n'); // more than one record of the write
    DosFailStep(0, false);
    ASSERT_TRUE(WriteWholeFile("d.svg", big));
    const long steps = DosStepsTaken();
    ASSERT_EQ(ReadBytes("d.svg").size(), big.size());
    for (long n = 1; n <= steps; n++) {
        WriteBytes("d.svg", Text("old"));
        DosFailStep(n, false);
        bool written = WriteWholeFile("d.svg", big);
        DosFailStep(0, false);
        EXPECT_FALSE(written) << "step " << n;
        EXPECT_EQ(ReadBytes("d.svg"), Text("old")) << "step " << n;
        EXPECT_FALSE(DosExists("d.svg$")) << "step " << n << " left its temporary file";
    }
}

TEST_F(WholeFileTest, NoFileWhereNoneCanBe)
{
    EXPECT_FALSE(WriteWholeFile("missing\\d.svg", "x")) << "a directory that does not exist";
    std::filesystem::create_directory("taken.svg");
    EXPECT_FALSE(WriteWholeFile("taken.svg", "x")) << "a directory of that name";
    EXPECT_TRUE(std::filesystem::is_directory("taken.svg"));
    EXPECT_FALSE(DosExists("taken.svg$"));
}

} // namespace
