// The real hosts' pacing, under the rules each host runs by: the batches of polls, the
// picture's pace and the quiet run's.
#include "front/pacing.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{

const PacingRules &WindowRules = WindowPacing;
const PacingRules &PageRules = PagePacing;

// One look past the polls of a busy run that began at 0 ms.
struct Look {
    double now;
    double ahead_ms; // polls since the previous look, in ms of the quiet pace
    bool events;
    bool new_run; // a new busy spell began before this look
};

} // namespace

TEST(QuietPause, QuietRunIsSlowedToThePaceOverTheSpell)
{
    // The longest sleep the host allows for one look, in ms. A run 490 ms ahead still sleeps only
    // 50.
    const double most = 50;
    struct Case {
        std::vector<Look> looks;
        double window, page; // the last look's sleep under each host's rules
        const char *why;
    };
    // The count starts at the look that finds the picture quiet for 100 ms, and the sleep is the
    // polls' worth since then less the time gone by. Looks at 110 and 111 ms with 30 each give 60
    // - 11 = 49. A run 90 ms behind at 200 starts again there, so 41 more at 201 gives 40; one 49
    // ms behind at 149 keeps its count, and 60 at 150 gives 10.
    const Case cases[] = {
        {{{0, 0, false, false}, {99, 500, false, false}},
         0,
         0,
         "a run is not paced before its picture stayed 100 ms"},
        {{{0, 0, false, false}, {100, 500, false, false}},
         0,
         0,
         "a run quiet for 100 ms begins counting its pace"},
        {{{0, 0, false, false}, {100, 0, false, false}, {110, 30, false, false}},
         20,
         0,
         "a run 20 ms ahead sleeps in the window, not yet in the page"},
        {{{0, 0, false, false},
          {100, 0, false, false},
          {110, 30, false, false},
          {111, 30, false, false}},
         49,
         49,
         "the pace is counted over the whole spell"},
        {{{0, 0, false, false}, {100, 0, false, false}, {110, 500, false, false}},
         50,
         50,
         "a sleep is no longer than the host allows"},
        {{{0, 0, false, false}, {100, 0, false, false}, {110, 500, true, false}},
         0,
         0,
         "an event cuts the pace"},
        {{{0, 0, false, false},
          {100, 0, false, false},
          {110, 500, true, false},
          {209, 500, false, false}},
         0,
         0,
         "after an event the run is quiet again only 100 ms later"},
        {{{0, 0, false, false}, {100, 0, false, false}, {110, 500, false, true}},
         0,
         0,
         "a new run is not paced"},
        {{{0, 0, false, false}, {100, 0, false, false}, {200, 10, false, false}},
         0,
         0,
         "a run far behind its pace starts counting afresh"},
        {{{0, 0, false, false},
          {100, 0, false, false},
          {200, 10, false, false},
          {201, 41, false, false}},
         40,
         40,
         "the fresh count forgets the time lost behind"},
        {{{0, 0, false, false},
          {100, 0, false, false},
          {149, 0, false, false},
          {150, 60, false, false}},
         10,
         0,
         "a run just behind its pace keeps its count"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        for (const PacingRules *rules : {&WindowRules, &PageRules}) {
            // A fresh state for each host, so the window's run leaves no count behind for the
            // page's.
            Pacing pacing;
            RunBegins(pacing);
            // Overwritten at each look, so only the last look's sleep is compared. No expected
            // value is negative, so a case without looks would fail.
            double pause = -1;
            for (const Look &look : c.looks) {
                if (look.new_run)
                    RunBegins(pacing);
                // The polls are added after any new run has begun, so they belong to that run.
                // They go straight to the total, without passing through a batch.
                pacing.polls += uint64_t(look.ahead_ms * QuietPollsPerMs);
                pause = QuietPause(pacing, *rules, look.now, true, look.events, most);
            }
            EXPECT_EQ(pause, rules == &WindowRules ? c.window : c.page);
        }
    }
}

TEST(QuietPause, ChangedPictureAndIdleProgramAreNotPaced)
{
    Pacing pacing;
    RunBegins(pacing);
    QuietPause(pacing, WindowRules, 0, true, false, 50);
    QuietPause(pacing, WindowRules, 100, true, false, 50);
    PictureChanged(pacing, 105); // the host presented a changed picture
    pacing.polls += uint64_t(30 * QuietPollsPerMs);
    EXPECT_EQ(QuietPause(pacing, WindowRules, 110, true, false, 50), 0);
    EXPECT_EQ(QuietPause(pacing, WindowRules, 300, false, false, 50), 0);
    EXPECT_EQ(pacing.pace_ms, 0);
}

TEST(NextBatch, BatchesAreOnePollWhileWaitingAndTheHostsBatchWhileBusy)
{
    struct Case {
        const PacingRules *rules;
        bool busy, button;
        int batch;
        const char *why;
    };
    const Case cases[] = {
        {&WindowRules, false, false, 1, "the waiting program looks at every poll"},
        {&WindowRules, true, false, 1024, "a busy run in the window looks every 1024 polls"},
        {&PageRules, true, false, 1024, "a busy run in the page looks every 1024 polls"},
        {&WindowRules, false, true, ButtonHoldPolls + 1, "a button change holds the events"},
        {&PageRules, true, true, 1024, "a busy batch outlasts a button's hold already"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Pacing pacing;
        NextBatch(pacing, *c.rules, c.busy);
        if (c.button)
            HoldBatch(pacing);
        EXPECT_EQ(pacing.batch, c.batch);
        EXPECT_EQ(pacing.left, c.batch);
        EXPECT_EQ(pacing.polls, 1u); // the first batch, of one poll, is over
        for (int i = 1; i <= 3; i++)
            EXPECT_EQ(BatchGoesOn(pacing), i < c.batch) << "poll " << i;
        EXPECT_EQ(PollsMade(pacing), 4u);
    }
}

// A host that hands its batch out ahead is called again at the poll where one that counts
// each poll comes to the batch's end, and the kit counts the same polls made there.
TEST(NextBatch, ABatchHandedOutAheadEndsAtTheSamePoll)
{
    struct Case {
        bool busy, button;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const PacingRules *rules : {&WindowRules, &PageRules})
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << rules->busy_polls << " " << c.busy << c.button);
            Pacing counted, handed;
            for (Pacing *pacing : {&counted, &handed}) {
                NextBatch(*pacing, *rules, c.busy);
                if (c.button)
                    HoldBatch(*pacing);
            }
            int polls = 1;
            while (BatchGoesOn(counted))
                polls++;
            int ahead = HandOutBatch(handed);
            EXPECT_EQ(ahead + 1, polls) << "the polls before the batch's end, and its last";
            EXPECT_FALSE(BatchGoesOn(handed)) << "the next poll is the batch's last";
            EXPECT_EQ(PollsMade(handed), PollsMade(counted));
            NextBatch(counted, *rules, c.busy);
            NextBatch(handed, *rules, c.busy);
            EXPECT_EQ(handed.polls, counted.polls);
        }
}

