// Saving a circuit as one step: a Save cut off anywhere leaves the old circuit or the
// new one, whole, once the name is next opened or saved; a Save that fails changes no
// file; names are found whatever their case; what is not a regular file never opens.
#include "case_table.h"
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "circuit/circuit.h"
#include "files/circuit_file.h"
#include "files/circuit_read.h"
#include "platform/dos.h"
#include "test_files.h"

namespace fs = std::filesystem;
using Listing = std::map<std::string, Bytes>; // a directory: each entry and its bytes

namespace
{

// Every entry of the current directory; what is no regular file shows as its kind.
Listing List()
{
    Listing l;
    for (const fs::directory_entry &e : fs::directory_iterator(".")) {
        std::string name = e.path().filename().string();
        if (e.is_regular_file())
            l[name] = ReadBytes(e.path());
        else
            l[name] = Bytes{'<', uint8_t(e.is_directory() ? 'd' : 'o'), '>'};
    }
    return l;
}

void Restore(const Listing &l)
{
    for (const fs::directory_entry &e : fs::directory_iterator("."))
        fs::remove_all(e.path());
    for (const auto &[name, bytes] : l)
        if (bytes == Bytes{'<', 'd', '>'})
            fs::create_directory(name);
        else
            WriteBytes(name, bytes);
}

std::string Names(const Listing &l)
{
    std::string s;
    for (const auto &entry : l)
        s += entry.first + " ";
    return s;
}

int CountNodes()
{
    int n = 0;
    for (Node *e = Node_list; e != nullptr; e = e->Next)
        n++;
    return n;
}

// Two circuits that share no record: the one on the disk before a Save and the one it
// writes. Each has three elements; the old one two wires or none, the new one one or
// none.
void BuildOld(bool wired = true)
{
    ClearCircuit();
    NeutralRow = 7;
    StoreElement("S1", 0, 0, 0, ContactNO);
    StoreElement("S2", 1, 0, 0, ContactNC);
    StoreElement("K1", 0, 7, 0, Coil);
    if (wired) {
        AddConnection(1, 0, 2, 0);
        AddConnection(1, 3, 2, 3);
    }
}

void BuildNew(bool wired)
{
    ClearCircuit();
    NeutralRow = 7;
    StoreElement("K2", 2, 0, 0, ContactNO);
    StoreElement("K3", 2, 1, 0, ContactNC);
    StoreElement("K2", 2, 7, 0, Coil);
    if (wired)
        AddConnection(3, 1, 4, 1);
}

class CircuitSave : public InTestDirectory
{
  protected:
    void TearDown() override
    {
        DosFailStep(0, false);
        InTestDirectory::TearDown();
    }
};

// A Save cut off at each of its steps, by a kill (that step and every one after it
// fail) or by a passing fault (that step alone).
struct CutCase {
    const char *why;
    const char *oldTyped; // how the old circuit was saved, nullptr for none
    bool oldWired, newWired;
    const char *typed, *opened; // the Save's name, and the Open's afterwards
    ReadResult oldRead, newRead;
};

// clang-format off
const CutCase CutCases[] = {
    {"wires replace wires",        "c",     true,  true, "c", "c",     Loaded,    Loaded},
    {"a circuit without wires loses the old node file", "c", true, false, "c", "c", Loaded,
     Loaded},
    {"the first save of a name",   nullptr, false, true, "c", "c.cir", NotOpened, Loaded},
    {"old elements without wires", "c",     false, true, "c", "c",     Loaded,    Loaded},
    {"capitals on the disk, small letters typed", "C", true, true, "c", "C", Loaded, Loaded},
    // Open's element file is the node file here, which it refuses; its settling
    // still works from the node file's name.
    {"saved as circuit.ndt, opened so", "circuit", true, true, "circuit.ndt", "circuit.ndt",
     BadFormat, BadFormat},
    {"an element file of its own extension", "longfilename.cir", true, false,
     "longfilename.cir", "longfilename.cir", Loaded, Loaded},
};
// clang-format on

using ACutOffSave = WithCases<CircuitSave, CutCase>;

TEST_P(ACutOffSave, LeavesTheOldCircuitOrTheNewOneWhole)
{
    const CutCase &c = GetParam();
    if (c.oldTyped) {
        BuildOld(c.oldWired);
        ASSERT_TRUE(WriteCircuit(c.oldTyped)) << c.why;
    }
    const Listing before = List();
    BuildNew(c.newWired);
    DosFailStep(0, false);
    ASSERT_TRUE(WriteCircuit(c.typed)) << c.why;
    const long steps = DosStepsTaken();
    const Listing after = List();
    ASSERT_NE(before, after) << c.why;

    for (long n = 1; n <= steps + 1; n++) {
        for (bool kill : {true, false}) {
            std::string at = std::string(c.why) + ", step " + std::to_string(n) + " of " +
                             std::to_string(steps) + (kill ? ", killed" : ", a fault");
            Restore(before);
            BuildNew(c.newWired);
            DosFailStep(n, kill);
            bool saved = WriteCircuit(c.typed);
            DosFailStep(0, false);
            if (!kill) {
                EXPECT_EQ(List(), saved ? after : before) << at << ": " << Names(List());
                continue;
            }
            EXPECT_EQ(saved, n > steps) << at;
            const char *message;
            ReadResult read = ReadCircuit(c.opened, ClearCircuit, &message);
            Listing settled = List();
            bool isOld = settled == before, isNew = settled == after;
            EXPECT_TRUE(isOld || isNew) << at << ": " << Names(settled);
            EXPECT_EQ(read, isOld ? c.oldRead : c.newRead) << at;
            if (read == Loaded) {
                EXPECT_EQ(std::string(data_list->Name.ch, data_list->Name.len), isOld ? "S1" : "K2")
                    << at;
                int wires = isOld ? (c.oldWired ? 4 : 0) : (c.newWired ? 2 : 0);
                EXPECT_EQ(CountNodes(), wires) << at;
            }

            // A Save of the name settles it as well, and then writes whole.
            Restore(before);
            BuildNew(c.newWired);
            DosFailStep(n, true);
            WriteCircuit(c.typed);
            DosFailStep(0, false);
            ASSERT_TRUE(WriteCircuit(c.typed)) << at;
            EXPECT_EQ(List(), after) << at << ": " << Names(List());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CircuitSave, ACutOffSave, ::testing::ValuesIn(CutCases), NamedByWhy());

// A Save that cannot be made changes nothing and leaves nothing of its own.
struct FailCase {
    const char *why;
    void (*prepare)();
    const char *typed;
};

// clang-format off
const FailCase FailCases[] = {
    {"the node file's name is a directory",
     [] {
         fs::remove("t.ndt");
         fs::create_directory("t.ndt");
     },
     "t"},
    {"the element file's name is a directory",
     [] {
         fs::remove("t.cir");
         fs::create_directory("t.cir");
     },
     "t"},
    {"the element file's name is a FIFO",
     [] {
         fs::remove("t.cir");
         ASSERT_EQ(mkfifo("t.cir", 0644), 0);
     },
     "t"},
    {"a directory that is not there",           [] {}, "none\\t"},
    {"the element file would be the node file", [] {}, "t.NDT"},
    {"a name the Save keeps for its own files", [] {}, "t.sv$"},
    {"an interrupted Save that cannot be finished",
     [] {
         // Its new element file cannot take its place: a directory stands there.
         fs::rename("t.cir", "t.co$");
         fs::remove("t.ndt");
         fs::create_directories("t.cir/full");
         WriteBytes("t.ce$", {3, '@', '#', '$', 0, 0, 0, 0, 0, 0, 0, 0, 0});
         WriteBytes("t.sv$", {'E', 't', '.', 'c', 'i', 'r', '\n'});
     },
     "t"},
};
// clang-format on

using AFailedSave = WithCases<CircuitSave, FailCase>;

TEST_P(AFailedSave, ChangesNoFile)
{
    const FailCase &c = GetParam();
    BuildOld();
    ASSERT_TRUE(WriteCircuit("t"));
    c.prepare();
    const Listing before = List();
    BuildNew(true);
    EXPECT_FALSE(WriteCircuit(c.typed)) << c.why;
    EXPECT_EQ(List(), before) << c.why << ": " << Names(List());
}

INSTANTIATE_TEST_SUITE_P(CircuitSave, AFailedSave, ::testing::ValuesIn(FailCases), NamedByWhy());

// The disk full: the files grow no larger than a few records.
TEST_F(CircuitSave, ASaveOnAFullDiskChangesNoFile)
{
    BuildOld();
    ASSERT_TRUE(WriteCircuit("t"));
    const Listing before = List();
    BuildNew(true);
    for (int i = 0; i < 40; i++) // a circuit larger than the limit
        StoreElement("X", int16_t(10 + i), 0, 0, ContactNO);

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 200;
    void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = WriteCircuit("t");
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, handler);
    EXPECT_FALSE(written);
    EXPECT_EQ(List(), before) << Names(List());
}

// In a shared directory with the sticky bit, a file of another user's cannot be
// replaced: the Save must find that before it replaces any file, whichever it is.
TEST_F(CircuitSave, AnotherUsersFileInAStickyDirectoryChangesNoFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs two users";
    const uid_t nobody = 65534;
    ASSERT_EQ(chmod(".", 01777), 0);
    for (const char *own : {"t.cir", "t.ndt"}) { // the user's own; the other is root's
        BuildOld();
        ASSERT_TRUE(WriteCircuit("t"));
        ASSERT_EQ(chown(own, nobody, nobody), 0);
        const Listing before = List();
        BuildNew(true);
        pid_t child = fork();
        if (child == 0) {
            bool written = setgid(nobody) == 0 && setuid(nobody) == 0 && WriteCircuit("t");
            _exit(written ? 1 : 0);
        }
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << own << ": must fail";
        EXPECT_EQ(List(), before) << own << ": " << Names(List());
    }
}

// Files saved in capitals are the same files whatever the case they are opened or
// saved by.
TEST_F(CircuitSave, NamesAreFoundWhateverTheirCase)
{
    BuildOld();
    ASSERT_TRUE(WriteCircuit("STARTER.CIR"));
    fs::rename("STARTER.ndt", "STARTER.NDT");
    ASSERT_EQ(Names(List()), "STARTER.CIR STARTER.NDT ");
    for (const char *typed : {"STARTER", "STARTER.CIR", "starter", "Starter.cir"}) {
        ClearCircuit();
        const char *message;
        ASSERT_EQ(ReadCircuit(typed, ClearCircuit, &message), Loaded) << typed;
        EXPECT_EQ(CountElements(), 3) << typed;
        EXPECT_EQ(CountNodes(), 4) << typed << ": the wires come too";
    }

    // Saved over in small letters: the same two files, new bytes, their own names.
    BuildNew(true);
    ASSERT_TRUE(WriteCircuit("starter"));
    EXPECT_EQ(Names(List()), "STARTER.CIR STARTER.NDT ");
    BuildNew(true);
    ASSERT_TRUE(WriteCircuit("fresh"));
    EXPECT_EQ(ReadBytes("STARTER.CIR"), ReadBytes("fresh.cir"));
    EXPECT_EQ(ReadBytes("STARTER.NDT"), ReadBytes("fresh.ndt"));

    // Without wires the node file goes, under its own spelling.
    BuildNew(false);
    ASSERT_TRUE(WriteCircuit("Starter"));
    EXPECT_EQ(Names(List()), "STARTER.CIR fresh.cir fresh.ndt ");

    // In a directory typed in another case too.
    fs::create_directory("Work");
    BuildOld();
    ASSERT_TRUE(WriteCircuit("WORK\\c"));
    EXPECT_TRUE(fs::exists("Work/c.cir"));
    const char *message;
    EXPECT_EQ(ReadCircuit("work\\C", ClearCircuit, &message), Loaded);
    EXPECT_EQ(CountNodes(), 4);
}

// What is not a regular file gives "I/O error occured" at once, never a wait.
struct OddCase {
    const char *why;
    bool elementSide, fifo;
    ReadResult result;
};

// clang-format off
const OddCase OddCases[] = {
    {"element file a FIFO",      true,  true,  NotOpened},
    {"element file a directory", true,  false, NotOpened},
    {"node file a FIFO",         false, true,  NodesFailed},
    {"node file a directory",    false, false, NodesFailed},
};
// clang-format on

using AFifoOrADirectory = WithCases<CircuitSave, OddCase>;

TEST_P(AFifoOrADirectory, IsRefusedAtOnce)
{
    const OddCase &c = GetParam();
    BuildOld();
    ASSERT_TRUE(WriteCircuit("good"));
    const Bytes elements = ReadBytes("good.cir");
    if (!c.elementSide)
        WriteBytes("x.cir", elements);
    const char *odd = c.elementSide ? "x.cir" : "x.ndt";
    if (c.fifo)
        ASSERT_EQ(mkfifo(odd, 0644), 0);
    else
        fs::create_directory(odd);
    BuildNew(true);
    const char *message = nullptr;
    EXPECT_EQ(ReadCircuit("x", ClearCircuit, &message), c.result) << c.why;
    EXPECT_STREQ(message, "I/O error occured") << c.why;
    EXPECT_EQ(CountElements(), 3) << c.why;
    EXPECT_EQ(CountNodes(), c.elementSide ? 2 : 0) << c.why;
}

INSTANTIATE_TEST_SUITE_P(CircuitSave, AFifoOrADirectory, ::testing::ValuesIn(OddCases),
                         NamedByWhy());

} // namespace
