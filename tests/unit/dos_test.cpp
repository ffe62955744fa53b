// The operating-system services: clock, record files and their failures, names in
// any case, drive C: and directories, interrupt vectors, the exit chain, the test seam.
#include "faulty_disk.h"
#include "platform/dos.h"
#include "platform/file_calls.h"
#include "test_host.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Each test runs in a fresh directory of its own, left again at the end.
struct Dos : ::testing::Test {
    // The directory to go back to, and the test's own directory, which the tests use to build full
    // names and expected results.
    std::string old_cwd, dir;
    void SetUp() override
    {
        TestHostReset();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        old_cwd = cwd;
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // chose.
        char name[] = "/tmp/talven-dos-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        // From here on the relative names in the tests lie inside the new directory.
        ASSERT_EQ(chdir(name), 0);
    }
    void TearDown() override
    {
        // Goes back first, because a test may have moved into a subdirectory or to the root, and
        // the directory about to be removed should not be the current one.
        EXPECT_EQ(chdir(old_cwd.c_str()), 0);
        std::string rm = "rm -rf '" + dir + "'";
        EXPECT_EQ(system(rm.c_str()), 0);
    }
};

// The program's name of a host path: "C:\" and the rest with "\".
std::string DosName(const std::string &host)
{
    // Expects an absolute path, whose leading "/" becomes the root after the drive: "/tmp/x" gives
    // "C:\tmp\x".
    std::string name = "C:" + host;
    for (char &c : name)
        if (c == '/')
            c = '\\';
    return name;
}

TEST(DosTime, ClockGivesTheTimeOfDay)
{
    struct Case {
        // Hundredths of a second since midnight. 372304 is 360000 + 2 * 6000 + 3 * 100 + 4, which
        // is 1:02:03.04. A day has 8640000, so 8640005 comes out as 5.
        uint32_t clock;
        int h, m, s, c;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {0,       0,  0,  0,  0,  "midnight"},
        {372304,  1,  2,  3,  4,  "each field in its place"},
        {8639999, 23, 59, 59, 99, "the last hundredth of the day"},
        {8640005, 0,  0,  0,  5,  "past midnight wraps"},
    };
    // clang-format on
    for (const Case &c : cases) {
        TestClock = c.clock;
        uint8_t h, m, s, hs;
        DosGetTime(&h, &m, &s, &hs);
        EXPECT_EQ(h, c.h) << c.why;
        EXPECT_EQ(m, c.m) << c.why;
        EXPECT_EQ(s, c.s) << c.why;
        EXPECT_EQ(hs, c.c) << c.why;
    }
    // This test has no fixture to clean up after it, and the clock is shared with the tests that
    // follow.
    TestHostReset();
}

