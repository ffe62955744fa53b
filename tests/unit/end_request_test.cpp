// How a close request and an end request end the program: a close that the program's
// loops look at waits for them; one nothing looks at (a box or a menu has control)
// ends the program after a few polls, and an end request at the next poll, both
// through the exit chain.
#include <gtest/gtest.h>

#include <cstdio>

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

} // namespace
