// Reading replay scripts, and the step machine feeding the machine poll by poll.
#include "front/replay_script.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/mouse.h"
#include "test_host.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Parses a script that is expected to be good and hands back its steps. A failed parse is recorded
// with EXPECT_TRUE, which doesn't stop the test, so the vector can come back empty or short;
// callers that index it check its size first. The name "s.replay" is what parse errors are
// prefixed with.
std::vector<ReplayStep> Parse(const std::string &text)
{
    std::vector<ReplayStep> steps;
    std::string error;
    EXPECT_TRUE(ReplayParse("s.replay", text, &steps, &error)) << error;
    return steps;
}

TEST(ReplayParse, ReadsEveryStep)
{
    std::vector<ReplayStep> steps = Parse("# a comment\n"
                                          "\n"
                                          "move 10 20   # trailing comment\n"
                                          "press both\r\n"
                                          "release\n"
                                          "  click 5 6 right\n"
                                          "type k1 #2\n"
                                          "key Enter Esc up F1 F11 F12 200\n"
                                          "wait 7\n"
                                          "advance 1.5\n"
                                          "hold 0\n"
                                          "shot a.png\n"
                                          "expect pixel 639 349 15\n"
                                          "expect count 0 0 639 349 4 0 224000\n"
                                          "export d.SVG\n"
                                          "chart r.csv\n");
    ASSERT_EQ(steps.size(), 16u);
    // a and b mean different things by kind: x and y for a move or a pixel, a button mask for a
    // press (left 1, right 2, so both is 3), polls for a wait, hundredths of a second for an
    // advance (1.5 becomes 150). Text and the remaining numbers sit in other fields, checked after
    // the loop.
    struct Want {
        ReplayStepKind kind;
        int line;
        long a, b;
    };
    // clang-format off
    const Want want[] = {
        {StepMove,    3,  10,  20},
        {StepPress,   4,  3,   0},
        {StepRelease, 5,  0,   0},
        {StepMove,    6,  5,   6},
        {StepPress,   6,  2,   0},
        {StepRelease, 6,  0,   0},
        {StepKeys,    7,  0,   0},
        {StepKeys,    8,  0,   0},
        {StepWait,    9,  7,   0},
        {StepAdvance, 10, 150, 0},
        {StepHold,    11, 0,   0},
        {StepShot,    12, 0,   0},
        {StepPixel,   13, 639, 349},
        {StepCount,   14, 0,   0},
        {StepExport,  15, 0,   0},
        {StepChart,   16, 0,   0},
    };
    // clang-format on
    for (size_t i = 0; i < steps.size(); i++) {
        EXPECT_EQ(steps[i].kind, want[i].kind) << "step " << i;
        EXPECT_EQ(steps[i].line, want[i].line) << "step " << i;
        EXPECT_EQ(steps[i].a, want[i].a) << "step " << i;
        EXPECT_EQ(steps[i].b, want[i].b) << "step " << i;
    }
    EXPECT_EQ(steps[6].bytes, "k1 #2") << "type takes the rest of the line as it stands";
    // Enter, Esc and the plain number 200 are one byte each, while up, F1, F11 and F12 are a zero
    // followed by a second byte: 3 + 4 * 2 = 11. The length has to be given, because a string
    // built from the literal alone would end at the first zero.
    EXPECT_EQ(steps[7].bytes, std::string("\r\x1b\0\x48\0\x3b\0\x85\0\x86\xc8", 11));
    EXPECT_EQ(steps[11].bytes, "a.png");
    EXPECT_EQ(steps[12].colour, 15);
    EXPECT_EQ(steps[13].c, 639);
    EXPECT_EQ(steps[13].d, 349);
    // The rectangle's corners are inclusive, so 0,0 to 639,349 covers 640 * 350 = 224000 pixels. A
    // max equal to the whole screen must be accepted.
    EXPECT_EQ(steps[13].max, 224000);
    EXPECT_EQ(steps[14].bytes, "d.SVG") << "the extension in any case";
    EXPECT_EQ(steps[15].bytes, "r.csv");
}