TEST_F(Dos, RecordFilesWriteAndReadBack)
{
    DosFileError error;
    ASSERT_EQ(mkdir("sub", 0755), 0);
    DosFile *out = DosCreateNew("sub\\test.cir", &error);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(error, DosOk);
    // The strings are shorter than 13 bytes and the arrays are filled up with zeros. The
    // comparisons cover the full 13 bytes, so the filling has to survive as well.
    const char records[3][13] = {"\x03@#$", "\x02K1", "\x02K2"};
    for (const auto &r : records)
        EXPECT_TRUE(DosWriteRecord(out, r, 13));
    // Three records of 13 bytes, asked for while the file is still open for writing.
    EXPECT_EQ(DosFileSize(out), 39);
    EXPECT_TRUE(DosClose(out));

    // The name goes into the directory, out of it and in again, so ".." in the middle of a full
    // name is tried as well.
    DosFile *in = DosOpenRead((DosName(dir) + "\\sub\\..\\sub\\test.cir").c_str(), &error);
    ASSERT_NE(in, nullptr) << "a full name with its drive";
    char record[13];
    for (const auto &r : records) {
        ASSERT_TRUE(DosReadRecord(in, record, 13));
        EXPECT_EQ(memcmp(record, r, 13), 0);
    }
    EXPECT_FALSE(DosReadRecord(in, record, 13)) << "the end of the file";
    EXPECT_TRUE(DosClose(in));

    // A file that ends inside a record gives no record.
    in = DosOpenRead("sub\\test.cir", &error);
    ASSERT_NE(in, nullptr);
    // The file has 39 bytes. The first read of 20 leaves 19, which is too few for a second record,
    // so that read must fail instead of giving a part.
    char big[20];
    EXPECT_TRUE(DosReadRecord(in, big, 20));
    EXPECT_FALSE(DosReadRecord(in, big, 20));
    DosClose(in);

    EXPECT_EQ(DosLookUp("sub\\test.cir"), DosRegularFile);
    EXPECT_EQ(DosRename("sub\\test.cir", "sub\\other.cir"), DosChanged);
    EXPECT_EQ(DosLookUp("sub\\test.cir"), DosAbsent);
    EXPECT_EQ(DosErase("sub\\other.cir"), DosChanged);
    EXPECT_EQ(DosLookUp("sub\\other.cir"), DosAbsent);
    // A directory is there but is not a regular file, so it is told apart from both a file and a
    // missing name.
    EXPECT_EQ(DosLookUp("sub"), DosOtherFile);
    EXPECT_EQ(DosLookUp("nothing\\x"), DosAbsent) << "below a missing directory";
}

