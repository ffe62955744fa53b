// check_box_test.cpp: the check's box in the program: a report longer than the box
// scrolls a row at a time by the cursor keys and the arrows, never past either end,
// and a short one has no arrows.
#include "circuit/circuit.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "shell/check_box.h"
#include "test_files.h"
#include "test_host.h"
#include "test_screen.h"
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The pixels of report row r (from 0) of the box, as shown.
std::vector<uint8_t> Row(int r)
{
    std::vector<uint8_t> out;
    for (int y = 70 + 11 * r; y < 78 + 11 * r; y++)
        for (int x = 96; x <= 544; x++)
            out.push_back(GraphPage(1)[y * 640 + x]);
    return out;
}

int Blue(int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            n += GraphPage(1)[y * 640 + x] == BLUE;
    return n;
}

class CheckBox : public InTestDirectory
{
  protected:
    void SetUp() override
    {
        InTestDirectory::SetUp();
        TestScreenOn();
        TestCircuitAtRest();
        std::ofstream("s.check") << "title Long\npress S1\n";
    }
    void TearDown() override
    {
        TestOnPoll = nullptr;
        ClearCircuit();
        InTestDirectory::TearDown();
    }

    int arrows = -1; // blue of the two arrows, as the box first showed

    // The box on s.check; every 30 polls one action, after which rows 0 and 1 are taken;
    // Escape after the last.
    std::vector<std::vector<uint8_t>> Shown(const std::vector<std::function<void()>> &acts)
    {
        std::vector<std::vector<uint8_t>> seen;
        TestOnPoll = [&, polls = 0L]() mutable {
            long i = polls / 30, at = polls++ % 30;
            if (at == 0 && i > 0 && size_t(i) <= acts.size() + 1)
                seen.push_back(Row(0)), seen.push_back(Row(1));
            if (polls == 20)
                arrows = Blue(470, 292, 540, 304);
            if (at == 0 && size_t(i) < acts.size())
                acts[size_t(i)]();
            if (size_t(i) == acts.size() + 1 && at == 1)
                FeedKey(27);
        };
        CheckCommand("s.check");
        TestOnPoll = nullptr;
        return seen;
    }
};

TEST_F(CheckBox, ALongReportScrollsARowAtATimeWithinItsEnds)
{
    // Thirty contacts of coils the circuit does not have: a note each.
    StoreElement("S1", 0, 0, 0, PushButtonNO);
    for (int i = 0; i < 30; i++)
        StoreElement(("C" + std::to_string(i)).c_str(), int16_t(1 + i / 6), int16_t(i % 6), 0,
                     ContactNO);
    auto idle = [] { FeedMouse(600, 330, 0); };
    auto down = [] { FeedExtendedKey(80); };
    auto up = [] { FeedExtendedKey(72); };
    auto arrow_down = [] { FeedMouse(525, 298, 1); };
    std::vector<std::vector<uint8_t>> seen = Shown({idle, up, down, idle, arrow_down, idle});
    ASSERT_EQ(seen.size(), 14u);
    // seen[2k], seen[2k+1]: rows 0 and 1 after action k.
    EXPECT_EQ(seen[2], seen[0]) << "Up at the top moves nothing";
    EXPECT_EQ(seen[4], seen[1]) << "Down: the second row comes first";
    EXPECT_NE(seen[4], seen[0]);
    EXPECT_EQ(seen[8], seen[5]) << "the arrow scrolls one row too";
    EXPECT_GT(arrows, 200) << "the arrows are shown";
}

TEST_F(CheckBox, AShortReportHasNoArrows)
{
    StoreElement("S1", 0, 0, 0, PushButtonNO);
    std::vector<std::vector<uint8_t>> seen = Shown({[] { FeedMouse(600, 330, 0); }});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(arrows, 0);
}

} // namespace
