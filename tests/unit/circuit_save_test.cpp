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
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "faulty_disk.h"
#include "files/circuit_file.h"
#include "files/circuit_names.h"
#include "files/circuit_read.h"
#include "files/fault_file.h"
#include "files/save_steps.h"
#include "platform/dos.h"
#include "test_files.h"

namespace fs = std::filesystem;
using Listing = std::map<std::string, Bytes>; // a directory: each entry and its bytes

namespace
{

// Every entry of the current directory; what is no regular file shows as its kind.
// An empty lock file that a failed removal left holds nothing of any circuit: the next
// Save or Open of its name takes it and removes it.
Listing List()
{
    Listing l;
    for (const fs::directory_entry &e : fs::directory_iterator(".")) {
        std::string name = e.path().filename().string();
        if (e.path().extension() == ".lk$" && e.is_regular_file() && e.file_size() == 0)
            continue;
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

// The first `count` elements of the circuit stay open or burn, as an exercise has it.
void HideFaults(int count)
{
    for (Element *e = data_list; e != nullptr && count > 0; e = e->Next, count--)
        AddFault(ElementPlace(e), IsLoadKind(e->OrigKind) ? Burnt : StaysOpen);
}

// Two circuits that share no record: the one on the disk before a Save and the one it
// writes. Each has three elements; the old one two wires or none, the new one one or
// none; either may hide faults.
void BuildOld(bool wired = true, int faults = 0)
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
    HideFaults(faults);
}

void BuildNew(bool wired, int faults = 0)
{
    ClearCircuit();
    NeutralRow = 7;
    StoreElement("K2", 2, 0, 0, ContactNO);
    StoreElement("K3", 2, 1, 0, ContactNC);
    StoreElement("K2", 2, 7, 0, Coil);
    if (wired)
        AddConnection(3, 1, 4, 1);
    HideFaults(faults);
}

class CircuitSave : public InTestDirectory
{
  protected:
    void TearDown() override
    {
        HealCalls();
        InTestDirectory::TearDown();
    }
};

// The Saves that faults are tried on: one cut off at any call of the file system, and
// one that meets a fault that passes.
struct CutCase {
    const char *why;
    const char *oldTyped; // how the old circuit was saved, nullptr for none
    bool oldWired, newWired;
    const char *typed, *opened; // the Save's name, and the Open's afterwards
    ReadResult oldRead, newRead;
    int oldFaults = 0, newFaults = 0; // each circuit's faults, in its fault file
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
    {"faults replace faults",      "c",     true,  true, "c", "c",     Loaded,    Loaded, 1, 2},
    {"a Save without faults removes the old fault file", "c", true, true, "c", "c", Loaded,
     Loaded, 2, 0},
    {"the first faults of a circuit", "c",  true,  true, "c", "c",     Loaded,    Loaded, 0, 1},
    {"an exercise without wires saved first", nullptr, false, false, "c", "c.cir", NotOpened,
     Loaded, 0, 2},
};
// clang-format on

std::string Lower(std::string s)
{
    for (char &c : s)
        c = char(tolower(uint8_t(c)));
    return s;
}

// The only files a Save or an Open of the case may change: the circuit's two and the
// Save's own, whatever their case.
bool OnlyItsOwnFiles(const CutCase &c, std::string *stray)
{
    std::set<std::string> own;
    for (const CircuitFiles &f :
         {CircuitFileNames(c.typed, true), CircuitFileNames(c.opened, false)}) {
        own.insert(Lower(f.element));
        std::string stem = Lower(f.node.substr(0, f.node.size() - 4));
        for (const char *ext :
             {".ndt", ".ce$", ".nd$", ".co$", ".sv$", ".lk$", ".flt", ".fl$", ".fo$"})
            own.insert(stem + ext);
    }
    for (const std::string &path : NamesChanged())
        if (own.count(Lower(fs::path(path).filename().string())) == 0) {
            *stray = path;
            return false;
        }
    return true;
}

// What a clean Open of the case finds: the old circuit or the new one, whole, and none
// of the Save's files; `saved` says which it must be.
void ExpectWholeAfterOpen(const CutCase &c, const Listing &before, const Listing &after,
                          bool mustBeNew, const std::string &at)
{
    const char *message;
    FailCalls(FaultAny, 0, false);
    ReadResult read = ReadCircuit(c.opened, ClearCircuit, &message);
    std::string stray;
    EXPECT_TRUE(OnlyItsOwnFiles(c, &stray)) << at << ": the Open changed " << stray;
    HealCalls();
    Listing settled = List();
    bool isOld = settled == before, isNew = settled == after;
    EXPECT_TRUE(isOld || isNew) << at << ": " << Names(settled);
    if (mustBeNew) {
        EXPECT_TRUE(isNew) << at << ": the Save said it saved";
    }
    EXPECT_EQ(read, isOld ? c.oldRead : c.newRead) << at;
    if (read == Loaded) {
        EXPECT_EQ(std::string(data_list->Name.ch, data_list->Name.len), isOld ? "S1" : "K2") << at;
        int wires = isOld ? (c.oldWired ? 4 : 0) : (c.newWired ? 2 : 0);
        EXPECT_EQ(CountNodes(), wires) << at;
    }
}

using ACutOffSave = WithCases<CircuitSave, CutCase>;

// The old circuit on the disk beside another circuit's files, which nothing may touch,
// then the new one saved over it without a fault: both listings, and the calls of each
// kind the Save made.
void SaveWithoutFault(const CutCase &c, Listing *before, Listing *after, long calls[FaultKinds])
{
    BuildOld(true);
    ASSERT_TRUE(WriteCircuit("other"));
    if (c.oldTyped) {
        BuildOld(c.oldWired, c.oldFaults);
        ASSERT_TRUE(WriteCircuit(c.oldTyped)) << c.why;
    }
    *before = List();
    BuildNew(c.newWired, c.newFaults);
    FailCalls(FaultAny, 0, false);
    ASSERT_TRUE(WriteCircuit(c.typed)) << c.why;
    for (int k = 0; k < FaultKinds; k++)
        calls[k] = CallsMade(FaultKind(k));
    HealCalls();
    *after = List();
    ASSERT_NE(*before, *after) << c.why;
    // The listings hold the fault file the Save left: it must be the new circuit's.
    std::string faults = FaultFileName(CircuitFileNames(c.typed, true));
    FaultTable table;
    ASSERT_EQ(ReadFaultFile(faults.c_str(), &table), c.newFaults ? FaultsRead : NoFaultFile)
        << c.why;
    if (c.newFaults) {
        ASSERT_EQ(table.count, c.newFaults) << c.why;
    }
}

// Each call of each kind fails once, and then from it on (as after a kill or a power
// cut when the kind is every call), for every call the Save makes; and each rename and
// unlink is carried out by the disk and answered with EIO all the same.
TEST_P(ACutOffSave, LeavesTheOldCircuitOrTheNewOneWhole)
{
    const CutCase &c = GetParam();
    Listing before, after;
    long calls[FaultKinds];
    ASSERT_NO_FATAL_FAILURE(SaveWithoutFault(c, &before, &after, calls));

    enum Mode { Onward, Once, CarriedOut };
    for (int k = 0; k < FaultKinds; k++)
        for (Mode mode : {Onward, Once, CarriedOut})
            for (long n = 1; n <= calls[k] + 1; n++) {
                if (mode == CarriedOut && k != FaultRename && k != FaultUnlink)
                    break;
                std::string at = std::string(c.why) + ": " + FaultName(FaultKind(k)) + " call " +
                                 std::to_string(n) + " of " + std::to_string(calls[k]) +
                                 (mode == Onward ? " and on"
                                  : mode == Once ? " once"
                                                 : " carried out");
                Restore(before);
                BuildNew(c.newWired, c.newFaults);
                if (mode == CarriedOut)
                    FailCallCarriedOut(FaultKind(k), n);
                else
                    FailCalls(FaultKind(k), n, mode == Onward);
                bool saved = WriteCircuit(c.typed);
                std::string stray;
                EXPECT_TRUE(OnlyItsOwnFiles(c, &stray)) << at << ": the Save changed " << stray;
                HealCalls();
                if (n > calls[k]) {
                    EXPECT_TRUE(saved) << at << ": nothing failed";
                }
                if (saved) {
                    EXPECT_EQ(List(), after) << at << ": " << Names(List());
                }
                ExpectWholeAfterOpen(c, before, after, saved, at);
            }
}

// The Open that settles each state a Save cut off anywhere leaves, itself meeting a
// fault at any call: it moves nothing on a guess, and a clean Open after it still finds
// a whole circuit; what it loaded is that circuit.
TEST_P(ACutOffSave, IsSettledByAnOpenThatMeetsFaultsItself)
{
    const CutCase &c = GetParam();
    Listing before, after;
    long calls[FaultKinds];
    ASSERT_NO_FATAL_FAILURE(SaveWithoutFault(c, &before, &after, calls));

    std::set<Listing> states;
    for (long n = 1; n <= calls[FaultAny]; n++) {
        Restore(before);
        BuildNew(c.newWired, c.newFaults);
        FailCalls(FaultAny, n, true);
        WriteCircuit(c.typed);
        HealCalls();
        states.insert(List());
    }
    for (const Listing &state : states) {
        Restore(state);
        const char *message;
        FailCalls(FaultAny, 0, false);
        ReadCircuit(c.opened, ClearCircuit, &message);
        long opened[FaultKinds];
        for (int k = 0; k < FaultKinds; k++)
            opened[k] = CallsMade(FaultKind(k));
        HealCalls();
        enum Mode { Onward, Once, CarriedOut };
        for (int k = 0; k < FaultKinds; k++)
            for (Mode mode : {Onward, Once, CarriedOut})
                for (long n = 1; n <= opened[k]; n++) {
                    if (mode == CarriedOut && k != FaultRename && k != FaultUnlink)
                        break;
                    std::string at = std::string(c.why) + ", state " + Names(state) + ": " +
                                     FaultName(FaultKind(k)) + " call " + std::to_string(n) +
                                     (mode == Onward ? " and on"
                                      : mode == Once ? " once"
                                                     : " carried out");
                    Restore(state);
                    BuildOld(false);
                    if (mode == CarriedOut)
                        FailCallCarriedOut(FaultKind(k), n);
                    else
                        FailCalls(FaultKind(k), n, mode == Onward);
                    ReadResult read = ReadCircuit(c.opened, ClearCircuit, &message);
                    std::string stray;
                    EXPECT_TRUE(OnlyItsOwnFiles(c, &stray)) << at << ": changed " << stray;
                    HealCalls();
                    std::string first =
                        read == Loaded ? std::string(data_list->Name.ch, data_list->Name.len) : "";
                    int nodes = CountNodes();
                    ExpectWholeAfterOpen(c, before, after, false, at);
                    if (read == Loaded && !first.empty()) {
                        EXPECT_EQ(first, std::string(data_list->Name.ch, data_list->Name.len))
                            << at << ": loaded what the disk does not hold";
                        EXPECT_EQ(nodes, CountNodes()) << at;
                    }
                }
    }
}

// A file written, renamed or removed is kept only once the disk says so: a Save whose
// syncing fails at any one of its calls, its files', its folder's after a rename or
// an erasure, is not a Save, whatever it left.
TEST_P(ACutOffSave, IsNoSaveWhenTheDiskDoesNotConfirmAStep)
{
    const CutCase &c = GetParam();
    Listing before, after;
    long calls[FaultKinds];
    ASSERT_NO_FATAL_FAILURE(SaveWithoutFault(c, &before, &after, calls));
    ASSERT_GT(calls[FaultFsync], 2) << c.why;
    for (long n = 1; n <= calls[FaultFsync]; n++) {
        Restore(before);
        BuildNew(c.newWired, c.newFaults);
        FailCalls(FaultFsync, n, false);
        EXPECT_FALSE(WriteCircuit(c.typed))
            << c.why << ": sync " << n << " of " << calls[FaultFsync];
        HealCalls();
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
         // A Save without wires cut off once the old element file is set aside and the
         // old node file gone; its new element file cannot take its place: a directory
         // stands there.
         BuildNew(false);
         FailCalls(FaultRename, 2, true);
         WriteCircuit("t");
         HealCalls();
         ASSERT_EQ(Names(List()), "t.ce$ t.co$ t.sv$ ");
         fs::create_directories("t.cir/full");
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

namespace
{

// A marker that names anything but the element file of the name opened is none of
// its circuit's: Open moves, makes and removes nothing and reads the pair as it stands;
// Save takes the marker's name as one of its own and saves, touching nothing outside.
struct MarkerCase {
    const char *why;
    std::string text; // what evil.sv$ holds
    bool link;        // evil.sv$ is a link to a file holding `text`
};

const MarkerCase MarkerCases[] = {
    {"up and out of the folder", "N../victim/target.txt\n", false},
    {"an absolute name", "N/tmp/victim.txt\n", false},
    {"another circuit beside it", "Nother.cir\n", false},
    {"a folder below it", "Na/b.cir\n", false},
    {"a name longer than any of ours", "N" + std::string(5000, 'e') + ".cir\n", false},
    {"its own circuit, behind a link", "Nevil.cir\n", true},
    {"a line end missing after another name", "Eother.cir", false},
    // The program writes its flags in capitals only.
    {"the nodes' flag in small letters", "nevil.cir\n", false},
    {"the elements' flag in small letters", "eevil.cir\n", false},
    {"a cut-short marker with its flag in small letters", "nevi", false},
};

using APlantedMarker = WithCases<CircuitSave, MarkerCase>;

TEST_P(APlantedMarker, MovesNoFile)
{
    const MarkerCase &c = GetParam();
    fs::create_directories("student");
    fs::create_directories("victim");
    WriteBytes("victim/target.txt", {'k', 'e', 'e', 'p'});
    ASSERT_EQ(chdir("student"), 0);
    BuildOld();
    ASSERT_TRUE(WriteCircuit("evil"));
    ASSERT_TRUE(WriteCircuit("other"));
    fs::create_directories("a");
    BuildNew(true);
    ASSERT_TRUE(WriteCircuit("new"));
    fs::rename("new.cir", "evil.ce$");
    fs::rename("new.ndt", "evil.nd$");
    Bytes text(c.text.begin(), c.text.end());
    if (c.link) {
        WriteBytes("../planted", text);
        fs::create_symlink("../planted", "evil.sv$");
    } else {
        WriteBytes("evil.sv$", text);
    }
    const Listing before = List();
    ASSERT_EQ(chdir(".."), 0);
    const Listing outside = List();
    ASSERT_EQ(chdir("student"), 0);

    const char *message = nullptr;
    EXPECT_EQ(ReadCircuit("evil", ClearCircuit, &message), Loaded) << c.why;
    EXPECT_EQ(std::string(data_list->Name.ch, data_list->Name.len), "S1") << c.why;
    EXPECT_EQ(List(), before) << c.why << ": " << Names(List());
    BuildNew(false);
    EXPECT_TRUE(WriteCircuit("evil")) << c.why;
    EXPECT_EQ(Names(List()), "a evil.cir other.cir other.ndt ") << c.why;
    EXPECT_EQ(List()["other.cir"], before.at("other.cir")) << c.why;
    ASSERT_EQ(ReadCircuit("evil", ClearCircuit, &message), Loaded) << c.why;
    EXPECT_EQ(std::string(data_list->Name.ch, data_list->Name.len), "K2") << c.why;
    ASSERT_EQ(chdir(".."), 0);
    EXPECT_EQ(List(), outside) << c.why;
    EXPECT_EQ(ReadBytes("victim/target.txt"), (Bytes{'k', 'e', 'e', 'p'})) << c.why;
}

INSTANTIATE_TEST_SUITE_P(CircuitSave, APlantedMarker, ::testing::ValuesIn(MarkerCases),
                         NamedByWhy());

// The Save's own files are made new, never through a link: a link left in one of their
// names goes as a link, and what it names is not touched. A link in the place of the
// circuit's own file is replaced by the new file. A marker that is a link is no marker
// of ours: the Save removes it as a link too.
TEST_F(CircuitSave, LinksInItsNamesAreNeverFollowed)
{
    for (const char *name : {"t.ce$", "t.nd$", "t.co$", "t.sv$", "t.cir", "t.ndt"}) {
        for (const fs::directory_entry &e : fs::directory_iterator("."))
            fs::remove_all(e.path());
        BuildOld();
        ASSERT_TRUE(WriteCircuit("t"));
        bool own = fs::path(name).extension() == ".cir" || fs::path(name).extension() == ".ndt";
        if (own) {
            fs::rename(name, "target"); // the link names the circuit's file
        }
        fs::remove(name);
        fs::create_symlink(own ? "target" : "nowhere", name);
        const Bytes target = ReadBytes("target");
        BuildNew(true);
        ASSERT_TRUE(WriteCircuit("t")) << name;
        EXPECT_FALSE(fs::exists("nowhere")) << name << ": nothing made through the link";
        EXPECT_EQ(ReadBytes("target"), target) << name << ": what the link names is kept";
        for (const char *circuit : {"t.cir", "t.ndt"})
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(circuit)))
                << name << ": " << circuit;
        EXPECT_EQ(Names(List()), own ? "t.cir t.ndt target " : "t.cir t.ndt ") << name;
        const char *message;
        ASSERT_EQ(ReadCircuit("t", ClearCircuit, &message), Loaded) << name;
        EXPECT_EQ(std::string(data_list->Name.ch, data_list->Name.len), "K2") << name;
        EXPECT_EQ(CountNodes(), 2) << name;
    }
}

// What an Open of the name finds, in words: the first element's name and the number of
// nodes ("S1 4": the old circuit, "K2 2": the new one), or "none" when it does not load.
std::string Found(const char *typed)
{
    const char *message;
    if (ReadCircuit(typed, ClearCircuit, &message) != Loaded)
        return "none";
    return std::string(data_list->Name.ch, data_list->Name.len) + " " +
           std::to_string(CountNodes());
}

// Two programs saving one name at the same moment, over and over: each Save is whole
// or refused, what the disk then holds is a whole circuit of one of them (the one that
// said it saved when only one did), and nothing of either Save is left.
TEST_F(CircuitSave, TwoProgramsSavingOneNameAtOnceNeverMix)
{
    BuildOld(true);
    ASSERT_TRUE(WriteCircuit("t"));
    for (int round = 0; round < 100; round++) {
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        fflush(nullptr);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        bool mine = child != 0;
        // Each program its own circuit, the old one with two wires, the new with one;
        // both start on the same byte through the pipe.
        if (mine)
            BuildOld(round % 2 == 0);
        else
            BuildNew(true);
        char byte = 0;
        if (mine) {
            ASSERT_EQ(write(go[1], &byte, 1), 1);
        } else if (read(go[0], &byte, 1) != 1) {
            _exit(9);
        }
        close(go[0]);
        close(go[1]);
        bool saved = WriteCircuit("t");
        if (!mine)
            _exit(saved ? 1 : 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        bool theirs = WEXITSTATUS(status) == 1;
        ASSERT_NE(WEXITSTATUS(status), 9);
        std::string mine_found = round % 2 == 0 ? "S1 4" : "S1 0", found = Found("t");
        std::string at = "round " + std::to_string(round) + ": " + found;
        EXPECT_TRUE(found == mine_found || found == "K2 2") << at;
        if (saved && !theirs) {
            EXPECT_EQ(found, mine_found) << at << ": only this one said it saved";
        }
        if (theirs && !saved) {
            EXPECT_EQ(found, "K2 2") << at << ": only the other one said it saved";
        }
        EXPECT_TRUE(saved || theirs) << at << ": the two waited for each other";
        std::string names = Names(List());
        EXPECT_TRUE(names == "t.cir t.ndt " || names == "t.cir ") << at << ": " << names;
    }
}

// A Save of a name another program is saving waits a short time for it, then answers
// that it could not, with every file as that program has it.
TEST_F(CircuitSave, WaitsForAnotherProgramsSaveAndThenGivesUp)
{
    BuildOld();
    ASSERT_TRUE(WriteCircuit("t"));
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The other program, in the middle of its Save of "t": it holds the lock, and
        // holds it until the test is over.
        DosLock *lock = nullptr;
        char byte = TakeSaveLock("t", true, &lock) && lock != nullptr ? 1 : 0;
        if (write(held[1], &byte, 1) != 1)
            _exit(9);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    const Listing before = List();
    BuildNew(true);
    EXPECT_FALSE(WriteCircuit("t"));
    EXPECT_EQ(List(), before);
    const char *message;
    EXPECT_EQ(ReadCircuit("t", ClearCircuit, &message), NotOpened) << "Open waits too";
    EXPECT_STREQ(message, "I/O error occured");
    EXPECT_EQ(List(), before);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(Found("t"), "S1 4") << "the lock goes with the program";
    close(held[0]);
    close(held[1]);
}

// A marker whole beside new files cut short (a disk that said it kept them and did
// not, or anyone who can write the folder): at every state a Save cut off leaves with
// its marker, each new file (the fault file too) cut to every shorter length, or as long
// but of other bytes, is a Save not committed. The old circuit comes back whole with its
// own faults, or, where the new node file is in place already and neither circuit can be
// whole with its faults, nothing is touched.
TEST_F(CircuitSave, NewFilesCutShortBesideTheirMarkerAreNeverInstalled)
{
    BuildOld(true, 1);
    ASSERT_TRUE(WriteCircuit("t"));
    const Listing old = List();
    BuildNew(true, 2);
    FailCalls(FaultAny, 0, false);
    ASSERT_TRUE(WriteCircuit("t"));
    const long calls = CallsMade(FaultAny);
    HealCalls();
    std::set<Listing> states;
    for (long n = 1; n <= calls; n++) {
        Restore(old);
        BuildNew(true, 2);
        FailCalls(FaultAny, n, true);
        WriteCircuit("t");
        HealCalls();
        Listing state = List();
        if (state.count("t.sv$") != 0)
            states.insert(state);
    }
    ASSERT_GE(states.size(), 2u);
    int tried = 0;
    for (const Listing &state : states)
        for (const char *name : {"t.ce$", "t.nd$", "t.fl$"}) {
            if (state.count(name) == 0)
                continue;
            const Bytes whole = state.at(name);
            for (size_t length = 0; length <= whole.size(); length++) {
                Listing spoilt = state;
                if (length < whole.size())
                    spoilt[name].resize(length);
                else
                    spoilt[name].back() ^= 0x55; // as long, another byte
                Restore(spoilt);
                std::string at = Names(state) + name + " of " + std::to_string(length);
                std::string found = Found("t");
                tried++;
                if (found == "none") {
                    EXPECT_EQ(List(), spoilt) << at << ": moved on a guess";
                    EXPECT_EQ(state.count("t.nd$"), 0u) << at << ": the old circuit was there";
                } else {
                    EXPECT_EQ(found, "S1 4") << at;
                    EXPECT_EQ(List(), old) << at;
                }
            }
        }
    EXPECT_GT(tried, 50);
}

// A marker left by a Save of an exercise cut off once the old element file was set
// aside, rewritten as earlier forms wrote it: the Save was committed, and settling
// finishes it, never taking the set-aside element file for a stale one, and installs the
// new fault file that a marker without its sum does not vouch for. A fault file beside a
// marker that says the Save wrote none is none of the Save's.
TEST_F(CircuitSave, MarkersOfEveryFormAreFinished)
{
    struct Case {
        const char *why;
        std::string (*marker)(const std::string &written);
        const char *left;
        int faults;
    };
    // clang-format off
    const Case cases[] = {
        {"as written",                          [](const std::string &m) { return m; },
                                                "t.cir t.flt t.ndt ", 2},
        {"the first line alone",                [](const std::string &) {
                                                    return std::string("Nt.cir\n"); },
                                                "t.cir t.flt t.ndt ", 2},
        {"the sums without the faults' entry",  [](const std::string &m) {
                                                    std::string t = m.substr(0, m.rfind(' '));
                                                    return t.substr(0, t.rfind(' ')) + "\n"; },
                                                "t.cir t.flt t.ndt ", 2},
        {"no faults said, a fault file beside", [](const std::string &m) {
                                                    std::string t = m.substr(0, m.rfind(' '));
                                                    return t.substr(0, t.rfind(' ')) + " -\n"; },
                                                "t.cir t.ndt ", 0},
    };
    // clang-format on
    for (const Case &c : cases) {
        for (const fs::directory_entry &e : fs::directory_iterator("."))
            fs::remove_all(e.path());
        BuildOld(true, 1);
        ASSERT_TRUE(WriteCircuit("t"));
        BuildNew(true, 2);
        FailCalls(FaultRename, 3, true);
        EXPECT_FALSE(WriteCircuit("t"));
        HealCalls();
        ASSERT_EQ(Names(List()), "t.ce$ t.co$ t.fl$ t.fo$ t.nd$ t.ndt t.sv$ ") << c.why;
        Bytes written = ReadBytes("t.sv$");
        std::string text = c.marker(std::string(written.begin(), written.end()));
        WriteBytes("t.sv$", Bytes(text.begin(), text.end()));
        EXPECT_EQ(Found("t"), "K2 2") << c.why;
        EXPECT_EQ(Names(List()), c.left) << c.why;
        FaultTable table = {};
        ASSERT_EQ(ReadFaultFile("t.flt", &table), c.faults ? FaultsRead : NoFaultFile) << c.why;
        EXPECT_EQ(table.count, c.faults) << c.why;
    }
}

// A node file that fails while it is read leaves the elements without wires, said so:
// what is in memory then is not what the disk holds.
TEST_F(CircuitSave, ANodeFileThatFailsToReadIsSaid)
{
    BuildOld();
    ASSERT_TRUE(WriteCircuit("t"));
    const char *message;
    FailCalls(FaultRead, 0, false);
    ASSERT_EQ(ReadCircuit("t", ClearCircuit, &message), Loaded);
    const long reads = CallsMade(FaultRead);
    // The last read is the node file's.
    FailCalls(FaultRead, reads, false);
    EXPECT_EQ(ReadCircuit("t", ClearCircuit, &message), NodesFailed);
    HealCalls();
    EXPECT_STREQ(message, "I/O error occured");
    EXPECT_EQ(CountElements(), 3);
    EXPECT_EQ(CountNodes(), 0);
}

} // namespace
