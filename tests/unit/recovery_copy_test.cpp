// The recovery copy as the main loop keeps it: when it is written and when not, a copy
// cut off at any step of its writing, and a copy offered back with its file name,
// neutral row and faults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "faulty_disk.h"
#include "files/circuit_names.h"
#include "files/circuit_read.h"
#include "files/fault_file.h"
#include "files/recovery_copy.h"
#include "files/window_title.h"
#include "platform/dos.h"
#include "platform/feed.h"
#include "platform/file_calls.h"
#include "platform/graph.h"
#include "platform/state_folder.h"
#include "test_files.h"
#include "test_host.h"
#include "test_screen.h"

namespace fs = std::filesystem;

namespace
{

class RecoveryCopy : public InTestDirectory
{
  protected:
    void SetUp() override
    {
        InTestDirectory::SetUp();
        TestHostReset();
        TestScreenOn();
        TestCircuitAtRest();
        TestClock = 10 * 360000;
        // The title told afresh: what an earlier test told stays in the program's memory.
        TitleFileCleared();
        UpdateWindowTitle();
        KeepRecoveryIn("rc");
        ASSERT_FALSE(OfferRecovery()); // no folder yet: nothing to offer, nothing asked
    }
    void TearDown() override
    {
        HealCalls();
        TestOnPoll = nullptr;
        InTestDirectory::TearDown();
    }
};

int Shade;
// What an edit does to the screen: the copy's timing follows what is shown.
void ScreenChanges()
{
    putpixel(630, 345, ++Shade % 16);
}

void Pass(uint32_t hundredths)
{
    TestClock += hundredths;
    KeepRecoveryCopy();
}

// The circuit as a file holds it: every record field a Save writes, the neutral row and
// the faults.
std::string CircuitText()
{
    std::string t = "neutral " + std::to_string(NeutralRow) + "\n";
    for (const Element *e = data_list; e != nullptr; e = e->Next)
        t += std::string(e->Name.ch, e->Name.len) + " " + std::to_string(e->Posx) + "," +
             std::to_string(e->Posy) + " kind " + std::to_string(e->OrigKind) + " Downcon " +
             std::to_string(e->Posy == NeutralRow ? 0 : e->Downcon) + " Delay " +
             std::to_string(IsTimerKind(e->OrigKind) ? e->Delay : 0) + "\n";
    for (const Node *n = Node_list; n != nullptr; n = n->Next)
        t += "node " + std::to_string(n->x) + "," + std::to_string(n->y) + " to " +
             std::to_string(n->Partner->x) + "," + std::to_string(n->Partner->y) + " downcon " +
             std::to_string(n->downcon) + "\n";
    for (int i = 0; i < Faults.count; i++)
        t += "fault " + FaultPlaceText(Faults.list[i].place) + " " +
             FaultKindWord(Faults.list[i].kind) + "\n";
    return t;
}

// The drawing in memory, as one of the circuits below builds it, with changes unsaved.
void (*Drawn)();

std::string Unsaved(void (*build)())
{
    ClearCircuit();
    NeutralRow = 7;
    build();
    Drawn = build;
    CircuitSaved = 0;
    ScreenChanges();
    return CircuitText();
}

void CircuitA()
{
    StoreElement("S1", 0, 0, 0, PushButtonNO);
    StoreElement("K1", 0, 7, 0, Coil);
    AddConnection(1, 1, 2, 1);
}

// The element at a cell of the circuit.
const Element *At(int x, int y)
{
    for (const Element *e = data_list; e != nullptr; e = e->Next)
        if (e->Posx == x && e->Posy == y)
            return e;
    return nullptr;
}

// B is an exercise: its timer burnt.
void CircuitB()
{
    StoreElement("S2", 1, 0, 0, ContactNC);
    StoreElement("T1", 1, 7, 30, OnDelayTimer);
    AddFault(ElementPlace(At(1, 7)), Burnt);
}

// B with a second fault, and the same records.
void CircuitBWelded()
{
    CircuitB();
    AddFault(ElementPlace(At(1, 0)), StaysClosed);
}

// The circuit the copy holds, read as the next start reads it; the drawing in memory is
// drawn again afterwards.
bool CopyHolds(const std::string &want)
{
    Bytes info = ReadBytes("rc/copy.inf");
    if (info.size() < 10)
        return false;
    std::string pair = std::string("rc\\copy") + char(info[4]);
    const char *message = nullptr;
    bool read = ReadCircuit(pair.c_str(), ClearCircuit, &message) == Loaded &&
                ReadFaultsBeside(pair.c_str()) != FaultsUnreadable;
    std::string got = CircuitText();
    ClearCircuit();
    NeutralRow = 7;
    Drawn();
    CircuitSaved = 0;
    return read && got == want;
}

bool NoCopy()
{
    for (const fs::directory_entry &e : fs::directory_iterator("rc"))
        if (e.path().filename() != "lock")
            return false;
    return true;
}

TEST_F(RecoveryCopy, FollowsTheCircuitOnceTheScreenRestsAndAtMostFiveSecondsApart)
{
    std::string a = Unsaved(CircuitA);
    Pass(0);
    Pass(90);
    EXPECT_FALSE(fs::exists("rc/copy.inf")) << "the screen has not rested a second";
    Pass(20);
    EXPECT_TRUE(CopyHolds(a)) << "a second at rest";

    std::string b = Unsaved(CircuitB);
    Pass(0); // the next pass sees the change
    for (int i = 0; i < 9; i++) {
        ScreenChanges();
        Pass(50);
    }
    EXPECT_TRUE(CopyHolds(a)) << "4.5 s of changes on the screen: not yet";
    ScreenChanges();
    Pass(50);
    EXPECT_TRUE(CopyHolds(b)) << "five seconds after the change";

    // A fault placed is a change of its own, though no record changed.
    b = Unsaved(CircuitBWelded);
    Pass(0);
    Pass(200);
    EXPECT_TRUE(CopyHolds(b)) << "a fault placed";

    FailCalls(FaultAny, 0, false);
    ScreenChanges();
    Pass(0);
    Pass(200);
    EXPECT_TRUE(NamesChanged().empty()) << "the circuit is the copy's: nothing written";
    HealCalls();

    CircuitSaved = 1;
    Pass(0);
    EXPECT_TRUE(NoCopy()) << "nothing unsaved, no copy, no faults of one";
    EXPECT_EQ(TestBeeps, 0);
    EXPECT_EQ(CircuitSaved, 1);
}

TEST_F(RecoveryCopy, CutOffAtAnyStepLeavesTheOneBeforeWhole)
{
    std::string a = Unsaved(CircuitA);
    Pass(0);
    Pass(200);
    ASSERT_TRUE(CopyHolds(a));
    // The steps of one copy, counted on a write of B that is then taken back to A.
    std::string b = Unsaved(CircuitB);
    FailCalls(FaultAny, 0, false);
    Pass(0);
    Pass(200);
    long steps = CallsMade(FaultAny);
    HealCalls();
    ASSERT_TRUE(CopyHolds(b));
    ASSERT_GT(steps, 4);
    Unsaved(CircuitA);
    Pass(0);
    Pass(200);
    ASSERT_TRUE(CopyHolds(a));

    std::string title = TestTitle;
    // Each call fails from then on (a kill or a power cut), or once (a disk that fails
    // and recovers); after either, the start finds one whole copy.
    for (bool rest : {true, false}) {
        bool committed = false; // an earlier cut left the new copy
        for (long n = 1; n <= steps; n++) {
            std::string at = (rest ? "cut off at step " : "a fault at step ") + std::to_string(n);
            Unsaved(CircuitB);
            FailCalls(FaultAny, n, rest);
            Pass(0);
            Pass(200);
            HealCalls();
            // After a cut, the old copy until the record names the new one; the new one
            // from then on.
            bool old = CopyHolds(a);
            EXPECT_TRUE(old || CopyHolds(b)) << at;
            if (rest) {
                EXPECT_FALSE(old && committed) << at;
                committed |= !old;
            }
            EXPECT_EQ(CircuitSaved, 0);
            // The next try, once the fault is gone, writes the new copy after all.
            Pass(600);
            EXPECT_TRUE(CopyHolds(b)) << "the write after " << at;
            Unsaved(CircuitA);
            Pass(0);
            Pass(200);
            ASSERT_TRUE(CopyHolds(a)) << at;
        }
    }
    EXPECT_EQ(TestBeeps, 0) << "a copy that fails is silent";
    EXPECT_EQ(TestTitle, title);
}

// An exercise of dol.cir kept as a copy, with N shifted and nothing on the loads' row
// (the row is all that says where it stands); then the next start, as it finds the copy,
// answered Yes, and a message after it answered with Enter when `told`. What was drawn.
std::string RecoverAnExercise(void (*spoil)(), bool told)
{
    ClearCircuit();
    StoreElement("S1", 0, 0, 0, ContactNO);
    NeutralRow = 10;
    AddFault(ElementPlace(data_list), StaysOpen);
    CircuitSaved = 0;
    std::string drawn = CircuitText();
    TitleFileRecovered("dol.cir");
    ScreenChanges();
    Pass(0);
    Pass(200);
    spoil();

    ClearCircuit();
    NeutralRow = 7;
    CircuitSaved = 1;
    TitleFileCleared();
    TestOnPoll = [told, polls = 0]() mutable {
        FeedMouse(325, 136, ++polls > 2); // Yes
        if (told)
            FeedKey(13);
    };
    EXPECT_TRUE(OfferRecovery());
    TestOnPoll = nullptr;
    EXPECT_EQ(NeutralRow, 10);
    EXPECT_EQ(CircuitSaved, 0);
    EXPECT_STREQ(TitleFileName(), "dol.cir");
    return drawn;
}

TEST_F(RecoveryCopy, YesGivesBackTheNeutralRowTheFileNameAndTheFaults)
{
    EXPECT_EQ(CircuitText(), RecoverAnExercise([] {}, false));
    EXPECT_EQ(Faults.count, 1);
    EXPECT_EQ(TestTitle, "*dol.cir - fault-finding: 1 fault - Talven");
}

// A record whose neutral row no circuit file can hold: the copy comes back with its own.
TEST_F(RecoveryCopy, ARecordedRowNoFileCanHoldIsNotTaken)
{
    ClearCircuit();
    StoreElement("S1", 0, 0, 0, ContactNO);
    NeutralRow = 10;
    CircuitSaved = 0;
    TitleFileRecovered("dol.cir");
    ScreenChanges();
    Pass(0);
    Pass(200);
    Bytes info = ReadBytes("rc/copy.inf");
    info.at(6) = info.at(7) = 0xFF;
    WriteBytes("rc/copy.inf", info);

    ClearCircuit();
    NeutralRow = 7;
    CircuitSaved = 1;
    TitleFileCleared();
    TestOnPoll = [polls = 0]() mutable { FeedMouse(325, 136, ++polls > 2); }; // Yes
    EXPECT_TRUE(OfferRecovery());
    TestOnPoll = nullptr;
    EXPECT_EQ(NeutralRow, 7);
    EXPECT_EQ(CountElements(), 1);
}

// The copy's fault file spoilt: the circuit still comes back, without faults, as Open
// brings a circuit whose fault file cannot be read.
void SpoilTheFaultFile()
{
    Bytes info = ReadBytes("rc/copy.inf");
    WriteBytes(std::string("rc/copy") + char(info.at(4)) + ".flt", {'T', 'F', 'L', 'T', 1});
}

TEST_F(RecoveryCopy, AnUnreadableFaultFileLeavesTheCircuitWithoutFaults)
{
    std::string drawn = RecoverAnExercise(SpoilTheFaultFile, true);
    EXPECT_EQ(CircuitText() + "fault 0,0 open\n", drawn);
    EXPECT_EQ(Faults.count, 0);
    EXPECT_EQ(TestTitle, "*dol.cir - Talven");
}

// The files of the folder besides its lock, by name.
std::string CopyFiles()
{
    std::set<std::string> names;
    for (const fs::directory_entry &e : fs::directory_iterator("rc"))
        if (e.path().filename() != "lock")
            names.insert(e.path().filename().string());
    std::string list;
    for (const std::string &name : names)
        list += name + " ";
    return list;
}

// The two pairs take turns, so that the one the record names stands whole while the
// other is written; the one before goes, its faults with it, once the record names the
// new one (a cut before that leaves it, as the test of cuts shows).
TEST_F(RecoveryCopy, ThePairsTakeTurnsAndThePreviousOneGoes)
{
    const char *const pairs[] = {"copy.inf copya.cir copya.ndt ", "copy.inf copyb.cir copyb.flt ",
                                 "copy.inf copya.cir copya.ndt "};
    void (*const circuits[])() = {CircuitA, CircuitB, CircuitA};
    for (int k = 0; k < 3; k++) {
        std::string drawn = Unsaved(circuits[k]);
        Pass(0);
        Pass(200);
        EXPECT_TRUE(CopyHolds(drawn)) << "copy " << k;
        EXPECT_EQ(CopyFiles(), pairs[k]) << "copy " << k;
    }
}

// A copy whose node file cannot be read is still the user's elements: it is offered,
// and Yes gives them back without their wires.
TEST_F(RecoveryCopy, ACopyWithoutReadableWiresIsOfferedWithItsElements)
{
    Unsaved(CircuitA);
    Pass(0);
    Pass(200);
    ASSERT_TRUE(fs::exists("rc/copya.ndt"));
    fs::remove("rc/copya.ndt");
    fs::create_directory("rc/copya.ndt");
    ClearCircuit();
    CircuitSaved = 1;
    TestOnPoll = [polls = 0]() mutable { FeedMouse(325, 136, ++polls > 2); }; // Yes
    EXPECT_TRUE(OfferRecovery());
    EXPECT_EQ(CountElements(), 2);
    EXPECT_EQ(Node_list, nullptr);
    EXPECT_EQ(CircuitSaved, 0);
}

// Another program holds the folder: this one keeps nothing there, and its clean end
// takes nothing of the other's away.
TEST_F(RecoveryCopy, ACleanEndLeavesTheCopyOfAProgramThatHoldsTheFolder)
{
    ASSERT_TRUE(TakeStateFolder("rc")); // the other program, through a lock of its own
    WriteBytes("rc/copy.inf", {'T', 'L', 'V', 'R', 'a', 0, 7, 0, 0, 0});
    WriteBytes("rc/copya.cir", {3, '@', '#', '$', 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::string others = CopyFiles();
    Unsaved(CircuitB);
    Pass(0);
    Pass(200);
    EndRecovery();
    EXPECT_EQ(CopyFiles(), others);
}

// A copy the disk does not confirm, to its last sync, is no copy: it is written again.
TEST_F(RecoveryCopy, ACopyTheDiskDoesNotConfirmIsWrittenAgain)
{
    Unsaved(CircuitB);
    FailCalls(FaultFsync, 0, false);
    Pass(0);
    Pass(200);
    const long syncs = CallsMade(FaultFsync);
    HealCalls();
    Unsaved(CircuitA);
    Pass(0);
    Pass(200);
    std::string b = Unsaved(CircuitB);
    FailCalls(FaultFsync, syncs, false);
    Pass(0);
    Pass(200);
    FailCalls(FaultAny, 0, false);
    Pass(600);
    EXPECT_FALSE(NamesChanged().empty()) << "no second try";
    HealCalls();
    EXPECT_TRUE(CopyHolds(b));
}

// ---- the folder and the record as the next start finds them ---------------------------
int RunInChild(void (*body)())
{
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char *RecordedName; // the file name the copy's record keeps
void WriteCopyOfA()
{
    Unsaved(CircuitA);
    TitleFileRecovered(RecordedName);
    Pass(0);
    Pass(200);
    _exit(fs::exists("rc/copy.inf") ? 0 : 1);
}

// Another owner, as lstat reports the folder.
int LstatOtherOwner(const char *path, struct stat *st)
{
    int r = SystemCalls.lstat(path, st);
    if (r == 0 && fs::path(path).filename() == "rc")
        st->st_uid += 1;
    return r;
}
bool OtherOwner;

// The next start, its standard error in "err": 1 when the copy was offered (and taken),
// 0 when not. It then has a copy of its own due.
void NextStart()
{
    if (freopen("err", "w", stderr) == nullptr)
        _exit(9);
    if (OtherOwner)
        Sys.lstat = LstatOtherOwner;
    ClearCircuit();
    CircuitSaved = 1;
    KeepRecoveryIn("rc");
    TestOnPoll = [polls = 0]() mutable { FeedMouse(325, 136, ++polls > 2); }; // Yes
    bool offered = OfferRecovery();
    TestOnPoll = nullptr;
    Unsaved(CircuitB);
    Pass(0);
    Pass(200);
    fflush(stderr);
    _exit(offered ? 1 : 0);
}

std::string Listing(const char *folder)
{
    std::string names;
    for (const fs::directory_entry &e : fs::directory_iterator(folder))
        names +=
            e.path().filename().string() + " " + std::to_string(fs::file_size(e.path())) + "\n";
    return names;
}

TEST_F(RecoveryCopy, IsKeptAndOfferedOnlyInAFolderOfTheUsersAloneNamingABareFile)
{
    struct Case {
        const char *why;
        void (*spoil)(); // what is done to the folder between the two programs
        const char *name;
        bool offered;
    };
    // clang-format off
    const Case cases[] = {
        {"the user's own folder",           [] {},                          "dol.cir", true},
        {"a link to a folder",              [] { fs::rename("rc", "real");
                                                 fs::create_directory_symlink("real", "rc"); },
                                                                            "dol.cir", false},
        {"writable by others",              [] { fs::permissions("rc", fs::perms::others_write,
                                                                 fs::perm_options::add); },
                                                                            "dol.cir", false},
        {"writable by the group",           [] { fs::permissions("rc", fs::perms::group_write,
                                                                 fs::perm_options::add); },
                                                                            "dol.cir", false},
        {"another user's",                  [] { OtherOwner = true; },      "dol.cir", false},
        {"a record naming a path",          [] {},                          "../work/report.pdf", false},
        {"a record naming a program path",  [] {},                          "C:\\tmp\\dol.cir", false},
        {"a record naming a parent folder", [] {},                          "..", false},
    };
    // clang-format on
    for (const Case &c : cases) {
        fs::remove_all("rc");
        fs::remove_all("real");
        OtherOwner = false;
        RecordedName = c.name;
        ASSERT_EQ(RunInChild(WriteCopyOfA), 0) << c.why;
        c.spoil();
        const std::string before = Listing("rc");
        EXPECT_EQ(RunInChild(NextStart), c.offered ? 1 : 0) << c.why;
        std::ifstream err("err");
        std::string told((std::istreambuf_iterator<char>(err)), {});
        // A folder unfit for use is told of, once, and nothing is kept in it.
        bool unfit = !c.offered && std::string(c.name) == "dol.cir";
        EXPECT_EQ(told.empty(), !unfit) << c.why << ": " << told;
        EXPECT_EQ(told.find("talven:"), told.rfind("talven:")) << c.why << ": " << told;
        if (unfit)
            EXPECT_EQ(Listing("rc"), before) << c.why;
        else
            EXPECT_NE(Listing("rc"), before) << c.why << ": the copy of the next start";
    }
}

// A copy the disk cannot give back now is the user's work all the same: whichever read
// of the next start fails, from then on, the copy stays (offered without its wires when
// only those fail), nothing of that session is written over it, and it is told why.
long FailReadsFrom;
void StartWithReadsFailing()
{
    if (freopen("err", "w", stderr) == nullptr)
        _exit(9);
    ClearCircuit();
    CircuitSaved = 1;
    KeepRecoveryIn("rc");
    TestOnPoll = [polls = 0]() mutable {
        FeedMouse(325, 136, ++polls > 2); // Yes
        FeedKey(13);                      // past "Fault file not readable"
    };
    FailCalls(FaultRead, FailReadsFrom, true);
    bool offered = OfferRecovery();
    bool all_read = CallsMade(FaultRead) < FailReadsFrom;
    HealCalls();
    TestOnPoll = nullptr;
    if (offered && CountElements() == 0)
        _exit(9);
    Unsaved(CircuitB);
    Pass(0);
    Pass(200);
    fflush(stderr);
    _exit((offered ? 1 : 0) | (all_read ? 2 : 0));
}

TEST_F(RecoveryCopy, ACopyThatCannotBeReadNowStaysForTheNextStart)
{
    RecordedName = "dol.cir";
    ASSERT_EQ(RunInChild(WriteCopyOfA), 0);
    const std::string kept = Listing("rc");
    int got = 0;
    for (FailReadsFrom = 1; !(got & 2); FailReadsFrom++) {
        got = RunInChild(StartWithReadsFailing);
        ASSERT_TRUE(got >= 0 && got < 4) << "read " << FailReadsFrom << ": " << got;
        std::ifstream err("err");
        std::string told((std::istreambuf_iterator<char>(err)), {});
        if (got & 1) {
            fs::remove_all("rc");
            ASSERT_EQ(RunInChild(WriteCopyOfA), 0);
            continue;
        }
        EXPECT_NE(told.find("cannot be read now: it is kept"), std::string::npos)
            << "read " << FailReadsFrom << ": " << told;
        EXPECT_EQ(Listing("rc"), kept) << "read " << FailReadsFrom;
    }
    EXPECT_GT(FailReadsFrom, 3);
}

} // namespace