TEST_F(Dos, OpenTellsAMissingFileFromAMissingPath)
{
    ASSERT_EQ(mkdir("sub", 0755), 0);
    // An ordinary file that serves twice: as a name used where a directory should be, and as an
    // old file that creating must not replace.
    FILE *plain = fopen("plain", "w");
    ASSERT_NE(plain, nullptr);
    fclose(plain);
    // A plain open of a FIFO waits until the other end is opened, so code that did not refuse it
    // would hang here.
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    struct Case {
        const char *path;
        DosFileError error;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing.cir",            DosFileNotFound, "missing in the current directory"},
        {"sub\\nothing.cir",       DosFileNotFound, "missing in an existing directory"},
        {"none\\test.cir",         DosPathNotFound, "the directory is missing"},
        {"none\\deeper\\test.cir", DosPathNotFound, "a missing directory deeper down"},
        {"plain\\test.cir",        DosPathNotFound, "a file where a directory should be"},
        {"A:\\test.cir",           DosPathNotFound, "a drive that does not exist"},
        {"sub",                    DosAccessDenied, "a directory is no file"},
        {"fifo",                   DosAccessDenied, "a FIFO is no file, and refused at once"},
        {"/dev/null",              DosAccessDenied, "nor is a device"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Set to DosOk before the call, so an error code that was not filled in fails the
        // comparison.
        DosFileError error = DosOk;
        EXPECT_EQ(DosOpenRead(c.path, &error), nullptr) << c.why;
        EXPECT_EQ(error, c.error) << c.why;
    }
    DosFileError error = DosOk;
    EXPECT_EQ(DosCreateNew("none\\new.cir", &error), nullptr);
    EXPECT_EQ(error, DosPathNotFound) << "creating in a missing directory";
    EXPECT_EQ(DosCreateNew("fifo", &error), nullptr) << "a FIFO nobody reads, at once";
    EXPECT_EQ(DosCreateNew("sub", &error), nullptr);
    EXPECT_EQ(DosCreateNew("plain", &error), nullptr) << "a new file is never over an old one";
    // Holds the code of the last call, the one on "plain", since the calls share one variable.
    EXPECT_EQ(error, DosAccessDenied);
    EXPECT_EQ(DosRename("sub", "moved"), DosNotChanged) << "only files are renamed";
    EXPECT_EQ(DosRename("fifo", "moved"), DosNotChanged);
    EXPECT_EQ(DosErase("sub"), DosNotChanged);
    // The refused rename and erase must have left the directory where it was.
    EXPECT_TRUE(fs::is_directory("sub"));
}

// Names do not depend on case: a part that does not exist as typed is the entry that
// matches it whatever its case, and the first in name order when several do.
TEST_F(Dos, NamesAreFoundWhateverTheirCase)
{
    fs::create_directories("Sub/Deep");
    // Two names that differ in case alone need a file system that tells them apart. In name order
    // "Ab" comes before "aB", because capitals have the lower codes.
    for (const char *name : {"Sub/STARTER.CIR", "two/Ab", "two/aB"}) {
        fs::create_directories(fs::path(name).parent_path());
        std::ofstream(name) << "x";
    }
    // The full name in capitals makes the lookup match the parts above the test's own directory
    // too, not just those inside it.
    std::string upper = DosName(dir);
    // The cast keeps a character with its high bit set from reaching toupper as a negative number,
    // which it does not accept.
    for (char &c : upper)
        c = char(toupper(uint8_t(c)));
    struct Case {
        std::string typed, truename;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {"sub\\starter.cir",  "Sub\\STARTER.CIR",     "the directory and the file"},
        {"SUB\\Starter.Cir",  "Sub\\STARTER.CIR",     "any mix of cases"},
        {"sub\\deep\\",       "Sub\\Deep\\",          "directories alone"},
        {upper + "\\SUB",     DosName(dir) + "\\Sub", "a full name from the root"},
        {"C:sub",             "C:Sub",                "the drive kept"},
        {"two\\AB",           "two\\Ab",              "several match: the first in name order"},
        {"two\\aB",           "two\\aB",              "several match: the exact one"},
        {"sub\\new.cir",      "Sub\\new.cir",         "a file not there keeps its spelling"},
        {"none\\STARTER.CIR", "none\\STARTER.CIR",    "below a missing directory, as typed"},
        {"sub\\.\\..\\SUB",   "Sub\\.\\..\\Sub",      "dot and dot-dot"},
    };
    // clang-format on
    for (const Case &c : cases) {
        char got[4096];
        ASSERT_TRUE(DosTrueName(c.typed.c_str(), got, sizeof got)) << c.why;
        EXPECT_EQ(std::string(got), c.truename) << c.why;
    }
    // Eight bytes are too few for "Sub\STARTER.CIR" with its 15 characters. "A:\x" would fit, so
    // its refusal below is due to the drive.
    char tiny[8];
    EXPECT_FALSE(DosTrueName("sub\\starter.cir", tiny, sizeof tiny)) << "too long for the buffer";
    EXPECT_FALSE(DosTrueName("A:\\x", tiny, sizeof tiny));

    // Every service finds them so: no second file beside the one there.
    DosFileError error;
    DosFile *in = DosOpenRead("SUB\\starter.cir", &error);
    ASSERT_NE(in, nullptr);
    DosClose(in);
    EXPECT_EQ(DosLookUp("sub\\STARTER.cir"), DosRegularFile);
    EXPECT_EQ(DosCreateNew("sub\\Starter.cir", &error), nullptr) << "the file that is there";
    std::ofstream("Sub/other") << "other";
    // Both names are typed in the wrong case. The rename has to find the existing target and
    // replace it, keeping that entry's own spelling.
    EXPECT_EQ(DosRename("SUB\\OTHER", "sub\\starter.CIR"), DosChanged);
    // A rename that missed the existing entry would leave a third one beside it, spelled as typed.
    EXPECT_EQ(std::distance(fs::directory_iterator("Sub"), fs::directory_iterator()), 2)
        << "Deep and STARTER.CIR";
    // The new content under the old name shows that the file was replaced and not merely left
    // alone.
    std::ifstream replaced("Sub/STARTER.CIR");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(replaced), {}), "other");
    EXPECT_EQ(DosErase("sub\\starter.cir"), DosChanged);
    EXPECT_FALSE(fs::exists("Sub/STARTER.CIR"));
    EXPECT_TRUE(DosChDir("SUB\\DEEP"));
    EXPECT_EQ(fs::current_path(), fs::path(dir) / "Sub" / "Deep");
}