// A cut gives the host one look of its own at the next poll: the batches' other looks
// stay at the polls where they were, and every poll is counted once.
TEST(CutBatch, TheLookAfterTheCutIsExtraAndTheBatchesKeepTheirEnds)
{
    struct Case {
        const PacingRules *rules;
        bool button;  // the batch the cut falls in holds a button change
        uint64_t cut; // the poll after which the batch is cut
        const char *why;
    };
    const Case cases[] = {
        {&PageRules, false, 1, "cut at the poll that began the batch"},
        {&PageRules, false, 500, "cut in the middle of the batch"},
        {&PageRules, false, 1024, "cut at the poll before the batch's end"},
        {&WindowRules, true, 30, "cut in a button's hold"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The polls at which the host looks, up to the 3000th, with the batch cut or not.
        auto looks = [&](bool cut) {
            Pacing pacing;
            std::vector<uint64_t> at;
            bool resume = false;
            for (uint64_t poll = 1; poll <= 3000; poll++) {
                if (!BatchGoesOn(pacing)) {
                    at.push_back(poll);
                    if (!(resume && ResumeBatch(pacing))) {
                        NextBatch(pacing, *c.rules, true);
                        if (c.button && poll == 1)
                            HoldBatch(pacing);
                    }
                    resume = false;
                }
                if (cut && poll == c.cut) {
                    CutBatch(pacing);
                    resume = true;
                }
                EXPECT_EQ(PollsMade(pacing), poll);
            }
            return at;
        };
        std::vector<uint64_t> plain = looks(false), cut = looks(true);
        std::vector<uint64_t> expected = plain;
        if (c.cut + 1 != plain[1])
            expected.insert(expected.begin() + 1, c.cut + 1);
        EXPECT_EQ(cut, expected);
    }
}

// The page's host cuts a busy batch at a look of its own and resumes it at the poll after:
// handing its polls out ahead, it looks at the same polls as when it counts each one, and
// the polls made, less those handed out and still to come, are the polls so far.
TEST(CutBatch, AHostHandingOutAheadLooksWhereOneCountingEachPollDoes)
{
    struct Case {
        std::vector<uint64_t> cuts; // the looks at which the host cuts its batch
        const char *why;
    };
    const Case cases[] = {
        {{}, "no cut: a look at each batch's end"},
        {{1}, "cut at the first look"},
        {{1025, 2049}, "cut at two batches' ends one after the other"},
        {{1, 1025}, "cut at the look that ends a resumed batch"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        auto looks = [&](bool ahead) {
            Pacing pacing;
            uint32_t handed = 0; // the hand-out still to come
            std::vector<uint64_t> at;
            bool resume = false;
            for (uint64_t poll = 1; poll <= 5000; poll++) {
                bool look = ahead ? handed-- == 0 : !BatchGoesOn(pacing);
                if (look) {
                    at.push_back(poll);
                    if (!(resume && ResumeBatch(pacing))) {
                        NextBatch(pacing, PageRules, true);
                        if (std::find(c.cuts.begin(), c.cuts.end(), poll) != c.cuts.end())
                            CutBatch(pacing);
                    }
                    resume = pacing.rest != 0;
                    handed = ahead ? uint32_t(HandOutBatch(pacing)) : 0;
                }
                EXPECT_EQ(PollsMade(pacing) - handed, poll);
            }
            return at;
        };
        std::vector<uint64_t> counted = looks(false), handed = looks(true);
        EXPECT_EQ(handed, counted);
        for (uint64_t cut : c.cuts)
            EXPECT_NE(std::find(counted.begin(), counted.end(), cut + 1), counted.end())
                << "the poll after the cut at " << cut << " is a look";
    }
}

TEST(PresentDueIn, PicturesComeAtMostEvery16Ms)
{
    Pacing pacing;
    PictureChecked(pacing, 100);
    EXPECT_EQ(PresentDueIn(pacing, 100), 16);
    EXPECT_EQ(PresentDueIn(pacing, 110), 6);
    EXPECT_EQ(PresentDueIn(pacing, 116), 0);
    EXPECT_EQ(PresentDueIn(pacing, 500), 0);
}

namespace
{
std::vector<double> Presented;

void Present(double now)
{
    Presented.push_back(now);
}
} // namespace

TEST(PresentIfDue, PresentsAPendingPictureOnceItIsDue)
{
    struct Case {
        bool pending;
        double now, due_in;
        bool presented;
        const char *why;
    };
    const Case cases[] = {
        {false, 200, 0, false, "nothing pending, nothing presented"},
        {true, 110, 6, false, "too soon after the last look: when it is due"},
        {true, 116, 0, true, "due: presented"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Pacing pacing;
        PictureChecked(pacing, 100);
        Presented.clear();
        EXPECT_EQ(PresentIfDue(pacing, c.now, c.pending, Present), c.due_in);
        EXPECT_EQ(Presented, c.presented ? std::vector<double>{c.now} : std::vector<double>{});
    }
}

TEST(IdleWait, PageBacksOffToHalfTheTimeSinceAnythingWasNew)
{
    struct Case {
        const PacingRules *rules;
        double now, wait;
        const char *why;
    };
    const Case cases[] = {
        {&PageRules, 1010, 20, "just after something new, the shortest sleep"},
        {&PageRules, 1400, 200, "half the time since"},
        {&PageRules, 9000, 500, "no longer than half a second"},
        {&WindowRules, 1400, 200, "the window backs off as well"},
        {&WindowRules, 9000, 500, "to half a second at most"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Pacing pacing;
        SomethingNew(pacing, 1000);
        EXPECT_EQ(IdleWait(pacing, *c.rules, c.now), c.wait);
    }
}
