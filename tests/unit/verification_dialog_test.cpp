// The Verification dialog driven through the test host: what reaches VerifyList by
// each way out, and what Delete leaves of it.
#include "case_table.h"
#include "circuit/circuit.h"
#include "platform/console.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "sim/verification.h"
#include "sim/verification_dialog.h"
#include "test_host.h"
#include "test_screen.h"
#include "ui/artwork.h"
#include "ui/pointer.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// One user action: a click at (x, y), or keys when keys is not empty. In keys a zero
// byte and the byte after it are one extended key.
struct Act {
    // Where to click, in screen pixels; Drive does not read them when keys is set.
    int x, y;
    std::string keys;
};

// These points must lie inside the dialog's buttons, so a change of its layout has to be followed
// here.
const Act Next = {272, 186, ""}, Prev = {317, 186, ""}, Ok = {355, 186, ""},
          Delete = {400, 186, ""}, On = {285, 152, ""}, Off = {400, 152, ""},
          Active = {300, 167, ""};

Act Keys(const std::string &keys)
{
    return {0, 0, keys};
}

bool Stuck; // the dialog did not close on its input

// Applies one action every 40 polls: a click is the left button for 10 polls, then
// none. After the last one the dialog is given Enter, so a fault fails, not hangs.
void Drive(const std::vector<Act> &acts)
{
    Stuck = false;
    // The hook runs later, inside the dialog's own loop, so it keeps its own copy of the actions:
    // callers pass temporary lists. The counter lives in the hook too and starts at 0 with each
    // Drive.
    TestOnPoll = [acts, polls = 0L]() mutable {
        // Poll 85, counted from 0, gives action 2 at its poll 5, where a click still has its
        // button down.
        size_t i = size_t(polls / 40);
        long at = polls++ % 40;
        if (i < acts.size()) {
            const Act &a = acts[i];
            // All keys of an action are fed together on its first poll, and the other 39 polls
            // feed nothing.
            if (at == 0 && !a.keys.empty()) {
                for (size_t k = 0; k < a.keys.size(); k++) {
                    // A zero byte takes the next byte with it, so Up becomes the one extended key
                    // 72. A zero at the very end has no partner and goes in as a plain key.
                    if (a.keys[k] == 0 && k + 1 < a.keys.size())
                        FeedExtendedKey(uint8_t(a.keys[++k]));
                    else
                        FeedKey(uint8_t(a.keys[k]));
                }
            } else if (a.keys.empty()) {
                // The 30 polls without a button make two clicks at the same point two presses
                // instead of one long one.
                FeedMouse(a.x, a.y, at < 10 ? 1 : 0);
            }
        } else if (polls == 40 * long(acts.size()) + 5000) {
            Stuck = true;
            FeedKey(13);
        }
    };
}

std::string Name(int entry)
{
    // Entries count from 1 as in the dialog, the array from 0.
    const VerifyEntry &e = VerifyList[entry - 1];
    // The length comes from len, so no ending zero is needed.
    return std::string(e.name.ch, e.name.len);
}

struct Verification : ::testing::Test {
    Element element = {};
    // Taken when the fixture is built, before SetUp points data_list at the member element, which
    // is gone after the test.
    Element *saved_list = data_list;
    void SetUp() override
    {
        TestScreenOn();
        TestHostReset();
        cleardevice();
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        // Function 0 resets the mouse driver. The pointer is then parked away from the points
        // clicked, with no button down, and read at once so that the globals start from this
        // state.
        MouseRegs reset = {0, 0, 0, 0};
        Int33(&reset);
        FeedMouse(600, 330, 0);
        MouseButtons = MouseRead(&MouseX, &MouseY);
        ShowPointer();
        for (VerifyEntry &e : VerifyList)
            e = {};
        VerifyActive = false;
        SetName(&element.Name, "K1");
        data_list = &element; // the dialog only asks whether there is a circuit
    }
    void TearDown() override
    {
        data_list = saved_list;
        for (VerifyEntry &e : VerifyList)
            e = {};
        VerifyActive = false;
        TestHostReset();
    }
};

struct EntryCase {
    std::vector<Act> acts;
    std::vector<std::string> names; // entries 1 to 10
    // Empty stands for ten zeros; 0 is ON and 1 is OFF.
    std::vector<int> expected;
    long bells;
    const char *why;
};

const std::string Up("\0H", 2); // 0 and 72, the code of "H"
const std::vector<std::string> NoNames(10);