// Links are never followed by what changes files: a new file is not made through one,
// and a rename or an erase moves the link itself, never what it names.
TEST_F(Dos, LinksAreMovedAsLinks)
{
    std::ofstream("target") << "target";
    ASSERT_EQ(symlink("target", "link"), 0);
    // Points to a name that does not exist. A plain creating open would follow such a link and
    // make "nowhere".
    ASSERT_EQ(symlink("nowhere", "dangling"), 0);
    DosFileError error;
    EXPECT_EQ(DosLookUp("link"), DosLink);
    EXPECT_EQ(DosCreateNew("dangling", &error), nullptr) << "not through a dangling link";
    EXPECT_FALSE(fs::exists("nowhere"));
    // The third argument says whether a link may be followed. It is left out in the next call,
    // where the default follows it.
    EXPECT_EQ(DosOpenRead("link", &error, false), nullptr) << "a link refused when asked";
    DosFile *in = DosOpenRead("link", &error);
    ASSERT_NE(in, nullptr) << "and followed otherwise";
    DosClose(in);
    EXPECT_EQ(DosRename("link", "moved"), DosChanged);
    EXPECT_TRUE(fs::is_symlink("moved"));
    EXPECT_EQ(DosErase("moved"), DosChanged);
    EXPECT_EQ(DosErase("dangling"), DosChanged);
    // Renaming and erasing the link must not have touched the file it named.
    std::ifstream kept("target");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "target");
}

