// last_column_test.cpp: the view's last column page, and a circuit at column 32767,
// the last a signed 16-bit column holds, placed there, saved and opened again.
#include "circuit/circuit.h"
#include "editor/placement.h"
#include "editor/view.h"
#include "files/circuit_file.h"
#include "files/circuit_read.h"
#include "platform/feed.h"
#include "test_host.h"
#include "test_screen.h"
#include "ui/artwork.h"
#include "ui/palette.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace
{

std::vector<uint8_t> ReadBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint16_t At16(const std::vector<uint8_t> &b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

// Input fed from a poll on: the mouse, and keys.
struct Input {
    long poll;
    int x, y, buttons;
    const char *keys;
};

// The placement mode on the inputs; it ends when they take the pointer off the area.
void RunPlacement(const std::vector<Input> &inputs)
{
    TestPolls = 0;
    TestOnPoll = [&inputs, next = size_t(0)]() mutable {
        for (; next < inputs.size() && inputs[next].poll <= TestPolls; next++) {
            FeedMouse(inputs[next].x, inputs[next].y, uint16_t(inputs[next].buttons));
            for (const char *p = inputs[next].keys; *p; p++)
                FeedKey(uint8_t(*p));
        }
        if (TestPolls > 100000)
            FeedMouse(20, 200, 0); // a mode that never ends fails instead of hanging
    };
    ToolSelected = true;
    PlacementMode();
    ToolSelected = false;
    TestOnPoll = nullptr;
    EXPECT_LT(TestPolls, 100000) << "the placement mode did not end";
}

class LastColumn : public ::testing::Test
{
  protected:
    fs::path old, dir;
    void *tool = nullptr;
    void SetUp() override
    {
        TestCircuitAtRest();
        tool = CurrentToolImage;
        old = fs::current_path();
        char tmpl[] = "/tmp/talven-last-column-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        fs::current_path(dir);
    }
    void TearDown() override
    {
        ClearCircuit();
        ViewColumnPage = 0;
        CurrentToolImage = tool;
        fs::current_path(old);
        fs::remove_all(dir);
    }
};

TEST_F(LastColumn, PageRightReachesThePageOfColumn32767AndStopsThere)
{
    ViewColumnPage = 4094;
    PageRight(false);
    EXPECT_EQ(ViewColumnPage, 4095);
    EXPECT_EQ(TestBeeps, 0) << "page 4095 is still a page of the circuit";
    ClickLatch = false;
    PageRight(false);
    EXPECT_EQ(ViewColumnPage, 4095) << "page 4096 would start at column -32768";
    EXPECT_EQ(TestBeeps, 1);
}

TEST_F(LastColumn, ACircuitInColumn32767IsSavedAndOpenedWhole)
{
    // A contact in the top cell of view column 7 and a coil at its foot, each named K1.
    ViewColumnPage = 4095;
    CurrentKind = ContactNO;
    CurrentToolImage = ElementImage[0];
    RunPlacement({{1, 600, 45, 0, ""}, {20, 600, 45, 1, "K1\r"}, {40, 20, 200, 0, ""}});
    CurrentKind = Coil;
    CurrentToolImage = ElementImage[16];
    RunPlacement({{1, 600, 297, 0, ""}, {20, 600, 297, 1, "K1\r"}, {40, 20, 200, 0, ""}});
    ASSERT_NE(data_list, nullptr);
    EXPECT_EQ(data_list->Posx, 32767) << "view column 7 of page 4095";
    AddConnection(32767, 0, 32768, 0); // node column 32768: the right edge of the last page

    ASSERT_TRUE(WriteCircuit("edge"));
    std::vector<uint8_t> cir = ReadBytes("edge.cir"), ndt = ReadBytes("edge.ndt");
    ASSERT_EQ(cir.size(), 3u * 13);
    for (size_t record : {1, 2})
        EXPECT_EQ(At16(cir, 13 * record + 4), 32767) << "the column of element " << record;
    EXPECT_EQ(At16(cir, 13 * 2 + 6), 7) << "the coil's row";
    ASSERT_EQ(ndt.size(), 2u * 10);
    EXPECT_EQ(At16(ndt, 0), 32767);
    EXPECT_EQ(At16(ndt, 4), 32768) << "its partner's column";
    EXPECT_EQ(At16(ndt, 10), 32768);

    ClearCircuit();
    const char *message = nullptr;
    ASSERT_EQ(ReadCircuit("edge", ClearCircuit, &message), Loaded) << (message ? message : "");
    ASSERT_NE(data_list, nullptr);
    EXPECT_EQ(data_list->Posx, 32767);
    EXPECT_EQ(data_list->Posy, 0);
    EXPECT_EQ(data_list->OrigKind, ContactNO);
    ASSERT_NE(data_list->Next, nullptr);
    EXPECT_EQ(data_list->Next->Posx, 32767);
    EXPECT_EQ(data_list->Next->Posy, 7);
    EXPECT_EQ(data_list->Next->OrigKind, Coil);
    EXPECT_EQ(data_list->Next->Next, nullptr);
    ASSERT_NE(Node_list, nullptr);
    EXPECT_EQ(Node_list->x, 32767);
    EXPECT_EQ(Node_list->Partner->x, 32768);
    EXPECT_EQ(Node_list->Partner->Partner, Node_list);
    ASSERT_NE(Node_list->Next, nullptr);
    EXPECT_EQ(Node_list->Next->x, 32768);
    EXPECT_EQ(Node_list->Next->Next, nullptr);
}

} // namespace