TEST(ReplayParse, TypedGreekBecomesCodePage737)
{
    // The source text holds these letters as several bytes each; the step must hold one code page
    // byte per letter, six for the six letters, since keys are fed to the machine a byte at a
    // time.
    std::vector<ReplayStep> steps = Parse("type Κόμβος\n");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].bytes, "\x89\xE6\xA3\x99\xA6\xAA");
}

TEST(ReplayParse, ErrorsNameTheLine)
{
    struct Case {
        const char *text;
        const char *error;
    };
    // clang-format off
    const Case cases[] = {
        {"jump 1 2\n",                       "s.replay:1: unknown step 'jump'"},
        {"\n# fine\nmove 10\n",              "s.replay:3: missing y"},
        {"wait x\n",                         "s.replay:1: polls 'x' is not a number"},
        {"wait -1\n",                        "s.replay:1: polls -1 is not in 0-999999999"},
        {"move 1 2 3\n",                     "s.replay:1: unexpected '3'"},
        {"press middle\n",                   "s.replay:1: unknown button 'middle'"},
        {"press\n",                          "s.replay:1: press needs left, right or both"},
        {"key Home\n",                       "s.replay:1: unknown key 'Home'"},
        {"key 256\n",                        "s.replay:1: key 256 is not in 0-255"},
        {"key\n",                            "s.replay:1: key needs a key name"},
        {"type\n",                           "s.replay:1: type needs text"},
        {"advance 1.\n",                     "s.replay:1: seconds '1.' is not a number"},
        {"shot\n",                           "s.replay:1: shot needs a file name"},
        {"export\n",                         "s.replay:1: export needs a file name"},
        {"export c.csv\n",                   "s.replay:1: export writes .pdf, .svg or .png"},
        {"export c\n",                       "s.replay:1: export writes .pdf, .svg or .png"},
        {"chart c.png\n",                    "s.replay:1: chart writes .pdf, .svg or .csv"},
        {"expect pixel 1 1 16\n",            "s.replay:1: colour 16 is not in 0-15"},
        {"expect pixel 640 0 1\n",           "s.replay:1: (640,0) is off the screen"},
        {"expect count 0 0 639 350 1 0 1\n", "s.replay:1: (639,350) is off the screen"},
        {"expect count 10 0 5 5 1 0 1\n", "s.replay:1: the rectangle's corners are out of order"},
        {"expect count 0 0 5 5 1 9 1\n",     "s.replay:1: min is above max"},
        {"expect count 0 0 5 5 1 0\n",       "s.replay:1: missing max"},
        {"expect colour 1 1 1\n",            "s.replay:1: expect needs pixel, count or title"},
        {"expect title\n",                   "s.replay:1: expect title needs text"},
        {"drop\n",                           "s.replay:1: drop needs a file"},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Both are made anew for each case, so an error left by the case before cannot pass for
        // this one's.
        std::vector<ReplayStep> steps;
        std::string error;
        EXPECT_FALSE(ReplayParse("s.replay", c.text, &steps, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A line of other blanks makes no step; a zero byte would cut a name or a text short.
TEST(ReplayParse, OtherBlanksAreBlankAndAZeroByteIsRefused)
{
    EXPECT_EQ(Parse("\v# a comment after a vertical tab\n\f\nwait 1\n").size(), 1u);
    for (const std::string &text : {std::string("open a\0b\n", 9), std::string("type x\0\n", 8)}) {
        std::vector<ReplayStep> steps;
        std::string error;
        EXPECT_FALSE(ReplayParse("s.replay", text, &steps, &error));
        EXPECT_EQ(error, "s.replay:1: a zero byte, which no text holds");
    }
}

TEST(ReplayParse, TitleTakesTheRestOfTheLineOneSpaceApart)
{
    // Two spaces before the title and three inside it come out as none and one, and the text from
    // the # on is dropped as a comment. This differs from type, which keeps its # and everything
    // after it.
    std::vector<ReplayStep> steps = Parse("expect title  *dol.cir   - Talven # edited\n");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, StepTitle);
    EXPECT_EQ(steps[0].bytes, "*dol.cir - Talven");
}

TEST(ReplayParse, OpenGoesThroughTheFileMenu)
{
    std::vector<ReplayStep> steps = Parse("open ab\\c1.cir\n");
    struct Want {
        ReplayStepKind kind;
        long a, b;
        std::string bytes;
    };
    // clang-format off
    const Want want[] = {
        {StepMove,    70, 4,  ""},           // onto "File"
        {StepPress,   1,  0,  ""},           // the left button
        {StepMove,    70, 20, ""},           // dragged onto "Open"
        {StepRelease, 0,  0,  ""},           // released there: the dialog opens
        {StepKeys,    0,  0,  "ab\\c1.cir"}, // the name, typed
        {StepKeys,    0,  0,  "\r"},         // Enter
    };
    // clang-format on
    ASSERT_EQ(steps.size(), std::size(want));
    for (size_t i = 0; i < steps.size(); i++) {
        EXPECT_EQ(steps[i].kind, want[i].kind) << "step " << i;
        EXPECT_EQ(steps[i].line, 1) << "step " << i;
        EXPECT_EQ(steps[i].a, want[i].a) << "step " << i;
        EXPECT_EQ(steps[i].b, want[i].b) << "step " << i;
        EXPECT_EQ(steps[i].bytes, want[i].bytes) << "step " << i;
    }
    struct Bad {
        const char *text, *error;
    };
    // clang-format off
    const Bad bad[] = {
        {"open\n",                "s.replay:1: open needs a file name"},
        {"open   \n",             "s.replay:1: open needs a file name"},
        {"open # only a comment\n", "s.replay:1: open needs a file name"},
        {"open \"\"\n",           "s.replay:1: open needs a file name"},
        {"open \"carl #1\n",      "s.replay:1: open's name has no closing '\"'"},
        {"open \"a\" b\n",         "s.replay:1: unexpected 'b' after the name"},
        {"open \"a\"#b\n",         "s.replay:1: unexpected '#b' after the name"},
    };
    // clang-format on
    for (const Bad &c : bad) {
        std::string error;
        EXPECT_FALSE(ReplayParse("s.replay", c.text, &steps, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// An open line's name ends where a comment begins, a "#" after a blank; double quotes
// keep such a "#" in it. A name the dialog cannot type is opened as the command line
// opens one; type keeps the whole rest of its line.
TEST(ReplayParse, OpenNamesEndAtAComment)
{
    struct Case {
        const char *line;
        ReplayStepKind kind; // of the step that carries the name
        const char *bytes;
    };
    // clang-format off
    const Case cases[] = {
        {"open dol   # the starter\n",         StepKeys,     "dol"},
        {"open dol\t# after a tab\n",          StepKeys,     "dol"},
        {"open dol#2\n",                       StepOpenPath, "dol#2"},
        {"open \"carl #1\"\n",                 StepOpenPath, "carl #1"},
        {"open \" two ends \"  # kept\n",      StepOpenPath, " two ends "},
        {"open carl (1).cir \n",               StepOpenPath, "carl (1).cir"},
        {"open long_name_x.cir # a comment\n", StepOpenPath, "long_name_x.cir"},
        {"type a # b\n",                       StepKeys,     "a # b"},
    };
    // clang-format on
    for (const Case &c : cases) {
        std::vector<ReplayStep> steps = Parse(c.line);
        ASSERT_FALSE(steps.empty()) << c.line;
        // Through the menus, the name is typed before the Enter that ends the steps.
        const ReplayStep &s = steps.size() > 2 ? steps[steps.size() - 2] : steps[0];
        EXPECT_EQ(s.kind, c.kind) << c.line;
        EXPECT_EQ(s.bytes, c.bytes) << c.line;
    }
}

TEST(ReplayParse, SetValuesReplaceTheirNames)
{
    // X is given twice on purpose: the list keeps both, and the check at the end of the test
    // expects the later 180. E is set but empty, which must differ from a name that isn't set at
    // all.
    const ReplayVariables vars = {{"FILE", "ana"}, {"X", "110"}, {"E", ""}, {"X", "180"}};
    struct Case {
        const char *text;
        const char *result; // the bytes of the one step, or the error
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {"type ${FILE}1\n", "ana1", "inside a word"},
        {"type ${FILE}${FILE}\n", "anaana", "twice on a line"},
        {"type a${E}b\n", "ab", "an empty value"},
        {"type $X {X}\n", "$X {X}", "a dollar without braces stays"},
        {"# ${NOPE} in a comment line\ntype x\n", "x", "comment lines are not read"},
        {"\n\ntype ${NOPE}\n", "s.replay:3: ${NOPE} is not set (--set NOPE=...)", "unset"},
        {"type ${FILE\n", "s.replay:1: '${' without '}'", "unclosed"},
        {"${E}\ntype y\n", "y", "a line that becomes blank is skipped"},
    };
    // clang-format on
    for (const Case &c : cases) {
        std::vector<ReplayStep> steps;
        std::string error;
        // The outcome picks what result is compared with: the step's bytes after a parse that
        // succeeds, the error after one that fails. A parse that wrongly succeeds is still caught,
        // because its bytes would have to equal the error text. The size check matters for the
        // last case, where the line holding only ${E} turns blank and must leave just the step of
        // the line after it.
        if (ReplayParse("s.replay", c.text, &steps, &error, vars)) {
            ASSERT_EQ(steps.size(), 1u) << c.why;
            EXPECT_EQ(steps[0].bytes, c.result) << c.why;
        } else {
            EXPECT_EQ(error, c.result) << c.why;
        }
    }
    std::vector<ReplayStep> steps;
    std::string error;
    // Replacement happens before the numbers are read, so ${X} can stand where a coordinate is
    // wanted. The click's first step is its move, whose a is x.
    ASSERT_TRUE(ReplayParse("s.replay", "click ${X} 45\n", &steps, &error, vars)) << error;
    EXPECT_EQ(steps[0].a, 180) << "the last value given for a name wins, and numbers read it";
}

TEST(ReplayParse, SetOptionTakesNameEqualsValue)
{
    // In these cases a name holds letters, digits and underscores; an empty name, a space or a
    // hyphen is refused. The value may be empty or hold further equals signs, so "A_1=x=y" gives
    // A_1 the value "x=y".
    struct Case {
        const char *text;
        bool ok;
        const char *name, *value;
    };
    // clang-format off
    const Case cases[] = {
        {"FILE=st01", true,  "FILE", "st01"},
        {"A_1=x=y",   true,  "A_1",  "x=y"},  // the first "=" splits
        {"E=",        true,  "E",    ""},
        {"=x",        false, "",     ""},
        {"FILE",      false, "",     ""},
        {"MY FILE=x", false, "",     ""},
        {"A-B=x",     false, "",     ""},
    };
    // clang-format on
    for (const Case &c : cases) {
        // An empty list for each case lets the size check prove that one accepted option adds
        // exactly one pair.
        ReplayVariables vars;
        EXPECT_EQ(ReplayParseVariable(c.text, &vars), c.ok) << c.text;
        if (c.ok) {
            ASSERT_EQ(vars.size(), 1u) << c.text;
            EXPECT_EQ(vars[0].first, c.name) << c.text;
            EXPECT_EQ(vars[0].second, c.value) << c.text;
        }
    }
}

TEST(ReplayParse, ClockTakesHoursToHundredths)
{
    // The result counts hundredths of a second from midnight: 0:01:02 is 62 seconds, so 6200, and
    // the last moment of the day is 24 * 360000 - 1 = 8639999. A single digit after the point
    // means tenths, so 1.5 is 150. The seconds are required, and a point must be followed by one
    // or two digits.
    struct Case {
        const char *text;
        bool ok;
        uint32_t hundredths;
    };
    // clang-format off
    const Case cases[] = {
        {"10:00:00.00",  true,  3600000},
        {"23:59:59.99",  true,  8639999},
        {"0:01:02",      true,  6200},
        {"00:00:01.5",   true,  150},
        {"24:00:00",     false, 0},
        {"10:60:00",     false, 0},
        {"10:00",        false, 0},
        {"10:00:00.",    false, 0},
        {"10:00:00.123", false, 0},
        {"-1:00:00",     false, 0},
    };
    // clang-format on
    for (const Case &c : cases) {
        uint32_t got = 0;
        EXPECT_EQ(ReplayParseClock(c.text, &got), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(got, c.hundredths) << c.text;
        }
    }
}

// Only a regular file is read; anything else gets its reason, and nothing waits: a
// FIFO with no writer, or /dev/zero read until memory runs out, would hang the run.
TEST(ReplayReadFile, ReadsOnlyARegularFileOfSaneSize)
{
    // mkdtemp writes the name it chose over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/talven-replay-read-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string plain = dir + "/plain.replay", fifo = dir + "/fifo.replay",
                      locked = dir + "/locked.replay", huge = dir + "/huge.replay";
    FILE *f = fopen(plain.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("key Space\n", f);
    fclose(f);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    f = fopen(locked.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // The mode is taken away only after the file is made and closed, so the test itself can still
    // create it.
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    f = fopen(huge.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // (16 << 20) + 1 is 16777217 bytes, a single byte over the limit, so the case tests the
    // boundary itself.
    ASSERT_EQ(ftruncate(fileno(f), (16 << 20) + 1), 0); // sparse: costs no disk
    fclose(f);

    struct Case {
        std::string path;
        const char *why; // "" when it is read
    };
    // clang-format off
    const Case cases[] = {
        {plain,                ""},
        {dir,                  "it is a directory"},
        {"/dev/zero",          "not a regular file"},
        {fifo,                 "not a regular file"},
        {locked,               "Permission denied"},
        {dir + "/none.replay", "No such file or directory"},
        {huge,                 "larger than 16 MB"},
    };
    // clang-format on
    for (const Case &c : cases) {
        if (c.path == locked && geteuid() == 0)
            continue; // root reads it all the same
        // The text starts out non-empty to show that a read replaces what was there: appending
        // would give "leftkey Space\n" and fail the comparison.
        std::string text = "left", error;
        bool read = ReplayReadFile(c.path.c_str(), &text, &error);
        EXPECT_EQ(read, *c.why == 0) << c.path;
        if (read)
            EXPECT_EQ(text, "key Space\n");
        else
            EXPECT_EQ(error, c.path + ": cannot read: " + c.why);
    }
    // rmdir removes only an empty directory, so the files go first. The locked one can be unlinked
    // too, as that takes write permission on the directory, not on the file.
    for (const std::string &p : {plain, fifo, locked, huge})
        unlink(p.c_str());
    rmdir(dir.c_str());
}

// The machine as a program would see it after each of a run of polls.
struct Seen {
    // buttons is a mask, 1 for left and 2 for right. keys holds what became readable since the
    // poll before, and clock is in hundredths of a second from midnight.
    uint16_t x, y, buttons;
    std::string keys;
    uint32_t clock;
};

// Runs a script for a fixed number of polls and records the machine after each. hold is how many
// further polls an input step lasts once applied, until the script sets its own. The clock starts
// at 3600000, ten in the morning.
std::vector<Seen> RunSteps(const std::string &script, int hold, int polls)
{
    // Mouse function 0 resets the driver, and the loop after it empties the keyboard. Without
    // both, a button, position or key left by an earlier test would show up in the first entries.
    MouseRegs reset{0, 0, 0, 0};
    Int33(&reset);
    while (ConKeyPressed())
        ConReadKey();
    ReplayStart("s.replay", Parse(script), hold, 3600000, ".");
    std::vector<Seen> seen;
    for (int i = 0; i < polls; i++) {
        ReplayPoll();
        // Function 3 reports the buttons in bx and the position in cx and dx. It is asked after
        // ReplayPoll, so each entry shows the effect of its own poll, and the keys are then
        // drained so that none is counted again in the next entry.
        MouseRegs r{3, 0, 0, 0};
        Int33(&r); // the test host's poll: the script is not stepped by it
        Seen s{r.cx, r.dx, r.bx, "", ReplayClock()};
        while (ConKeyPressed())
            s.keys += char(ConReadKey());
        seen.push_back(s);
    }
    return seen;
}

TEST(ReplaySteps, EachInputStepHoldsItsPolls)
{
    TestHostReset();
    // With a hold of 2 an input step takes three polls: one to apply it and two to hold it. Press,
    // move and key fill polls 0 to 8, the wait takes 9 to 11, and with the hold now 0 the click's
    // move and press take one poll each, 12 and 13. The run stops there, before the click's
    // release.
    std::vector<Seen> seen = RunSteps("press left\n"
                                      "move 30 40\n"
                                      "advance 2.5\n" // takes no poll of its own
                                      "key Enter\n"
                                      "hold 0\n"
                                      "wait 3\n"
                                      "click 7 8 right\n",
                                      2, 14);
    // clang-format off
    const Seen want[] = {
        {320, 175, 1, "",   3600000}, // press, applied at the first poll
        {320, 175, 1, "",   3600000}, // held
        {320, 175, 1, "",   3600000}, // held
        {30,  40,  1, "",   3600000}, // move
        {30,  40,  1, "",   3600000},
        {30,  40,  1, "",   3600000},
        {30,  40,  1, "\r", 3600250}, // the clock moved just before the key
        {30,  40,  1, "",   3600250},
        {30,  40,  1, "",   3600250},
        {30,  40,  1, "",   3600250}, // wait 3, holding nothing after it
        {30,  40,  1, "",   3600250},
        {30,  40,  1, "",   3600250},
        {7,   8,   1, "",   3600250}, // click: move (the button still as set)
        {7,   8,   2, "",   3600250}, // press right; no hold between them
    };
    // clang-format on
    ASSERT_EQ(seen.size(), std::size(want));
    for (size_t i = 0; i < seen.size(); i++) {
        EXPECT_EQ(seen[i].x, want[i].x) << "poll " << i;
        EXPECT_EQ(seen[i].y, want[i].y) << "poll " << i;
        EXPECT_EQ(seen[i].buttons, want[i].buttons) << "poll " << i;
        EXPECT_EQ(seen[i].keys, want[i].keys) << "poll " << i;
        EXPECT_EQ(seen[i].clock, want[i].clock) << "poll " << i;
    }
}

TEST(ReplaySteps, ClockWrapsAtMidnight)
{
    // The clock starts at 23 * 360000 = 8280000 and moves on by 360001, which makes 8640001. A day
    // has 8640000 hundredths, so 1 is left. One poll is enough, as an advance is carried out
    // without waiting for a poll of its own.
    ReplayStart("s.replay", Parse("advance 3600.01\n"), 10, 8280000, "."); // 23:00
    ReplayPoll();
    EXPECT_EQ(ReplayClock(), 1u);
}

TEST(ReplayStepsDeathTest, FailedExpectEndsWithStatus4)
{
    // The expect steps below read colours from the screen, so it has to be in a known state
    // whatever ran before: graphics off, then a cleared text screen.
    if (GraphActive())
        closegraph();
    ConClearScreen(); // a blank text screen: black everywhere
    EXPECT_EXIT(
        {
            ReplayStart("s.replay", Parse("expect pixel 5 5 0\nexpect pixel 9 8 15\n"), 10, 0, ".");
            ReplayPoll();
        },
        testing::ExitedWithCode(4), "s.replay:2: expected colour 15 at \\(9,8\\), found 0");
    // Both corners belong to the rectangle, so 0,0 to 9,9 is 10 * 10 = 100 pixels, all of colour
    // 0, one more than the allowed 99.
    EXPECT_EXIT(
        {
            ReplayStart("s.replay", Parse("expect count 0 0 9 9 0 0 99\n"), 10, 0, ".");
            ReplayPoll();
        },
        testing::ExitedWithCode(4),
        "s.replay:1: expected 0 to 99 pixels of colour 0 in \\(0,0\\)-\\(9,9\\), found 100");
}

TEST(ReplayStepsDeathTest, ScriptThatRunsOutEndsWithStatus3)
{
    ReplayStart("s.replay", Parse("key Space\n"), 0, 0, ".");
    ReplayPoll(); // the key
    // The key takes one poll and this loop 99999 more, and all 100000 must return, since an early
    // exit here would end the test program itself. Only the poll after them, made in the child
    // process, may end with status 3.
    for (int i = 1; i < 100000; i++)
        ReplayPoll(); // the program may run on for this long
    EXPECT_EXIT(ReplayPoll(), testing::ExitedWithCode(3), "s.replay: the script ran out");
}

} // namespace
