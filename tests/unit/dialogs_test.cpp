// The dialog pieces driven through the test host: what the fields keep of the keys
// and clicks fed to them, the bell, and what they leave on the screen.
#include "platform/console.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/mouse.h"
#include "test_host.h"
#include "ui/artwork.h"
#include "ui/dialogs.h"
#include "ui/pointer.h"
#include <cstring>
#include <gtest/gtest.h>

#include "case_table.h"
#include "test_screen.h"
#include <string>
#include <vector>

namespace
{

// Input fed at a poll: the mouse (unless buttons is -1) and keys. In keys a zero byte
// and the byte after it are one extended key.
struct Input {
    // Counted from 1, starting when Drive installs the hook, so 0 or 1 both mean the first poll.
    // Inputs must be listed in rising order of poll, because Drive stops at the first one that is
    // not yet due.
    long poll;
    // The buttons are a bit mask: 1 is the left button, 2 the right, 3 both together and 0 lets
    // them go. With -1 the mouse is left as it was, and x and y are ignored.
    int x, y, buttons;
    std::string keys;
};

bool Stuck; // the piece under test did not end on its input

// Installs a hook that the test host runs at its polls. The hook holds its own copy of the inputs
// and its own counters, so a temporary list may be passed. A test clears TestOnPoll once the piece
// returns, so that nothing more is fed while it checks the results.
void Drive(const std::vector<Input> &inputs)
{
    Stuck = false;
    TestOnPoll = [inputs, next = size_t(0), polls = 0L]() mutable {
        polls++;
        // The place in the list is kept between polls, so an input goes in once. Several inputs
        // that are due at the same poll go in together, in list order.
        for (; next < inputs.size() && inputs[next].poll <= polls; next++) {
            const Input &in = inputs[next];
            // The mouse goes in before the keys of the same input, so the piece finds both waiting
            // after one poll. The cases about a click and keys arriving together depend on this.
            if (in.buttons >= 0)
                FeedMouse(in.x, in.y, uint16_t(in.buttons));
            for (size_t k = 0; k < in.keys.size(); k++) {
                // The increment steps over the code byte, so "\0H" feeds one extended key and no
                // letter H. A zero byte at the very end has no code after it and goes in as an
                // ordinary key.
                if (in.keys[k] == 0 && k + 1 < in.keys.size())
                    FeedExtendedKey(uint8_t(in.keys[++k]));
                else
                    FeedKey(uint8_t(in.keys[k]));
            }
        }
        // Tested for equality, so this is fed once. Escape and Enter end the pieces that read
        // keys. The click is for AskSaveChanges, which reads none: (320,136) lies on its Yes
        // button.
        if (polls == 50000) { // a way out for every piece, so a fault fails, not hangs
            Stuck = true;
            FeedKey(27);
            FeedKey(13);
            FeedMouse(320, 136, 1);
        }
    };
}

// The keys go in at the first poll and the mouse is not touched, so a click listed at poll 40
// comes well after the keys were typed.
Input Keys(const std::string &keys)
{
    return {0, 0, 0, -1, keys};
}

// The same light grey panel on both pages; page 1 stays the page drawn on.
void GreyPanelOnBothPages(int x1, int y1, int x2, int y2)
{
    // Page 0 holds the picture expected and page 1 the one the piece draws, so both must start out
    // the same. Page 0 comes first in the loop so that page 1 is the active one afterwards.
    for (int page : {0, 1}) {
        setactivepage(page);
        setfillstyle(SOLID_FILL, LIGHTGRAY);
        bar(x1, y1, x2, y2);
    }
}

// Draws on the reference page what the piece should leave on page 1. The drawing colour stays RED
// afterwards, which matters to tests that check getcolor.
void RedTextOnPage0(int x, int y, const std::string &text)
{
    setactivepage(0);
    setcolor(RED);
    outtextxy(x, y, text.c_str());
    setactivepage(1);
}

// Takes the length from len, since the characters need not end with a zero byte.
std::string Text(const PString &s)
{
    return std::string(s.ch, s.len);
}

// Gives the tests the same start: two blank pages, page 1 both shown and drawn on, default text
// and line settings, and the arrow visible in a far corner.
struct Dialogs : ::testing::Test {
    void SetUp() override
    {
        TestScreenOn();
        TestHostReset();
        for (int page : {0, 1}) {
            setactivepage(page);
            cleardevice();
        }
        setvisualpage(1);
        // Text style, justification and line style are global graphics state. They are set here so
        // that a test does not inherit what an earlier one left.
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        // Function 0 of interrupt 33h resets the mouse driver. It comes before the position is
        // fed, so that the reset cannot undo it.
        MouseRegs reset = {0, 0, 0, 0};
        Int33(&reset);
        FeedMouse(600, 330, 0); // the arrow well away from every dialog
        // Feeding the mouse changes the host's state, not these globals. They are read in before
        // the arrow is shown, or they would still hold the position from an earlier test.
        MouseButtons = MouseRead(&MouseX, &MouseY);
        ShowPointer();
    }
    void TearDown() override { TestHostReset(); }
};

// The length is given because a string built from the literal alone would stop at the zero byte
// and be empty.
const std::string Up("\0H", 2); // the Up key: 0 and 72, the code of "H"

struct FieldCase {
    // True is for names: letters, raised to upper case, and digits. False is for numbers, with
    // digits alone. It also decides the row of the text and the click region that ends the field.
    bool name_mode;
    uint16_t max;
    std::vector<Input> input;
    std::string text;
    long bells;
    const char *why;
};

// clang-format off
const FieldCase ReadFieldCases[] = {
    {true,  3, {Keys("a1b\r")}, "A1B", 0, "letters in upper case, digits as they are"},
    {true,  3, {Keys("abcd\r")}, "ABC", 1, "a fourth character rings and is dropped"},
    {true,  3, {Keys("abcd\b\r")}, "AB", 1, "Backspace then removes the third"},
    {true,  3, {Keys("\b\bk\r")}, "K", 0, "Backspace on an empty field does nothing"},
    {true,  3, {Keys("ab\x1b" "c\r")}, "AB", 0, "Escape ends the field and keeps the text"},
    {true,  3, {Keys("-k.!\r")}, "K", 0, "keys outside the name set are ignored"},
    {true,  3, {Keys(Up + "1\r")}, "1", 0, "a cursor key types no letter"},
    {false, 4, {Keys("a12x3\r")}, "123", 0, "the number set has digits only"},
    {false, 4, {Keys("12345\r")}, "1234", 1, "number mode rings at its maximum too"},
    {true,  3, {Keys("k1"), {40, 325, 184, 1, ""}}, "K1", 0, "a click on OK ends the field"},
    {true, 3, {Keys("k"), {40, 325, 184, 3, ""}, {80, 325, 184, 0, "2\r"}}, "K2", 0,
     "a click with both buttons is no click"},
    {true, 3, {Keys("k"), {40, 310, 184, 1, ""}, {80, 325, 184, 0, "2\r"}}, "K2", 0,
     "the region is strict: x = 310 is outside"},
    {false, 4, {Keys("7"), {40, 325, 191, 1, ""}}, "7", 0, "number mode accepts lower, at y = 191"},
    {true, 3, {Keys("k"), {40, 325, 191, 1, ""}, {80, 325, 191, 0, "2\r"}}, "K2", 0,
     "name mode's region ends above y = 190"},
    {false, 300, {Keys(std::string(300, '7') + "\r")}, std::string(255, '7'), 45,
     "a text holds 255 bytes, whatever maximum the caller gives"},
};
// clang-format on

using ReadFieldTest = WithCases<Dialogs, FieldCase>;

// The expected text is drawn on page 0 and the real field runs on page 1. Comparing the two pages
// then checks the letters, their place and colour, and the removal of the caret in one step.
TEST_P(ReadFieldTest, KeepsWhatItsModeAllowsAndDrawsItInRed)
{
    const FieldCase &c = GetParam();
    // ReadField draws a name at y = 160 and a number at y = 172, and the reference text has to lie
    // on the same row.
    int y = c.name_mode ? 160 : 172;
    GreyPanelOnBothPages(250, 140, 450, 200);
    RedTextOnPage0(305, y, c.text);
    Drive(c.input);
    // Starts with an old text to show that the field begins empty: typing "k" must give "K", not
    // "oldK".
    PString text = {3, {'o', 'l', 'd'}};
    ReadField(&text, c.max, c.name_mode);
    TestOnPoll = nullptr;
    EXPECT_FALSE(Stuck) << c.why;
    EXPECT_EQ(Text(text), c.text) << c.why;
    EXPECT_EQ(TestBeeps, c.bells) << c.why;
    // The text in red on the grey, the caret erased, nothing else touched.
    EXPECT_EQ(FirstDifference(250, 140, 450, 200), "") << c.why;
    // The colour was RED from the reference text before the call, so white here is what ReadField
    // itself leaves.
    EXPECT_EQ(getcolor(), WHITE) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ReadFieldTest, ::testing::ValuesIn(ReadFieldCases), NamedByWhy());

struct FileNameCase {
    uint8_t max;
    std::vector<Input> input;
    bool accepted;
    // The text is checked for refused names too: Escape after "ab" returns false but leaves "ab"
    // in the string.
    const char *text;
    long bells;
    const char *why;
};

// Poll 40 gives the field time to take the keys typed at the first poll. These stand above the
// table that copies them, because objects in one file are initialised in the order they are
// written.
const Input OkButton = {40, 280, 159, 1, ""}, CancelButton = {40, 420, 159, 1, ""};

// clang-format off
const FileNameCase ReadFileNameCases[] = {
    {30, {Keys("Motor.cir\r")},      true, "Motor.cir", 0, "letters keep their case"},
    {30, {Keys("C:\\work\\a1\r")},   true, "C:\\work\\a1", 0, "drive and directories"},
    {30, {Keys("a-b_c d\r")},        true, "abcd", 0, "keys outside the file-name set are ignored"},
    {30, {Keys("/home/ana/x\r")},    true, "\\home\\ana\\x", 0, "a slash is the separator"},
    {30, {Keys("c:/w/../a.cir\r")},  true, "c:\\w\\..\\a.cir", 0, "with a drive and dots"},
    {30, {Keys("a/b\b\b\r")},        true, "a", 0, "Backspace takes back the separator"},
    {2,  {Keys("a//\r")},            true, "a\\", 1, "a slash counts against the maximum"},
    {30, {Keys("\r")},               false, "", 0, "Enter on an empty name is no name"},
    {30, {OkButton},                 false, "", 0, "nor is Ok on an empty name"},
    {30, {Keys("ab"), OkButton},     true, "ab", 0, "Ok takes a typed name"},
    {30, {Keys("ab\x1b")},           false, "ab", 0, "Escape refuses a name that is there"},
    {30, {Keys("ab"), CancelButton}, false, "ab", 0, "Cancel refuses it"},
    {30, {Keys("ab"), {40, 280, 159, 3, ""}, {80, 280, 159, 0, "c\r"}}, true, "abc", 0,
     "Ok with both buttons is no click"},
    {3,  {Keys("abcd\b\r")},         true, "ab", 1, "the maximum rings; Backspace removes"},
    {30, {Keys(Up + "x\r")},         true, "x", 0, "a cursor key types nothing"},
};
// clang-format on

using ReadFileNameTest = WithCases<Dialogs, FileNameCase>;

// Unlike ReadField, ReadFileName leaves its caret on the screen. The reference text therefore ends
// in "_", and an empty name is expected to show the caret alone.
TEST_P(ReadFileNameTest, AcceptsOnlyANonEmptyNameByEnterOrOk)
{
    const FileNameCase &c = GetParam();
    // The frame goes on both pages, so that the typed text and its caret are what the comparison
    // turns on.
    for (int page : {0, 1}) {
        setactivepage(page);
        DrawNameFrame();
    }
    setactivepage(1);
    // What stays: the text and the caret after it, in the frame's red.
    RedTextOnPage0(248, 130, std::string(c.text) + "_");
    // ReadFileName starts with the colour that DrawNameFrame leaves, and the check at the end
    // expects it unchanged.
    setcolor(RED);
    Drive(c.input);
    PString text;
    bool accepted = ReadFileName(&text, c.max);
    TestOnPoll = nullptr;
    EXPECT_FALSE(Stuck) << c.why;
    EXPECT_EQ(accepted, c.accepted) << c.why;
    EXPECT_EQ(Text(text), c.text) << c.why;
    EXPECT_EQ(TestBeeps, c.bells) << c.why;
    EXPECT_EQ(FirstDifference(203, 103, 497, 150), "") << c.why;
    EXPECT_EQ(getcolor(), RED) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ReadFileNameTest, ::testing::ValuesIn(ReadFileNameCases),
                         NamedByWhy());

// A number field of five at (305,160) with one button, clicked at (325,184).
const FieldButton FieldOk = {310, 178, 340, 190};
// After the buttons and their number come three switches: whether Escape ends the field, whether a
// click is looked at before a waiting key, and whether the code of an extended key counts as an
// ordinary key.
const FieldEnds PlainEnds = {&FieldOk, 1, true, false, false};
const FieldEnds NoEscape = {&FieldOk, 1, false, false, false};
// Escape is switched off here as well. With "12" and a click arriving together, the click wins and
// both keys stay unread, where PlainEnds would take the "1" first.
const FieldEnds ClicksFirst = {&FieldOk, 1, false, true, false};
const FieldEnds RawKeys = {&FieldOk, 1, true, false, true};
// Built from one explicit zero byte and "1", as a literal would be cut at the zero. The digit
// matters: it belongs to NumberSet, so a code taken for a key shows up in the text.
const std::string AltN = std::string(1, 0) + "1"; // an extended key whose code is the digit 1

struct EndCase {
    const FieldEnds *ends;
    Input input;
    std::string text;
    // The index of the button clicked, or -1 when a key ended the field. In that case key holds
    // the key, and after a click key is 0.
    int button;
    uint8_t key;
    // How many fed keys the field must leave waiting. For "12", Escape, "3" the field stops at
    // Escape, so one is left.
    int keys_left;
    const char *why;
};

// clang-format off
const EndCase FieldEndCases[] = {
    {&PlainEnds,   Keys("12\x1b" "3"),     "12", -1, 27, 1, "Escape ends it and later keys stay"},
    {&NoEscape,    Keys("1\x1b" "2\r"),    "12", -1, 13, 0, "or is dropped"},
    {&PlainEnds,   {0, 325, 184, 1, "12"}, "1",   0,  0, 1, "the key read at the click's poll goes in"},
    {&ClicksFirst, {0, 325, 184, 1, "12"}, "",    0,  0, 2, "the click first and waiting keys stay"},
    {&ClicksFirst, Keys("7\r8"),           "7",  -1, 13, 1, "Enter still ends it, a poll later"},
    {&RawKeys,     Keys(AltN + "\r"),      "1",  -1, 13, 0, "raw keys give the code as a key"},
    {&PlainEnds,   Keys(AltN + "\r"),      "",   -1, 13, 0, "else the code is dropped"},
};
// clang-format on

using ReadTextFieldTest = WithCases<Dialogs, EndCase>;

TEST_P(ReadTextFieldTest, EndsAsItsCallerAsks)
{
    const EndCase &c = GetParam();
    Drive({c.input});
    // At every poll of the field the host knows that typed text is wanted.
    bool text_wanted = true;
    // Wraps the hook that Drive installed. The capture copies the old hook before the assignment
    // replaces it, so feed() runs Drive's hook and not this one. The wait state is looked at
    // before feeding, and one wrong poll keeps text_wanted false.
    TestOnPoll = [&, feed = TestOnPoll]() {
        text_wanted = text_wanted && TestKeyWait == HostTextWait;
        feed();
    };
    PString text;
    TextField field = {&text, 5, 305, 160, NumberSet, false, false};
    // StartField has to come before ReadTextField, which then works on the same field object.
    StartField(field);
    FieldEnd end = ReadTextField(field, *c.ends);
    // Cleared before the leftover keys are counted, so that no poll made by the console calls can
    // feed more. The hook also refers to a local variable and must not outlive this test.
    TestOnPoll = nullptr;
    EXPECT_TRUE(text_wanted) << c.why;
    EXPECT_EQ(TestKeyWait, HostNoKeyWait) << c.why;
    int left = 0;
    // Reads the leftovers out instead of just asking whether there are some, so the exact number
    // can be compared.
    for (; ConKeyPressed(); left++)
        ConReadKey();
    EXPECT_FALSE(Stuck) << c.why;
    EXPECT_EQ(Text(text), c.text) << c.why;
    EXPECT_EQ(end.button, c.button) << c.why;
    EXPECT_EQ(end.key, c.key) << c.why;
    EXPECT_EQ(left, c.keys_left) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ReadTextFieldTest, ::testing::ValuesIn(FieldEndCases),
                         NamedByWhy());

// A copy of the 640 by 350 page, one byte to a pixel, which later drawing does not change.
std::vector<uint8_t> Page1()
{
    return std::vector<uint8_t>(GraphPage(1), GraphPage(1) + 640 * 350);
}

struct PanelCase {
    ArrowAtSave arrow;
    int x, y; // the arrow as the panel opens
    // Whether the page must be exactly as it was before the panel opened. It is false when the
    // arrow was part of the saved picture, since restoring then draws the arrow back as plain
    // pixels.
    bool whole;
    const char *why;
};

// clang-format off
const PanelCase PanelCases[] = {
    {SaveArrowHidden, 300, 150, true,  "hidden first, the arrow over the panel leaves no print"},
    {SaveCallerHid,   300, 150, true,  "hidden by the caller"},
    {SaveWithArrow,   600, 330, true,  "saved with the arrow, which is elsewhere"},
    {SaveWithArrow,   300, 150, false, "saved with the arrow over it, its print comes back"},
    {SaveArrowHidden, 249,  99, true,  "the thick outline's outer pixels come back too"},
};
// clang-format on

using PanelTest = WithCases<Dialogs, PanelCase>;

// Takes a copy of the page without the arrow, opens a panel over it and restores it. The arrow is
// hidden for both copies, so a difference can come only from what the panel saved or failed to
// save.
TEST_P(PanelTest, GivesBackTheScreenItCoveredUnlessTheArrowWasSavedWithIt)
{
    const PanelCase &c = GetParam();
    HidePointer();
    for (int x = 240; x <= 460; x += 3) { // a pattern, so that any leftover shows
        // Gives colours 1 to 14, so no line is black like the background. Neighbouring lines
        // differ: x = 240 gives 3 and x = 243 gives 6.
        setcolor(1 + x % 14);
        line(x, 90, x, 210);
    }
    std::vector<uint8_t> before = Page1();
    FeedMouse(c.x, c.y, 0);
    MouseButtons = MouseRead(&MouseX, &MouseY);
    // SaveCallerHid promises that the arrow is already hidden, which it still is from the start of
    // the test.
    if (c.arrow != SaveCallerHid)
        ShowPointer();
    SavedRect saved;
    // A fatal check, because without a saved rectangle there is nothing for RestoreUnderPanel to
    // put back.
    ASSERT_TRUE(OpenPanel(&saved, 250, 100, 450, 200, c.arrow)) << c.why;
    // The panel's edge is at x = 250, but its thick outline also covers x = 249. The saved area
    // therefore has to reach beyond the corners passed in.
    EXPECT_EQ(PagePixel(1, 249, 150), BLUE) << c.why << ": the outline";
    RestoreUnderPanel(&saved);
    HidePointer();
    EXPECT_EQ(Page1() == before, c.whole) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PanelTest, ::testing::ValuesIn(PanelCases), NamedByWhy());

TEST_F(Dialogs, NameFrameDrawsItsPanelButtonsAndLabelsAndLeavesRed)
{
    DrawNameFrame();
    struct Spot {
        int x, y, colour;
        const char *what;
    };
    // clang-format off
    const Spot spots[] = {
        {210, 110, LIGHTGRAY, "panel"},
        {199, 135, BLUE,      "thick outline, outer"},
        {201, 135, BLUE,      "thick outline, inner"},
        {202, 135, LIGHTGRAY, "inside it"},
        {255, 163, BLUE,      "Ok button"},
        {445, 163, BLUE,      "Cancel button"},
        {320, 160, LIGHTGRAY, "between the buttons"},
    };
    // clang-format on
    for (const Spot &s : spots)
        EXPECT_EQ(PagePixel(1, s.x, s.y), s.colour) << s.what;
    // Counts pixels instead of comparing letter shapes. The low limits show that the labels were
    // drawn in the right colour without fixing the form of the font.
    int white = 0, red = 0;
    // The columns run from 203 to 497 to stay inside the thick outline, and the rows cover both
    // the label and the buttons.
    for (int y = 130; y <= 163; y++)
        for (int x = 203; x <= 497; x++) {
            white += PagePixel(1, x, y) == WHITE;
            red += PagePixel(1, x, y) == RED;
        }
    EXPECT_GT(white, 20) << "\"Ok\" and \"Cancel\" in white";
    EXPECT_GT(red, 10) << "\"Name:\" in red";
    EXPECT_EQ(getcolor(), RED);
}

struct AnswerCase {
    std::vector<Input> input;
    bool yes;
    bool keys_left; // keys were fed, which it must leave unread
    const char *why;
};

// clang-format off
const AnswerCase AskSaveChangesCases[] = {
    {{{40, 325, 136, 1, ""}},                        true,  false, "Yes"},
    {{{40, 425, 136, 1, ""}},                        false, false, "No"},
    {{{40, 325, 136, 3, ""}, {80, 425, 136, 1, ""}}, false, false,
     "both buttons on Yes: no answer"},
    {{{40, 340, 136, 1, ""}, {80, 425, 136, 1, ""}}, false, false, "x = 340 is outside Yes"},
    {{{0, 325, 136, 3, ""}, {40, 325, 136, 1, ""}, {80, 325, 136, 0, ""},
      {120, 425, 136, 1, ""}},
     false, false, "both buttons held as it opens, the right one let go first on Yes: no answer"},
    {{Keys("y\r"), {200, 425, 136, 1, ""}},          false, true,  "keys do not answer"},
};
// clang-format on

using AskSaveChangesTest = WithCases<Dialogs, AnswerCase>;

// A click is a fresh press of the left button alone. If both are held on Yes and the right one is
// let go, the mask falls from 3 to 1, and that must not count as an answer. The later click on No
// shows that the question was still open.
TEST_P(AskSaveChangesTest, AnswersByMouseAloneAndNeverReadsKeys)
{
    const AnswerCase &c = GetParam();
    Drive(c.input);
    bool yes = AskSaveChanges();
    TestOnPoll = nullptr;
    EXPECT_FALSE(Stuck) << c.why;
    EXPECT_EQ(yes, c.yes) << c.why;
    // Looked at after the return: the panel and its buttons are still on the screen, so clearing
    // them is left to the caller.
    EXPECT_EQ(PagePixel(1, 260, 145), LIGHTGRAY) << c.why;
    EXPECT_EQ(PagePixel(1, 312, 131), BLUE) << c.why << ": Yes button";
    EXPECT_EQ(PagePixel(1, 412, 131), BLUE) << c.why << ": No button";
    EXPECT_EQ(getcolor(), RED) << c.why;
    EXPECT_EQ(ConKeyPressed(), c.keys_left) << c.why << ": the keys are still waiting";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, AskSaveChangesTest, ::testing::ValuesIn(AskSaveChangesCases),
                         NamedByWhy());

// The button (100,200)-(130,210); what comes at poll 40 should end the wait or not.
// A left click at poll 200 ends every wait that is still going.
struct WaitCase {
    Input in;
    // Whether the input at poll 40 is enough to end the wait, without help from the later click.
    bool ends;
    const char *why;
};

// clang-format off
const WaitCase OneButtonWaitCases[] = {
    {{40, 115, 205, 1, ""},                  true,  "a left click inside"},
    {{40, 0, 0, -1, "\r"},                   true,  "Enter"},
    {{40, 0, 0, -1, "x\r"},                  true,  "Enter after another key"},
    {{40, 100, 205, 1, ""},                  false, "x = 100 is the edge, not inside"},
    {{40, 115, 210, 1, ""},                  false, "y = 210 is the edge"},
    {{40, 115, 205, 3, ""},                  false, "both buttons are no click"},
    {{40, 115, 205, 2, ""},                  false, "nor is the right one"},
    {{40, 0, 0, -1, "x\x1b "},               false, "other keys are read and dropped"},
    {{40, 0, 0, -1, std::string("\0\r", 2)}, false, "an extended key's code is no Enter"},
};
// clang-format on

using OneButtonWait = WithCases<Dialogs, WaitCase>;

TEST_P(OneButtonWait, EndsOnAClickStrictlyInsideOrOnEnter)
{
    const WaitCase &c = GetParam();
    // The release at poll 120, away from the button, makes the click at 200 a fresh press even
    // when the case left a button down.
    Drive({c.in, {120, 600, 330, 0, ""}, {200, 115, 205, 1, ""}});
    WaitForButtonOrEnter(100, 200, 130, 210);
    TestOnPoll = nullptr;
    EXPECT_FALSE(Stuck) << c.why;
    // Tells the two outcomes apart by the poll count: a wait ended by the case stops soon after
    // poll 40, and one that ignored it runs on to the click at 200.
    EXPECT_EQ(TestPolls < 200, c.ends) << c.why << ": ended at poll " << TestPolls;
    EXPECT_FALSE(ConKeyPressed()) << c.why << ": every key read";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, OneButtonWait, ::testing::ValuesIn(OneButtonWaitCases),
                         NamedByWhy());

struct MessageCase {
    const char *text;
    // The left edge of the text at 8 pixels a character, centred on 350. For 18 characters it is
    // 350 - 18 * 8 / 2 = 278, and for 30 it is 350 - 120 = 230.
    int first_x;
};

// clang-format off
const MessageCase ShowMessageCases[] = {
    {"Unit not completed",             278}, // 18 characters
    {"Message of exactly thirty char", 230}, // 30: starts left of the box
};
// clang-format on

using ShowMessageCentring = WithCases<Dialogs, MessageCase>;

TEST_P(ShowMessageCentring, CentresItsTextOnX350)
{
    const MessageCase &c = GetParam();
    Drive({{40, 0, 0, -1, "\r"}});
    // Seen from inside the box: the text row while it waits.
    int left_red = -1, right_red = -1;
    // The box is gone once ShowMessage returns, so it has to be looked at from a poll. The first
    // poll measures, and later ones just feed, because left_red is no longer -1.
    TestOnPoll = [&, feed = TestOnPoll]() {
        feed();
        if (left_red >= 0)
            return;
        left_red = right_red = 0;
        // The last column of the text: for 18 characters from x = 278 it is 278 + 144 - 1 = 421.
        // One character's width on either side must hold no red, so a shift either way is noticed.
        int last = c.first_x + 8 * int(strlen(c.text)) - 1;
        for (int y = 108; y <= 119; y++) {
            for (int x = c.first_x - 8; x < c.first_x; x++)
                left_red += PagePixel(1, x, y) == RED;
            for (int x = last + 1; x <= last + 8; x++)
                right_red += PagePixel(1, x, y) == RED;
        }
        EXPECT_TRUE(PagePixel(1, c.first_x, 110) == RED || PagePixel(1, c.first_x, 111) == RED)
            << c.text << ": its first column";
    };
    HidePointer();
    ShowMessage(c.text);
    TestOnPoll = nullptr;
    EXPECT_FALSE(Stuck) << c.text;
    // Zero also proves that the measurement took place, since the starting value of -1 would fail
    // here.
    EXPECT_EQ(left_red, 0) << c.text;
    EXPECT_EQ(right_red, 0) << c.text;
    EXPECT_EQ(getcolor(), WHITE);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ShowMessageCentring, ::testing::ValuesIn(ShowMessageCases),
                         [](const ::testing::TestParamInfo<MessageCase> &info) {
                             // MessageCase has no reason text for NamedByWhy to use, so the tests
                             // are named after the message itself.
                             return CaseName(info.param.text);
                         });

TEST_F(Dialogs, ShowMessageRestoresTheScreenAndTheBackgroundUnderTheArrow)
{
    // A patterned screen, so that a restore from the wrong place shows.
    for (int page : {0, 1}) {
        // The same pattern goes on both pages, so page 0 shows what page 1 must look like after
        // the box has closed.
        setactivepage(page);
        for (int x = 240; x <= 460; x += 3) {
            setcolor(1 + x % 14);
            line(x, 90, x, 160);
        }
    }
    setactivepage(1);
    HidePointer();
    // Ok is clicked with the arrow inside the box; the box closes under it.
    Drive({{40, 350, 140, 0, ""}, {80, 350, 140, 1, ""}});
    ShowMessage("Nothing to Delete");
    TestOnPoll = nullptr;
    EXPECT_FALSE(Stuck);
    // The whole screen is compared, so an arrow drawn again by ShowMessage would show up as a
    // difference.
    EXPECT_EQ(FirstDifference(0, 0, 639, 349), "") << "the arrow is left for the caller";
    // A block of 10 by 5 pixels at (350,140), where the arrow stood when Ok was clicked. Fetching
    // it with getimage gives it the layout that the comparison with PointerBackground needs.
    std::vector<uint8_t> under(imagesize(350, 140, 359, 144));
    getimage(350, 140, 359, 144, under.data());
    EXPECT_EQ(memcmp(under.data(), PointerBackground, under.size()), 0)
        << "the arrow's background is the restored screen, not the box";
}

} // namespace