// clang-format off
const EntryCase EntryCases[] = {
    {{Keys("ab"), Ok}, {"AB", "", "", "", "", "", "", "", "", ""}, {}, 0,
     "letters stored in capitals"},
    {{Keys("a"), Keys(Up), Keys("1"), Ok}, {"A1", "", "", "", "", "", "", "", "", ""}, {}, 1,
     "a cursor key rings once and types nothing"},
    {{Keys("abcd\x1b "), Ok}, {"ABC", "", "", "", "", "", "", "", "", ""}, {}, 3,
     "a fourth character, Escape and Space ring"},
    {{Keys("ab"), Off, Keys("\r")}, NoNames, {}, 0, "Enter drops name and state"},
    {{Keys("a"), Prev, Keys("b"), Off, Next, Keys("\r")},
     {"A", "", "", "", "", "", "", "", "", "B"}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0,
     "Prev from 1 is 10 and Next from 10 is 1; each stores what it leaves"},
    {{Keys("a"), Next, Keys("b"), Next, Keys("c"), Off, Delete, Ok}, NoNames, {}, 0,
     "Delete empties all ten, and shows entry 1 with ON"},
};
// clang-format on

using OnlyOkNextAndPrev = WithCases<Verification, EntryCase>;

TEST_P(OnlyOkNextAndPrev, StoreTheEntryShown)
{
    const EntryCase &c = GetParam();
    // Drive only installs the input, so it has to come before EditVerification, which returns when
    // the dialog closes.
    Drive(c.acts);
    EditVerification();
    EXPECT_FALSE(Stuck) << c.why;
    for (int i = 1; i <= 10; i++) {
        EXPECT_EQ(Name(i), c.names[i - 1]) << c.why << ": entry " << i;
        int want = c.expected.empty() ? 0 : c.expected[i - 1];
        EXPECT_EQ(VerifyList[i - 1].expected, want) << c.why << ": entry " << i;
    }
    EXPECT_EQ(TestBeeps, c.bells) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Verification, OnlyOkNextAndPrev, ::testing::ValuesIn(EntryCases),
                         NamedByWhy());

TEST_F(Verification, DeleteKeepsTheActualStatesAndTheActiveFlag)
{
    for (int i = 0; i < 10; i++) {
        SetName(&VerifyList[i].name, "L");
        VerifyList[i].expected = 1;
        // Alternating states make a wipe visible in every second entry.
        VerifyList[i].actual = uint8_t(i % 2);
    }
    VerifyActive = true;
    // Enter drops what is shown, yet the names stay deleted: Delete works on the list at once.
    Drive({Delete, Keys("\r")});
    EditVerification();
    EXPECT_FALSE(Stuck);
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(VerifyList[i].name.len, 0) << "entry " << i + 1;
        EXPECT_EQ(VerifyList[i].expected, 0) << "entry " << i + 1;
        EXPECT_EQ(VerifyList[i].actual, i % 2) << "entry " << i + 1;
    }
    EXPECT_TRUE(VerifyActive);
}

std::vector<uint8_t> Page1()
{
    // One byte for each of the 640 by 350 pixels, copied because the page changes while the dialog
    // is open.
    return std::vector<uint8_t>(GraphPage(1), GraphPage(1) + 640 * 350);
}

TEST_F(Verification, ActiveTogglesOncePerPressAndTheScreenComesBack)
{
    // The pointer ends elsewhere than it began, so it is hidden for both copies; otherwise they
    // would differ by its picture.
    HidePointer();
    for (int x = 240; x < 450; x += 6) { // stripes through the dialog and past it
        setfillstyle(SOLID_FILL, x / 6 % 16);
        bar(x, 90, x + 2, 210);
    }
    std::vector<uint8_t> before = Page1();
    ShowPointer();
    Drive({Active, Active, Active, Keys("\r")});
    int changes = 0;
    // One toggle and three toggles both end in true, so each change is counted. The hook set by
    // Drive is copied into the new one and still feeds the input.
    TestOnPoll = [drive = TestOnPoll, &changes, was = VerifyActive]() mutable {
        changes += VerifyActive != was;
        was = VerifyActive;
        drive();
    };
    EditVerification();
    EXPECT_FALSE(Stuck);
    EXPECT_EQ(changes, 3) << "three presses, each held for 10 polls";
    EXPECT_TRUE(VerifyActive);
    HidePointer();
    EXPECT_TRUE(Page1() == before);
}

TEST_F(Verification, NoCircuitAnswersAndLeavesTheListAlone)
{
    // A null list is what the dialog takes for no circuit; the letters must then neither ring nor
    // be stored.
    data_list = nullptr;
    Drive({Keys("ab\r"), {350, 140, ""}});
    EditVerification();
    EXPECT_EQ(Name(1), "");
    EXPECT_EQ(TestBeeps, 0);
}

} // namespace
