// The keyboard buffer and the text screen with its UTF-8 copy on standard output.
#include "platform/console.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "test_host.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{

void DrainKeys()
{
    while (ConKeyPressed())
        ConReadKey();
}

struct Console : ::testing::Test {
    void SetUp() override
    {
        DrainKeys();
        ConClearScreen();
        TestHostReset();
    }
    void TearDown() override { TestHostReset(); }
};

std::string Row(int row)
{
    return std::string(reinterpret_cast<const char *>(ConScreenCells()) + row * 80, 80);
}

// The cell the next character goes to: a marker written there (on standard output too)
// and found on the screen, where it must be the only one of its kind.
std::pair<int, int> Cursor(char marker)
{
    const char text[] = {marker, 0};
    ConWrite(text);
    const char *cells = reinterpret_cast<const char *>(ConScreenCells());
    const char *at = static_cast<const char *>(memchr(cells, marker, 25 * 80));
    if (at == nullptr)
        return {-1, -1};
    return {int(at - cells) / 80, int(at - cells) % 80};
}

TEST_F(Console, KeyBufferKeepsEveryKeyInOrder)
{
    // More keys than a PC's 15-key buffer holds, with extended keys among them.
    std::string want;
    for (int i = 0; i < 200; i++) {
        if (i % 7 == 3) {
            FeedExtendedKey(72);
            want += '\0';
            want += char(72);
        } else {
            FeedKey(uint8_t('a' + i % 26));
            want += char('a' + i % 26);
        }
    }
    std::string got;
    while (ConKeyPressed())
        got += char(ConReadKey());
    EXPECT_EQ(got, want);
}

TEST_F(Console, EachKeyCallIsAPollAndReadKeyPollsWhileItWaits)
{
    FeedKey('x');
    EXPECT_TRUE(ConKeyPressed());
    EXPECT_EQ(TestPolls, 1);
    EXPECT_EQ(ConReadKey(), 'x');
    EXPECT_EQ(TestPolls, 2);

    // The key arrives only at the fifth poll: ReadKey must keep polling until then.
    TestPolls = 0;
    TestOnPoll = [] {
        if (TestPolls == 5)
            FeedKey('y');
    };
    EXPECT_EQ(ConReadKey(), 'y');
    EXPECT_EQ(TestPolls, 5);
}

TEST_F(Console, GreekTextGoesOutAsUtf8)
{
    // Code page 737 bytes of the exit listing's words.
    const char stoixeio[] = "\x91\xAB\xA6\xA0\xAE\x9C\xE5\xA6 "; // "Στοιχείο "
    const char kombos[] = "\x89\xE6\xA3\x99\xA6\xAA";            // "Κόμβος"
    testing::internal::CaptureStdout();
    ConWriteLn(stoixeio);
    ConWrite("Posx:");
    ConWriteInt(-12);
    ConWrite(kombos);
    ConClearScreen(); // clearing writes nothing
    ConWriteLn("");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Στοιχείο \nPosx:-12Κόμβος\n");
}

TEST_F(Console, BeepIsABelOnStandardOutputAndTheHost)
{
    testing::internal::CaptureStdout();
    ConWrite("a");
    ConBeep();
    ConWrite("b");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a\ab");
    EXPECT_EQ(TestBeeps, 1);
    EXPECT_EQ(Row(0).substr(0, 3), "ab "); // the BEL takes no cell
}

