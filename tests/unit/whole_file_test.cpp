// whole_file_test.cpp: a drawing's file is replaced whole or not at all: a failure at
// any step of the write leaves the old file as it was and no temporary beside it.
#include "faulty_disk.h"
#include "files/whole_file.h"
#include "platform/dos.h"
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
    const Bytes whole(big.begin(), big.end());
    FailCalls(FaultAny, 0, false);
    ASSERT_TRUE(WriteWholeFile("d.svg", big));
    const long calls = CallsMade(FaultAny);
    HealCalls();
    ASSERT_EQ(ReadBytes("d.svg"), whole);
    for (long n = 1; n <= calls; n++) {
        WriteBytes("d.svg", Text("old"));
        FailCalls(FaultAny, n, false);
        bool written = WriteWholeFile("d.svg", big);
        HealCalls();
        Bytes now = ReadBytes("d.svg");
        EXPECT_TRUE(written ? now == whole : now == Text("old") || now == whole) << "call " << n;
        EXPECT_EQ(DosLookUp("d.svg$"), DosAbsent) << "call " << n << " left its temporary file";
    }
    // A temporary left behind, even a link, goes as it is: nothing is written through it.
    std::filesystem::create_symlink("elsewhere", "d.svg$");
    ASSERT_TRUE(WriteWholeFile("d.svg", "x"));
    EXPECT_FALSE(std::filesystem::exists("elsewhere"));
}

TEST_F(WholeFileTest, NoFileWhereNoneCanBe)
{
    EXPECT_FALSE(WriteWholeFile("missing\\d.svg", "x")) << "a directory that does not exist";
    std::filesystem::create_directory("taken.svg");
    EXPECT_FALSE(WriteWholeFile("taken.svg", "x")) << "a directory of that name";
    EXPECT_TRUE(std::filesystem::is_directory("taken.svg"));
    EXPECT_EQ(DosLookUp("taken.svg$"), DosAbsent);
}

// The file and its folder synced, both: a write the disk does not confirm is no write.
TEST_F(WholeFileTest, AWriteTheDiskDoesNotConfirmIsNoWrite)
{
    FailCalls(FaultFsync, 0, false);
    ASSERT_TRUE(WriteWholeFile("d.svg", "new"));
    const long syncs = CallsMade(FaultFsync);
    HealCalls();
    ASSERT_GE(syncs, 2);
    for (long n = 1; n <= syncs; n++) {
        FailCalls(FaultFsync, n, false);
        EXPECT_FALSE(WriteWholeFile("d.svg", "new")) << "sync " << n;
        HealCalls();
    }
}

} // namespace