// A call that fails is never taken for a missing file, and a change the disk does not
// confirm is said to be so.
TEST_F(Dos, WhatTheDiskCannotTellIsToldApart)
{
    std::ofstream("a") << "a";
    struct Case {
        FaultKind kind;
        // Which call of that kind fails, counted from the moment FailCalls is called.
        long nth;
        DosPresence look;
        DosChange rename;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {FaultStat,   1, DosUnknown,     DosChanged,    "a failing stat is no missing file"},
        {FaultRename, 1, DosRegularFile, DosNotChanged, "a refused rename"},
        {FaultFsync,  1, DosRegularFile, DosUnconfirmed, "renamed, the directory not on the disk"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // A case that renamed the file leaves "b" behind and no "a", so both are put right before
        // the next one.
        fs::remove("b");
        std::ofstream("a") << "a";
        FailCalls(c.kind, c.nth, false);
        // Looked up just for the stat fault, where the lookup uses up the failing call and the
        // rename after it works. The other cases put in the expected value, so their fault is left
        // for the rename.
        DosPresence look = c.kind == FaultStat ? DosLookUp("a") : DosRegularFile;
        DosChange rename = DosRename("a", "b");
        // Faults end before the checks, so that fs::exists sees the real state of the disk.
        HealCalls();
        EXPECT_EQ(look, c.look) << c.why;
        EXPECT_EQ(rename, c.rename) << c.why;
        // DosUnconfirmed counts as done here: the file has its new name, although the disk did not
        // confirm it.
        EXPECT_EQ(fs::exists("b"), c.rename != DosNotChanged) << c.why;
    }
    // A case lookup that cannot read its directory does not guess either.
    FailCalls(FaultRead, 1, true);
    // No entry is spelled "A", so the directory has to be searched for another case. With reading
    // broken the answer must be unknown, not absent.
    EXPECT_EQ(DosLookUp("A"), DosUnknown);
    HealCalls();
}

TEST_F(Dos, DrivesAndDirectoriesFollowTheDriveConvention)
{
    ASSERT_EQ(mkdir("tmp", 0755), 0);
    ASSERT_EQ(mkdir("tmp/x", 0755), 0);
    struct Case {
        const char *path; // "@" stands for the test's directory as a full program name
        bool ok;
        // The cases build on one another, as each starts where the one before ended: "..", for
        // example, gives "/tmp" because the first case went to "/tmp/x". Adding or moving a case
        // changes what follows.
        const char *after; // the current directory afterwards, relative to the test's
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {"tmp\\x", true,  "/tmp/x", "relative, with the separator"},
        {"..",     true,  "/tmp",   "up one"},
        {"@",      true,  "",       "a full name from the root of C:"},
        {"C:tmp",  true,  "/tmp",   "drive without a root: relative"},
        {"C:",     true,  "/tmp",   "the drive alone changes nothing"},
        {"c:..",   true,  "",       "the drive letter in either case"},
        {"A:",     false, "",       "no drive A:"},
        {"D:\\",   false, "",       "no drive D:"},
        {"none",   false, "",       "a directory that is not there"},
    };
    // clang-format on
    for (const Case &c : cases) {
        std::string path = c.path[0] == '@' ? DosName(dir) : c.path;
        EXPECT_EQ(DosChDir(path.c_str()), c.ok) << c.why;
        char got[4096];
        // Drives are numbered from 1 for A:, so 3 is C:, and 0 means the current drive.
        ASSERT_TRUE(DosGetDir(3, got, sizeof got)) << c.why;
        EXPECT_EQ(std::string(got), DosName(dir + c.after)) << c.why;
    }

    ASSERT_EQ(chdir("/"), 0);
    char root[8];
    ASSERT_TRUE(DosGetDir(0, root, sizeof root));
    EXPECT_STREQ(root, "C:\\") << "the root is shown as C:\\";
    // "C:\" needs four bytes with its ending zero, so a buffer of three is one too small.
    EXPECT_FALSE(DosGetDir(3, root, 3)) << "too long for the buffer";
    EXPECT_FALSE(DosGetDir(1, root, sizeof root));

    EXPECT_TRUE(DosSetDrive(3));
    EXPECT_FALSE(DosSetDrive(1));
    EXPECT_FALSE(DosSetDrive(4));
    EXPECT_GT(DosDiskSize(3), 0);
    // A full disk has 0 bytes free, which is still a valid answer. A drive that does not exist
    // gives -1 instead.
    EXPECT_GE(DosDiskFree(3), 0);
    EXPECT_LE(DosDiskFree(3), DosDiskSize(3));
    EXPECT_EQ(DosDiskFree(1), -1);
}

TEST(DosVectors, MouseVectorNamesADriverAndVectorsCanBeSet)
{
    const uint8_t *mouse = DosGetIntVec(0x33);
    ASSERT_NE(mouse, nullptr) << "the test host has a mouse";
    EXPECT_NE(*mouse, 0xCF) << "a bare return would mean no driver";
    // The old vector is kept and put back at the end, because the table is shared by the whole
    // program.
    const uint8_t *saved = DosGetIntVec(0x73);
    ASSERT_NE(saved, nullptr);
    // Static, so its address stays valid for as long as the table holds it. The test compares the
    // address and does not run the byte.
    static const uint8_t handler = 0x90;
    DosSetIntVec(0x73, &handler);
    EXPECT_EQ(DosGetIntVec(0x73), &handler);
    DosSetIntVec(0x73, saved);
    EXPECT_EQ(DosGetIntVec(0x73), saved);
}

TEST(DosMemory, BlocksComeAndAvailableMemoryIsReported)
{
    void *block = DosGetMem(64000);
    ASSERT_NE(block, nullptr);
    // Writes to the full length asked for, so the block has to be usable to its last byte.
    memset(block, 0xAA, 64000);
    DosFreeMem(block);
    EXPECT_GT(DosMemAvail(), 0u);
}

// The system's files the memory figure reads, put in place as a machine would have them:
// a name under /proc or /sys opens the file of that name under the test's directory.
std::string SystemRoot;
int OpenSystemFilesHere(const char *path, int flags, mode_t mode)
{
    bool system = strncmp(path, "/proc/", 6) == 0 || strncmp(path, "/sys/", 5) == 0;
    return SystemCalls.open(system ? (SystemRoot + path).c_str() : path, flags, mode);
}

TEST_F(Dos, MemoryAvailableIsTheLeastOfTheMachineAndEachGroupLevel)
{
    struct File {
        const char *path, *text;
    };
    struct Case {
        std::vector<File> files;
        uint64_t avail;
        const char *why;
    };
    const File meminfo = {"/proc/meminfo", "MemTotal: 8000000 kB\nMemAvailable: 4000000 kB\n"};
    const uint64_t machine = 4000000ull * 1024;
    // clang-format off
    const std::vector<Case> cases = {
        {{meminfo}, machine, "no group: the machine's"},
        {{meminfo, {"/proc/self/cgroup", "0::/user/app\n"},
          {"/sys/fs/cgroup/user/app/memory.max", "1073741824\n"},
          {"/sys/fs/cgroup/user/app/memory.current", "73741824\n"}},
         1000000000, "the unified hierarchy"},
        {{meminfo, {"/proc/self/cgroup", "0::/user/app\n"},
          {"/sys/fs/cgroup/user/app/memory.max", "max\n"},
          {"/sys/fs/cgroup/user/app/memory.current", "73741824\n"},
          {"/sys/fs/cgroup/user/memory.max", "573741824\n"},
          {"/sys/fs/cgroup/user/memory.current", "73741824\n"}},
         500000000, "a level above limits the one below"},
        {{meminfo, {"/proc/self/cgroup", "12:pids:/x\n11:cpu,memory:/user/app\n1:name=systemd:/y\n"},
          {"/sys/fs/cgroup/memory/user/app/memory.limit_in_bytes", "1073741824\n"},
          {"/sys/fs/cgroup/memory/user/app/memory.usage_in_bytes", "1000000000\n"}},
         73741824, "the first hierarchy's memory controller"},
        {{meminfo, {"/proc/self/cgroup", "11:memory:/user/app\n"},
          {"/sys/fs/cgroup/memory/user/app/memory.limit_in_bytes", "9223372036854771712\n"},
          {"/sys/fs/cgroup/memory/user/app/memory.usage_in_bytes", "1000\n"}},
         machine, "the first hierarchy with no limit set"},
        {{meminfo, {"/proc/self/cgroup", "11:memory:/app\n"},
          {"/sys/fs/cgroup/memory/app/memory.limit_in_bytes", "100\n"},
          {"/sys/fs/cgroup/memory/app/memory.usage_in_bytes", "200\n"}},
         0, "a group over its limit has no room"},
    };
    // clang-format on
    int n = 0;
    for (const Case &c : cases) {
        SystemRoot = dir + "/case" + std::to_string(n++);
        for (const File &f : c.files) {
            fs::path at = SystemRoot + f.path;
            fs::create_directories(at.parent_path());
            std::ofstream(at) << f.text;
        }
        Sys.open = OpenSystemFilesHere;
        uint64_t got = DosMemAvail();
        Sys = SystemCalls;
        EXPECT_EQ(got, c.avail) << c.why;
    }
}

void FirstProc()
{
    // Written to stderr because that is the stream a death test compares with its pattern.
    fputs("first ", stderr);
}
void SecondProc()
{
    fputs("second ", stderr);
}
void HaltAgain()
{
    // Runs while DosHalt(1) is already working through the chain. Its status replaces the first
    // one, so the program ends with 9.
    DosHalt(9);
} // an exit procedure that halts: the rest still run

TEST(DosHaltDeathTest, RunsExitProceduresNewestFirstAndEndsWithTheStatus)
{
    // The statement runs in a child process, so neither the halt nor the added procedures reach
    // the test program. The second check can therefore add FirstProc again to a fresh chain.
    EXPECT_EXIT(
        {
            DosAddExitProc(FirstProc);
            DosAddExitProc(SecondProc);
            DosHalt(3);
        },
        testing::ExitedWithCode(3), "second first");
    // HaltAgain was added last and so runs first. "first" in the output shows that FirstProc still
    // had its turn after the second halt.
    EXPECT_EXIT(
        {
            DosAddExitProc(FirstProc);
            DosAddExitProc(HaltAgain);
            DosHalt(1);
        },
        testing::ExitedWithCode(9), "first");
}

} // namespace