// Texts may hold bytes read from a file: none of them may reach the terminal as a
// command, and only the line end moves the cursor.
TEST_F(Console, ControlBytesAndDelInATextShowAsQuestionMarks)
{
    const char text[] = "a\x01\a\b\t\r\x1b"
                        "c\x1f\x7f\x80z";
    testing::internal::CaptureStdout();
    ConWriteLn(text);
    EXPECT_EQ(Row(0).substr(0, 13), "a??????c??\x80z ");
    EXPECT_EQ(Cursor('#'), std::make_pair(1, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a??????c??Αz\n#");
    EXPECT_EQ(TestBeeps, 0) << "a BEL in a text is no beep: that is ConBeep's";
}

TEST_F(Console, TextScreenWrapsAndScrolls)
{
    testing::internal::CaptureStdout();
    ConWrite("first");
    EXPECT_EQ(Cursor('#'), std::make_pair(0, 5));
    ConWrite("\n");
    ConWrite(std::string(85, 'w').c_str()); // 80 fill row 1, 5 wrap onto row 2
    EXPECT_EQ(Row(1), std::string(80, 'w'));
    EXPECT_EQ(Row(2).substr(0, 6), "wwwww ");
    for (int i = 0; i < 23; i++)
        ConWriteLn("");
    // Row 2 has reached the bottom twice over: the screen moved up by two rows.
    EXPECT_EQ(Row(0), std::string(80, 'w'));
    EXPECT_EQ(Row(1).substr(0, 6), "wwwww ");
    EXPECT_EQ(Row(24), std::string(80, ' '));
    EXPECT_EQ(Cursor('@'), std::make_pair(24, 0));

    uint64_t before = ConScreenVersion();
    ConClearScreen();
    EXPECT_NE(ConScreenVersion(), before);
    EXPECT_EQ(Row(0), std::string(80, ' '));
    EXPECT_EQ(Cursor('%'), std::make_pair(0, 0));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "first#\n" + std::string(85, 'w') + std::string(23, '\n') + "@%");
}

TEST_F(Console, ReadLineEchoesAndEditsUpToEnter)
{
    struct Case {
        std::string keys;
        int max;
        const char *text;
        const char *echo;
        const char *why;
    };
    // clang-format off
    const Case cases[] = {
        {"abc\r",    10, "abc", "abc\n",      "plain line"},
        {"\r",       10, "",    "\n",         "Enter alone reads an empty line"},
        {"ab\bc\r",  10, "ac",  "ab\b \bc\n", "Backspace takes back one character"},
        {"\b\bq\r",  10, "q",   "q\n",        "Backspace on an empty line does nothing"},
        {std::string("a\0\x48" "b\r", 5), 10, "ab", "ab\n", "an extended key is dropped whole"},
        {"abcdef\r", 4,  "abc", "abc\n",      "the buffer holds max bytes with the 0"},
    };
    // clang-format on
    for (const Case &c : cases) {
        for (char k : c.keys)
            FeedKey(uint8_t(k));
        char buf[16];
        testing::internal::CaptureStdout();
        int length = ConReadLine(buf, c.max);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.echo) << c.why;
        EXPECT_STREQ(buf, c.text) << c.why;
        EXPECT_EQ(length, int(strlen(c.text))) << c.why;
        EXPECT_FALSE(ConKeyPressed()) << c.why << ": Enter ends the line and is taken";
    }
}

TEST_F(Console, ShownTextScreenIsDrawnInVga14Cells)
{
    if (GraphActive())
        closegraph(); // the text screen is what shows without a graphics mode
    // "A" at row 1, column 2: its glyph in light grey on black in that 8x14 cell.
    testing::internal::CaptureStdout();
    ConWriteLn("");
    ConWrite("  A");
    const uint8_t *pixels = ShownPixels();
    int lit = 0;
    for (int y = 0; y < 14; y++)
        for (int x = 0; x < 8; x++) {
            uint8_t want = Vga14Font['A'][y] & (0x80 >> x) ? 7 : 0;
            EXPECT_EQ(pixels[(14 + y) * 640 + 16 + x], want) << x << "," << y;
            lit += want != 0;
        }
    EXPECT_GT(lit, 10);
    uint64_t version = ShownVersion();
    ConWrite("B");
    EXPECT_NE(ShownVersion(), version);
    testing::internal::GetCapturedStdout();
}

} // namespace
