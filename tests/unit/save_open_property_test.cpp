// save_open_property_test.cpp: whatever the editor draws opens again exactly as it was
// saved, and saving it again writes the same bytes. Drawing sessions are made at random
// from a seed, step by step, through the operations the placement and wiring modes and
// the neutral-rail shift run themselves.
#include "case_table.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "editor/neutral_shift.h"
#include "editor/placement.h"
#include "editor/wiring.h"
#include "files/circuit_file.h"
#include "files/circuit_read.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "test_host.h"
#include "test_screen.h"
#include "ui/artwork.h"
#include "ui/palette.h"
#include "ui/pointer.h"

namespace fs = std::filesystem;

namespace
{

// ---- steps of a drawing session ---------------------------------------------------------
// Cells and nodes are in view coordinates, as the modes take them: cells c 0-7, r 0-7;
// nodes i 1-8 (left of x = 100 the mode ends), j 0-9.
enum StepKind { PutStep, DeleteStep, WireStep, UnwireStep, ShiftStep, ViewStep, SaveOpenStep };

struct Step {
    StepKind what;
    int a, b, c, d; // a cell (a, b); two nodes (a, b) and (c, d); view pages (a, b); a shift a
    uint8_t kind;
    int16_t time;
    std::string name;
};

Step Put(int c, int r, uint8_t kind, const char *name, int16_t time = 1)
{
    return {PutStep, c, r, 0, 0, kind, time, name};
}
Step Delete(int c, int r)
{
    return {DeleteStep, c, r, 0, 0, 0, 0, ""};
}
Step Wire(int a, int b, int c, int d) // first picked (a, b)
{
    return {WireStep, a, b, c, d, 0, 0, ""};
}
Step Unwire(int a, int b, int c, int d)
{
    return {UnwireStep, a, b, c, d, 0, 0, ""};
}
Step Shift(int rows)
{
    return {ShiftStep, rows, 0, 0, 0, 0, 0, ""};
}
Step View(int column_page, int row_page)
{
    return {ViewStep, column_page, row_page, 0, 0, 0, 0, ""};
}
Step SaveOpen()
{
    return {SaveOpenStep, 0, 0, 0, 0, 0, 0, ""};
}

// A step as the code that makes it, so a failing session can be pasted into a case.
std::string Describe(const Step &s)
{
    std::ostringstream o;
    switch (s.what) {
    case PutStep:
        o << "Put(" << s.a << ", " << s.b << ", " << int(s.kind) << ", \"" << s.name << "\", "
          << s.time << ")";
        break;
    case DeleteStep:
        o << "Delete(" << s.a << ", " << s.b << ")";
        break;
    case WireStep:
    case UnwireStep:
        o << (s.what == WireStep ? "Wire(" : "Unwire(") << s.a << ", " << s.b << ", " << s.c << ", "
          << s.d << ")";
        break;
    case ShiftStep:
        o << "Shift(" << s.a << ")";
        break;
    case ViewStep:
        o << "View(" << s.a << ", " << s.b << ")";
        break;
    case SaveOpenStep:
        o << "SaveOpen()";
        break;
    }
    return o.str();
}

std::string Describe(const std::vector<Step> &steps)
{
    std::string s;
    for (const Step &step : steps)
        s += "    " + Describe(step) + ",\n";
    return s;
}

// ---- what the exit listing prints of the lists ----------------------------------------
std::string Listing()
{
    std::ostringstream o;
    for (const Element *e = data_list; e != nullptr; e = e->Next)
        o << "element " << std::string(e->Name.ch, e->Name.len) << " Posx " << e->Posx << " Posy "
          << e->Posy << " nn " << int(e->nn) << " Upcon " << e->Upcon << " Downcon " << e->Downcon
          << "\n";
    for (const Node *n = Node_list; n != nullptr; n = n->Next) {
        o << "node " << n->x << "," << n->y << " nn " << int(n->nn) << " Partner ";
        if (n->Partner == nullptr)
            o << "none";
        else
            o << n->Partner->x << "," << n->Partner->y;
        o << " downcon " << n->downcon;
        if (n->Partner != nullptr && n->Partner->Partner != n)
            o << " (not its partner's partner)";
        o << "\n";
    }
    return o.str();
}

// ---- Save and Open ------------------------------------------------------------------
struct FileImage {
    bool exists;
    std::string bytes;
    bool operator==(const FileImage &) const = default;
};

FileImage Snapshot(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {false, ""};
    return {true,
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

// The neutral row is not in the files: Open takes the lowest element's row, 7 at least.
uint16_t RowOpenGives()
{
    int row = 7;
    for (const Element *e = data_list; e != nullptr; e = e->Next)
        row = e->Posy > row ? e->Posy : row;
    return uint16_t(row);
}

// The element file a second Save writes when Open gave the neutral row `row`: Save
// clears the Downcon of every element on that row (Posy at offset 6 of a record,
// Downcon at 8). Only when the saved neutral row was another does that change a byte.
std::string SavedAgain(std::string cir, uint16_t row)
{
    for (size_t at = 13; at + 13 <= cir.size(); at += 13)
        if (uint8_t(cir[at + 6]) == (row & 255) && uint8_t(cir[at + 7]) == row >> 8)
            cir[at + 8] = cir[at + 9] = 0;
    return cir;
}

// "" when the circuit came back as saved and a second save wrote the same bytes.
std::string SaveAndOpen()
{
    if (!WriteCircuit("s"))
        return "Save failed";
    // Save itself takes the wires off the loads' feet; the listing is of what it wrote.
    std::string saved = Listing();
    uint16_t row = RowOpenGives();
    FileImage cir = Snapshot("s.cir"), ndt = Snapshot("s.ndt");

    const char *message = nullptr;
    ReadResult read = ReadCircuit("s", ClearCircuit, &message);
    if (read != Loaded)
        return std::string("Open answered \"") + (message ? message : "") +
               "\"; the circuit saved was:\n" + saved;
    std::string opened = Listing();
    if (opened != saved)
        return "Open gave another circuit. Saved:\n" + saved + "Opened:\n" + opened;
    if (NeutralRow != row)
        return "Open gave the neutral row " + std::to_string(NeutralRow) + ", not " +
               std::to_string(row) + "; the circuit:\n" + saved;

    if (!WriteCircuit("s"))
        return "the second Save failed";
    cir.bytes = SavedAgain(cir.bytes, row);
    if (!(Snapshot("s.cir") == cir))
        return "saving again changed the element file; the circuit:\n" + saved;
    if (!(Snapshot("s.ndt") == ndt))
        return "saving again changed the node file; the circuit:\n" + saved;
    return "";
}

// ---- applying a step as the editor does ---------------------------------------------
// What the sessions have drawn, so that a generator that stopped reaching a feature
// shows.
struct Drawn {
    long puts, replaced, deleted;
    long wires, rightToLeft, routes, verticals, stored, crowded, removed;
    long shifts, opened;
    long rowBelowAll; // Saves with the neutral row shifted below every element
};

Element *ElementAt(int column, int row)
{
    for (Element *e = data_list; e != nullptr; e = e->Next)
        if (e->Posx == column && e->Posy == row)
            return e;
    return nullptr;
}

int NodesAt(uint16_t x, uint16_t y)
{
    int count = 0;
    for (const Node *n = Node_list; n != nullptr; n = n->Next)
        count += n->x == x && n->y == y;
    return count;
}

bool ConnectionBetween(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
{
    for (const Node *n = Node_list; n != nullptr; n = n->Next)
        if (n->x == x1 && n->y == y1 && n->Partner->x == x2 && n->Partner->y == y2)
            return true;
    return false;
}

long DownconSum()
{
    long sum = 0;
    for (const Element *e = data_list; e != nullptr; e = e->Next)
        sum += e->Downcon;
    for (const Node *n = Node_list; n != nullptr; n = n->Next)
        sum += n->downcon;
    return sum;
}

// The cell under the pointer is what DeleteElementAt reads.
void PointAtCell(int c, int r)
{
    MouseX = uint16_t(110 + 70 * c);
    MouseY = uint16_t(45 + 36 * r);
}

// The wiring mode keeps the screen under its cursor, which stands at the second pick
// when a pair completes; connecting and removing put that screen back first.
void PutCursorAt(int i, int j)
{
    getimage(35 + 70 * i, 26 + 36 * j, 45 + 70 * i, 36 + 36 * j, WiringScratch);
    putimage(35 + 70 * i, 26 + 36 * j, CurrentToolImage, OR_PUT);
}

// Applies the step if a user could take it in the editor as it stands; a step the
// editor would refuse with a message box is passed over (a vertical wire it refuses
// with a beep is taken). A Save and Open that loses anything sets *failure.
void Apply(const Step &s, Drawn *drawn, std::string *failure)
{
    uint16_t x0 = uint16_t(8 * ViewColumnPage), y0 = uint16_t(8 * ViewRowPage);
    switch (s.what) {
    case PutStep: {
        int row = y0 + s.b;
        // Placement refuses the strip under the view, rows under the neutral row and
        // loads above it.
        if (s.a < 0 || s.a > 7 || s.b < 0 || s.b > 7 || row > NeutralRow ||
            (IsLoadKind(s.kind) && row != NeutralRow))
            return;
        drawn->replaced += ElementAt(x0 + s.a, row) != nullptr;
        StoreElement(s.name.c_str(), int16_t(x0 + s.a), int16_t(row), s.time, s.kind);
        drawn->puts++;
        return;
    }
    case DeleteStep: {
        if (ElementAt(x0 + s.a, y0 + s.b) == nullptr)
            return; // "Nothing to Delete"
        uint16_t mx = MouseX, my = MouseY;
        PointAtCell(s.a, s.b);
        DeleteElementAt();
        MouseX = mx, MouseY = my;
        drawn->deleted++;
        return;
    }
    case WireStep: {
        if (s.a < 1 || s.a > 8 || s.c < 1 || s.c > 8 || s.b < 0 || s.b > 9 || s.d < 0 || s.d > 9 ||
            (s.a == s.c && s.b == s.d))
            return; // the mode beeps at a second pick equal to the first
        long before = DownconSum();
        PutCursorAt(s.c, s.d);
        ConnectNodes(s.a, s.b, s.c, s.d);
        drawn->wires++;
        drawn->rightToLeft += s.a > s.c;
        drawn->routes += s.a != s.c && s.b != s.d;
        drawn->verticals += s.a == s.c;
        drawn->stored += s.a == s.c && DownconSum() != before;
        drawn->crowded +=
            s.a != s.c && (NodesAt(x0 + s.a, y0 + s.b) > 2 || NodesAt(x0 + s.c, y0 + s.d) > 2);
        return;
    }
    case UnwireStep: {
        int a = s.a, b = s.b, c = s.c, d = s.d;
        if (c < a)
            std::swap(a, c), std::swap(b, d);
        if (a == c || !ConnectionBetween(x0 + a, y0 + b, x0 + c, y0 + d))
            return; // "No node to delete", "No Connection exists"
        PutCursorAt(s.c, s.d);
        DisconnectNodes(s.a, s.b, s.c, s.d);
        drawn->removed++;
        return;
    }
    case ShiftStep:
        if (s.a < 1 || NeutralRow + s.a > 32767)
            return;
        RunShift(std::to_string(s.a) + "\r");
        drawn->shifts++;
        return;
    case ViewStep:
        // The scroll buttons reach down to the page of the neutral row.
        if (s.a < 0 || s.b < 0 || 8 * s.b > NeutralRow)
            return;
        ViewColumnPage = int16_t(s.a);
        ViewRowPage = int16_t(s.b);
        return;
    case SaveOpenStep:
        if (data_list == nullptr)
            return; // Save refuses an empty circuit
        drawn->rowBelowAll += RowOpenGives() != NeutralRow;
        *failure = SaveAndOpen();
        drawn->opened++;
        return;
    }
}

void ResetCircuit()
{
    ClearCircuit();
    NeutralRow = 7;
    ViewColumnPage = ViewRowPage = 0;
    CircuitSaved = 1;
    fs::remove("s.cir");
    fs::remove("s.ndt");
}

// "" when every Save and Open of the session, and one at its end, kept the circuit.
std::string RunSession(const std::vector<Step> &steps, Drawn *drawn)
{
    ResetCircuit();
    std::string failure;
    for (size_t i = 0; i < steps.size() && failure.empty(); i++) {
        Apply(steps[i], drawn, &failure);
        if (!failure.empty())
            return "at step " + std::to_string(i + 1) + ": " + failure;
    }
    Apply(SaveOpen(), drawn, &failure);
    return failure.empty() ? "" : "at the end: " + failure;
}

// The failing session with every step taken out that it still fails without.
std::vector<Step> Shrink(std::vector<Step> steps)
{
    Drawn ignored{};
    for (bool shorter = true; shorter;) {
        shorter = false;
        for (size_t i = 0; i < steps.size(); i++) {
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + long(i));
            if (!RunSession(fewer, &ignored).empty()) {
                steps = fewer;
                shorter = true;
                i--;
            }
        }
    }
    return steps;
}

// ---- random sessions ----------------------------------------------------------------
// Steps crowd into the left of the view, so that wires meet, vertical wires find
// elements and nodes, and elements get replaced.
struct Generator {
    std::mt19937 rng;
    Step last = SaveOpen();

    int Below(int n) { return int(rng() % unsigned(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    // A node the mode can pick: often one where wires end already.
    void PickNode(int *i, int *j)
    {
        std::vector<const Node *> here;
        for (const Node *n = Node_list; n != nullptr; n = n->Next)
            if (NodeInViewReach(n))
                here.push_back(n);
        if (!here.empty() && Chance(40)) {
            const Node *n = here[size_t(Below(int(here.size())))];
            *i = n->x - 8 * ViewColumnPage;
            *j = n->y - 8 * ViewRowPage;
            return;
        }
        *i = 1 + (Chance(80) ? Below(4) : Below(8));
        *j = Chance(80) ? Below(9) : Below(10);
    }
    static bool NodeInViewReach(const Node *n)
    {
        int i = n->x - 8 * ViewColumnPage, j = n->y - 8 * ViewRowPage;
        return i >= 1 && i <= 8 && j >= 0 && j <= 9;
    }

    std::string Name()
    {
        static const char letters[] = "KMTS0123";
        std::string name;
        for (int n = Below(4); n > 0; n--)
            name += letters[Below(8)];
        return name;
    }

    Step PutSomething()
    {
        int kind = Below(32);
        int lowest = NeutralRow - 8 * ViewRowPage; // the neutral row in view coordinates
        int c = Chance(80) ? Below(4) : Below(8);
        int r;
        if (IsLoadKind(kind) || (lowest <= 7 && Chance(15)))
            r = lowest;
        else
            r = Below(8);
        std::vector<const Element *> here;
        for (const Element *e = data_list; e != nullptr; e = e->Next) {
            int ec = e->Posx - 8 * ViewColumnPage, er = e->Posy - 8 * ViewRowPage;
            if (ec >= 0 && ec <= 7 && er >= 0 && er <= 7)
                here.push_back(e);
        }
        if (!here.empty() && Chance(20)) { // over an element: it is replaced
            const Element *e = here[size_t(Below(int(here.size())))];
            c = e->Posx - 8 * ViewColumnPage;
            r = e->Posy - 8 * ViewRowPage;
        }
        return Put(c, r, uint8_t(kind), Name().c_str(), int16_t(1 + Below(9999)));
    }

    Step DeleteSomething()
    {
        std::vector<const Element *> here;
        for (const Element *e = data_list; e != nullptr; e = e->Next)
            if (e->Posx - 8 * ViewColumnPage >= 0 && e->Posx - 8 * ViewColumnPage <= 7 &&
                e->Posy - 8 * ViewRowPage >= 0 && e->Posy - 8 * ViewRowPage <= 7)
                here.push_back(e);
        if (here.empty())
            return PutSomething();
        const Element *e = here[size_t(Below(int(here.size())))];
        return Delete(e->Posx - 8 * ViewColumnPage, e->Posy - 8 * ViewRowPage);
    }

    Step WireSomething()
    {
        if (last.what == WireStep && last.a != last.c && Chance(25)) // the same pair again
            return Chance(50) ? last : Wire(last.c, last.d, last.a, last.b);
        int a, b, c, d;
        PickNode(&a, &b);
        PickNode(&c, &d);
        int shape = Below(100);
        if (shape < 40)
            d = b; // along a node row
        else if (shape < 65)
            c = a; // down a node column
        return Wire(a, b, c, d);
    }

    Step UnwireSomething()
    {
        std::vector<const Node *> here;
        for (const Node *n = Node_list; n != nullptr; n = n->Next)
            if (NodeInViewReach(n) && NodeInViewReach(n->Partner))
                here.push_back(n);
        if (here.empty())
            return WireSomething();
        const Node *n = here[size_t(Below(int(here.size())))];
        int a = n->x - 8 * ViewColumnPage, b = n->y - 8 * ViewRowPage;
        int c = n->Partner->x - 8 * ViewColumnPage, d = n->Partner->y - 8 * ViewRowPage;
        return Unwire(a, b, c, d);
    }

    Step Next()
    {
        int roll = Below(100);
        Step s = roll < 34   ? PutSomething()
                 : roll < 42 ? DeleteSomething()
                 : roll < 78 ? WireSomething()
                 : roll < 86 ? UnwireSomething()
                 : roll < 88 ? Shift(1 + Below(4))
                 : roll < 96 ? View(Chance(85) ? 0 : 1, Below(NeutralRow / 8 + 1))
                             : SaveOpen();
        if (s.what == WireStep)
            last = s;
        return s;
    }
};

// ---- the tests ----------------------------------------------------------------------
class SaveThenOpen : public ::testing::Test
{
  protected:
    fs::path old, dir;
    void *tool = nullptr;
    void SetUp() override
    {
        TestCircuitAtRest();
        if (WiringScratch == nullptr)
            WiringScratch = TakeImageBlock(11, 11); // as start-up takes it
        tool = CurrentToolImage;
        CurrentToolImage = WiringToolImage; // the node cursor of the wiring mode
        // A thousand Saves, each flushed to the disk: a file system in memory, where
        // there is one, keeps their waits out of the test's time.
        fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        std::string tmpl = (base / "talven-save-open-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        old = fs::current_path();
        dir = tmpl;
        fs::current_path(dir);
    }
    void TearDown() override
    {
        ClearCircuit();
        NeutralRow = 7;
        ViewColumnPage = ViewRowPage = 0;
        TestOnPoll = nullptr;
        CurrentToolImage = tool;
        fs::current_path(old);
        fs::remove_all(dir);
    }
};

TEST_F(SaveThenOpen, WiresMeetingAtANodeDrawnRightToLeft)
{
    // The newer node at (2,1) goes after the older one, so the node file names the
    // pair (2,1)->(1,1) after (2,1)->(3,1): each record must find its own partner.
    const std::vector<Step> steps = {
        Put(0, 0, ContactNO, "K1"),
        Wire(2, 1, 3, 1),
        Wire(1, 1, 2, 1),
    };
    Drawn drawn{};
    EXPECT_EQ(RunSession(steps, &drawn), "");
}

struct SessionCase {
    const char *why;
    std::vector<Step> steps;
};

// clang-format off
const SessionCase SessionCases[] = {
    {"nothing on the shifted neutral row: Open takes the lowest element's row, and the "
     "next Save takes the wire off the feet of the elements there",
     {Shift(1), Put(0, 7, ContactNO, "K"), Wire(1, 7, 1, 8)}},
    {"three wires end at one node, drawn from both sides",
     {Put(1, 2, ContactNC, "S1"), Wire(3, 2, 2, 2), Wire(2, 2, 1, 2), Wire(2, 4, 2, 2),
      Wire(4, 2, 2, 2)}},
    {"a pair drawn twice, then once taken away",
     {Put(0, 7, Coil, "M"), Wire(1, 3, 2, 3), Wire(2, 3, 1, 3), Wire(2, 3, 3, 5),
      Unwire(2, 3, 1, 3)}},
    {"L routes clicked from the right, sharing their left end",
     {Put(2, 7, Lamp, ""), Wire(3, 5, 1, 2), Wire(2, 6, 1, 2), Wire(1, 2, 4, 1)}},
    {"vertical wires between elements and down from a node, then a neutral-rail shift",
     {Put(0, 1, ContactNO, "K1"), Put(0, 5, OnDelayContactNO, "T1"),
      Put(0, 7, OnDelayTimer, "T1", 300), Wire(1, 2, 1, 5), Put(1, 4, ContactNO, "K2"),
      Wire(2, 1, 3, 1), Wire(2, 1, 2, 4), Shift(3)}},
    {"replaced and deleted elements, a second Save and Open on the way",
     {Put(0, 0, ContactNO, "A"), Put(0, 1, PushButtonNC, "B"), Put(0, 0, LimitSwitchNO, "C"),
      Put(0, 7, Coil, "D"), Put(0, 7, PulseTimer, "E", 9), Wire(1, 1, 2, 1), SaveOpen(),
      Delete(0, 1), Wire(2, 1, 1, 1), Put(1, 7, Siren, "F")}},
};
// clang-format on

using DrawnCircuits = WithCases<SaveThenOpen, SessionCase>;

TEST_P(DrawnCircuits, OpenAsTheyWereSaved)
{
    const SessionCase &c = GetParam();
    Drawn drawn{};
    EXPECT_EQ(RunSession(c.steps, &drawn), "") << c.why;
}

INSTANTIATE_TEST_SUITE_P(SaveThenOpen, DrawnCircuits, ::testing::ValuesIn(SessionCases),
                         NamedByWhy());

TEST_F(SaveThenOpen, RandomDrawingSessionsOpenAsTheyWereSaved)
{
    const int sessions = 400;
    Drawn drawn{};
    int failed = 0;
    for (int seed = 1; seed <= sessions; seed++) {
        ResetCircuit();
        Generator gen{std::mt19937(unsigned(seed))};
        std::vector<Step> steps;
        std::string failure;
        int length = 20 + gen.Below(40);
        for (int i = 0; i < length && failure.empty(); i++) {
            steps.push_back(gen.Next());
            Apply(steps.back(), &drawn, &failure);
        }
        if (failure.empty())
            Apply(SaveOpen(), &drawn, &failure);
        if (failure.empty() || ++failed > 3)
            continue; // three shrunk sessions say enough
        std::vector<Step> least = Shrink(steps);
        Drawn ignored{};
        ADD_FAILURE() << "session " << seed << " (" << steps.size()
                      << " steps) fails; without the steps it needs not, it is:\n"
                      << Describe(least) << RunSession(least, &ignored);
    }
    EXPECT_EQ(failed, 0) << "of " << sessions << " sessions";
    // Each feature the property is about was reached, many times over.
    struct Reached {
        const char *what;
        long count, least;
    };
    // clang-format off
    const Reached reached[] = {
        {"elements put",                                   drawn.puts,        1000},
        {"elements replaced",                              drawn.replaced,    200},
        {"elements deleted",                               drawn.deleted,     200},
        {"wires drawn",                                    drawn.wires,       1000},
        {"wires drawn right to left",                      drawn.rightToLeft, 200},
        {"L routes",                                       drawn.routes,      200},
        {"vertical wires",                                 drawn.verticals,   200},
        {"vertical wires stored",                          drawn.stored,      50},
        {"wires ending where two others end",              drawn.crowded,     200},
        {"wires removed",                                  drawn.removed,     200},
        {"neutral-rail shifts",                            drawn.shifts,      50},
        {"Saves and Opens",                                drawn.opened,      400},
        {"Saves with the neutral row below every element", drawn.rowBelowAll, 10},
    };
    // clang-format on
    for (const Reached &r : reached)
        EXPECT_GE(r.count, r.least) << r.what;
}

} // namespace
