// exit_listing_test.cpp: the listing of both circuit lists after the main loop: its
// exact texts, and where it waits for Enter (each Enter echoes an empty line).
#include "case_table.h"
#include "circuit/circuit.h"
#include "platform/console.h"
#include "platform/feed.h"
#include "shell/exit_listing.h"
#include "shell/main_loop.h"
#include "test_host.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// Runs the listing with that many Enter keys in the buffer, then a line it must not
// read, and returns what it wrote. A listing that reads too few lines leaves an Enter
// before the line; one that reads too many takes the line, and its echo shows.
std::string RunListing(int enters)
{
    TestHostReset();
    while (ConKeyPressed()) // keys an earlier test left would be read as lines
        ConReadKey();
    for (int i = 0; i < enters; i++)
        FeedKey(13);
    FeedKey('x');
    FeedKey(13);
    TestOnPoll = [] {
        if (TestPolls > 100000)
            FeedKey(13); // a listing that waits on and on fails instead of hanging
    };
    testing::internal::CaptureStdout();
    ExitListing();
    std::string out = testing::internal::GetCapturedStdout();
    TestOnPoll = nullptr;
    EXPECT_EQ(ConReadKey(), 'x') << "the listing read other than " << enters << " lines";
    while (ConKeyPressed())
        ConReadKey();
    return out;
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

class ExitListingTest : public ::testing::Test
{
  protected:
    void SetUp() override { ClearCircuit(); }
    void TearDown() override { ClearCircuit(); }
};

TEST_F(ExitListingTest, EmptyListsWaitOnceBetweenTheTwoNils)
{
    EXPECT_EQ(RunListing(1), "data_list=nil\n\nNode_list=nil\n");
}

TEST_F(ExitListingTest, WritesEveryFieldAsItStands)
{
    StoreElement("K1", 0, 0, 0, ContactNO);
    StoreElement("M", 0, 7, 0, Coil);
    StoreElement("S", 1, 0, 0, PushButtonNO);
    StoreElement("S", 1, 1, 0, PushButtonNO); // under S: its Downcon becomes 1
    data_list->Next->nn = 0;
    data_list->Next->Next->Posx = -2; // Posx and Posy are signed
    AddConnection(0, 1, 1, 3);
    Node_list->Next->nn = 0;
    Node_list->downcon = 65535; // the node fields are unsigned

    const std::string h62(62, '-'), h63(63, '-');
    const std::string want = "Στοιχείο K1\n"
                             "Posx:0     Posy:0   l^.nn=Στοιχείο\n"
                             "Upcon:0    Downcon:0\n" +
                             h62 + "\n" +
                             "Στοιχείο M\n"
                             "Posx:0     Posy:7   l^.nn=Κόμβος\n"
                             "Upcon:0    Downcon:0\n" +
                             h62 + "\n" +
                             "Στοιχείο S\n"
                             "Posx:-2     Posy:0   l^.nn=Στοιχείο\n"
                             "Upcon:0    Downcon:1\n" +
                             h62 + "\n" +
                             "Στοιχείο S\n"
                             "Posx:1     Posy:1   l^.nn=Στοιχείο\n"
                             "Upcon:0    Downcon:0\n" +
                             h62 + "\n" + "\n" +
                             "Node x:0    Node y:1    l^.nn=Στοιχείο\n"
                             "1  3     downcon:65535\n" +
                             h63 + "\n" + "\n" +
                             "Node x:1    Node y:3    l^.nn=Κόμβος\n"
                             "0  1     downcon:3\n" +
                             h63 + "\n" + "\n";
    EXPECT_EQ(RunListing(3), want);
}

// A name read from a file may hold any byte: ESC c would reset the terminal.
TEST_F(ExitListingTest, ANameWithControlBytesIsWrittenWithQuestionMarks)
{
    StoreElement("\x1b"
                 "c\x7f",
                 0, 0, 0, ContactNO);
    std::vector<std::string> lines = Lines(RunListing(1));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Στοιχείο ?c?");
}

struct PauseCase {
    int elements, enters;
    std::vector<int> blank_lines; // line numbers of the echoed Enters
    const char *why;
};

// clang-format off
const PauseCase PauseCases[] = {
    {5, 1, {20},     "fewer than six: once, after the last"},
    {6, 2, {24, 25}, "exactly six: twice in a row"},
    {7, 2, {24, 29}, "seven: after the sixth and after the last"},
    {8, 2, {24, 33}, "eight: still only one pause inside the list"},
};
// clang-format on

using Pauses = WithCases<ExitListingTest, PauseCase>;

TEST_P(Pauses, AfterTheSixthElementOnlyAndAfterTheLast)
{
    const PauseCase &c = GetParam();
    for (int i = 0; i < c.elements; i++)
        StoreElement("K", int16_t(i), 0, 0, ContactNO);
    std::vector<std::string> lines = Lines(RunListing(c.enters));
    std::vector<int> blanks;
    for (int i = 0; i < int(lines.size()); i++)
        if (lines[i].empty())
            blanks.push_back(i);
    EXPECT_EQ(blanks, c.blank_lines) << c.why;
    ASSERT_FALSE(lines.empty()) << c.why;
    EXPECT_EQ(lines.back(), "Node_list=nil") << c.why;
}

INSTANTIATE_TEST_SUITE_P(ExitListingTest, Pauses, ::testing::ValuesIn(PauseCases), NamedByWhy());

} // namespace
