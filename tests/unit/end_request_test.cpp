// How a close request and an end request end the program: a close that the program's
// loops look at waits for them; one nothing looks at (a box or a menu has control)
// ends the program after a few polls, and an end request at the next poll, both
// through the exit chain. Undo and redo from outside wait for no later poll.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/dos.h"
#include "platform/feed.h"
#include "test_host.h"

namespace
{

void SayKept()
{
    fprintf(stderr, "exit chain ran\n");
}

// Polls as a box does, or as a loop that looks at the request at every pass.
void Polls(int n, bool looked)
{
    for (int i = 0; i < n; i++) {
        if (looked)
            CloseRequested();
        MachinePoll();
    }
}

TEST(EndRequestDeathTest, AnUnheededCloseAndAnEndRequestEndThroughTheExitChain)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            DosAddExitProc(SayKept);
            FeedCloseRequest();
            Polls(CloseUnheededPolls + 1, false);
            fprintf(stderr, "still running\n");
            DosHalt(7);
        },
        testing::ExitedWithCode(0), "^exit chain ran\n$")
        << "a box holds the close up";
    EXPECT_EXIT(
        {
            DosAddExitProc(SayKept);
            FeedEndRequest();
            Polls(1, true);
            DosHalt(7);
        },
        testing::ExitedWithCode(0), "^exit chain ran\n$")
        << "SIGTERM: the next poll, whatever has control";
}

// A poll the host handed out ahead is a poll all the same: an end request ends the
// program at the next one and an unheeded close after as many as ever, whether the host
// sees each poll or none of them.
uint32_t HandedOut; // PollsAhead as the host left it

void SayPollsMade()
{
    fprintf(stderr, "ended after %ld polls\n", TestPolls + long(HandedOut - PollsAhead));
}

TEST(EndRequestDeathTest, RequestsAreTakenAtPollsHandedOutAhead)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char *what;
        bool close;
        int polls; // the one it ends at
    };
    const Case cases[] = {
        {"an end request", false, 1},
        {"a close that no loop looks at", true, CloseUnheededPolls + 1},
    };
    for (const Case &c : cases)
        for (uint32_t ahead : {0u, 1000u}) {
            EXPECT_EXIT(
                {
                    TestHostReset();
                    DosAddExitProc(SayPollsMade);
                    PollsAhead = HandedOut = ahead;
                    c.close ? FeedCloseRequest() : FeedEndRequest();
                    Polls(c.polls + 10, false);
                    DosHalt(7);
                },
                testing::ExitedWithCode(0), "^ended after " + std::to_string(c.polls) + " polls\n$")
                << c.what << ", " << ahead << " polls handed out";
        }
}

TEST(EndRequest, ACloseLookedAtWaitsForTheMainLoop)
{
    TestHostReset();
    FeedCloseRequest();
    Polls(10 * CloseUnheededPolls, true); // placement, wiring or a run, ending on it
    EXPECT_TRUE(TakeCloseRequest());
    EXPECT_FALSE(TakeCloseRequest()) << "taken once";
    Polls(10 * CloseUnheededPolls, false); // the question Exit then asks
    EXPECT_EQ(TestEndStatus, -1) << "nothing ended the program";
}

// Taken before the next poll an undo is the caller's; one still there at the next poll
// is refused at that poll with one beep, whether it was fed between polls or by the
// host in the poll before.
TEST(EndRequest, AnEditNotTakenBeforeTheNextPollIsRefusedThere)
{
    TestHostReset();
    FeedCommandRequest(UndoRequest);
    EXPECT_EQ(TakeEditRequest(), UndoRequest);
    Polls(3, true);
    EXPECT_EQ(TestBeeps, 0) << "taken: nothing left to refuse";

    for (bool in_poll : {false, true}) {
        TestHostReset();
        TestOnPoll = [in_poll] {
            if (in_poll && TestPolls == 1)
                FeedCommandRequest(RedoRequest);
        };
        if (!in_poll)
            FeedCommandRequest(RedoRequest);
        Polls(in_poll ? 1 : 0, false);
        EXPECT_EQ(TestBeeps, 0) << in_poll << ": not refused before the poll after it came";
        Polls(1, false);
        EXPECT_EQ(TestBeeps, 1) << in_poll;
        EXPECT_EQ(TakeEditRequest(), NoCommandRequest) << in_poll << ": gone";
        Polls(3, false);
        EXPECT_EQ(TestBeeps, 1) << in_poll << ": refused once";
    }
    TestHostReset();
}

} // namespace
