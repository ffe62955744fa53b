// paper_test.cpp: what the drawings for paper say: the chart's time axis and its CSV,
// the number of A4 sheets a circuit takes and its title block's timers, Ctrl+P with
// nothing drawn, and export names whatever the case of their extension.
#include "case_table.h"
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "circuit/circuit.h"
#include "shell/print/chart_export.h"
#include "shell/print/circuit_export.h"
#include "shell/print/circuit_sheet.h"
#include "shell/print/print_command.h"
#include "shell/print/run_chart.h"
#include "sim/run_record.h"
#include "test_files.h"

namespace
{

using Box = std::tuple<int, int, int, int, int>; // x, y, w, h, tone

std::set<Box> Boxes(const PicturePage &page, size_t from, size_t to)
{
    std::set<Box> boxes;
    for (size_t i = from; i < to && i < page.shapes.size(); i++) {
        const Shape &s = page.shapes[i];
        if (s.kind == ShapeBox)
            boxes.insert({s.x, s.y, s.w, s.h, s.tone});
    }
    return boxes;
}

// Whether the page shows text in the 8x8 font, anywhere, as AddText8 draws it.
bool ShowsText(const PicturePage &page, const std::string &text)
{
    PicturePage alone{};
    AddText8(&alone, 0, 0, text.c_str());
    const std::set<Box> ink = Boxes(alone, 0, alone.shapes.size());
    const std::set<Box> all = Boxes(page, 0, page.shapes.size());
    if (ink.empty())
        return false;
    const auto &[x0, y0, w0, h0, t0] = *ink.begin();
    for (const auto &[x, y, w, h, t] : all) {
        if (w != w0 || h != h0 || t != t0)
            continue;
        bool found = true;
        for (const auto &[ix, iy, iw, ih, it] : ink)
            found = found && all.count({ix + x - x0, iy + y - y0, iw, ih, it}) > 0;
        if (found)
            return true;
    }
    return false;
}

// The shapes of the first group of a kind, from its first to the next group's first.
std::set<Box> Group(const PicturePage &page, const char *kind)
{
    for (size_t g = 0; g < page.groups.size(); g++)
        if (page.groups[g].kind == kind)
            return Boxes(page, page.groups[g].first,
                         g + 1 < page.groups.size() ? page.groups[g + 1].first
                                                    : page.shapes.size());
    return {};
}

class Paper : public InTestDirectory
{
  protected:
    void SetUp() override
    {
        InTestDirectory::SetUp();
        ClearCircuit();
        NeutralRow = 7;
    }
    void TearDown() override
    {
        ClearCircuit();
        InTestDirectory::TearDown();
    }
};

// ---- the chart's time axis -------------------------------------------------------------
struct AxisCase {
    const char *why;
    uint32_t end;     // hundredths, the run started at 0, no change recorded
    int marks;        // along the axis, both ends counted
    const char *last; // the label of the last mark
};

// The axis spans a tenth more than the run: 9.09 s spans exactly ten seconds.
// clang-format off
const AxisCase AxisCases[] = {
    {"a span of exactly ten seconds marks every second",  909, 11, "10"},
    {"a span of exactly twenty seconds every two",        1818, 11, "20"},
    {"a span of exactly fifty seconds every five",        4545, 11, "50"},
    {"a run of 10.5 s ends the axis at the next mark, 12", 1050, 7, "12"},
    {"a run of 51 s ends it at 60",                       5100, 7, "60"},
    {"a run shorter than a second still spans one",         20, 11, "1"},
};
// clang-format on

using TheChartsAxis = WithCases<Paper, AxisCase>;

TEST_P(TheChartsAxis, EndsAtARoundMarkPastTheRun)
{
    const AxisCase &c = GetParam();
    StoreElement("K1", 0, 7, 0, Coil);
    RecordRunStart(0);
    RecordRunEnd(c.end);
    Picture chart = RunChart("t.cir", c.end);
    ASSERT_EQ(chart.pages.size(), 1u);
    const std::set<Box> axis = Group(chart.pages[0], "axis");
    int line_left = -1, line_right = -1, marks = 0, first = 1 << 30, last = -1;
    for (const auto &[x, y, w, h, tone] : axis) {
        if (h == 1 && w > 100)
            line_left = x, line_right = x + w - 1;
        if (w == 1 && h == 5 && tone == 0) {
            marks++;
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    EXPECT_EQ(marks, c.marks) << c.why;
    EXPECT_EQ(first, line_left) << c.why;
    EXPECT_EQ(last, line_right) << c.why << ": the last mark ends the axis";
    EXPECT_TRUE(ShowsText(chart.pages[0], c.last)) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Paper, TheChartsAxis, ::testing::ValuesIn(AxisCases), NamedByWhy());

// A name a spreadsheet would split or end early is quoted, its quotes doubled.
TEST_F(Paper, TheChartsCsvQuotesNamesWithCommasAndQuotes)
{
    StoreElement("A\"B", 0, 0, 0, PushButtonNO);
    StoreElement("C,D", 1, 0, 0, PushButtonNO);
    StoreElement("K1", 0, 7, 0, Coil);
    RecordRunStart(0);
    RecordRunEnd(100);
    const std::string csv = RunChartCsv();
    EXPECT_NE(csv.find("\n0.00,\"A\"\"B\",PushButtonNO,0\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n0.00,\"C,D\",PushButtonNO,0\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n0.00,K1,Coil,0\n"), std::string::npos) << csv;
}

// ---- the circuit's sheets ------------------------------------------------------------------
struct SheetsCase {
    const char *why;
    int column; // of the element; -1 none
    int node;   // node column of a wire's far end on row 0; -1 none
    int row;    // the neutral row
    size_t sheets;
};

// clang-format off
const SheetsCase SheetsCases[] = {
    {"one element in the first page",                         0, -1,  7, 1},
    {"an element in the last column of the first page",       7, -1,  7, 1},
    {"an element in the second page",                         8, -1,  7, 2},
    {"a node in the rightmost node column belongs to its page", 0, 8, 7, 1},
    {"a node just past it starts the next page",              0,  9,  7, 2},
    {"a node on the second page's right edge",                0, 16,  7, 2},
    {"a neutral row on the second row page",                  0, -1,  8, 2},
    {"two pages each way",                                    8, -1, 15, 4},
};
// clang-format on

using TheSheets = WithCases<Paper, SheetsCase>;

TEST_P(TheSheets, AreOneForEachPageTheCircuitReaches)
{
    const SheetsCase &c = GetParam();
    NeutralRow = uint16_t(c.row);
    StoreElement("S1", int16_t(c.column), 0, 0, ContactNO);
    if (c.node >= 0)
        AddConnection(uint16_t(c.column + 1), 0, uint16_t(c.node), 0);
    Picture sheets = CircuitSheetsA4("t.cir");
    EXPECT_EQ(sheets.pages.size(), c.sheets) << c.why;
    const std::string count = "sheet 1 of " + std::to_string(c.sheets);
    EXPECT_TRUE(ShowsText(sheets.pages[0], count)) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Paper, TheSheets, ::testing::ValuesIn(SheetsCases), NamedByWhy());

// A sheet lists as many timers as its block has room for; the last line of the room
// says how many more there are, itself among them.
TEST_F(Paper, TheTitleBlockCountsTheTimersItCannotShow)
{
    const int timers = 24;
    for (int k = 0; k < timers; k++) {
        char name[4];
        snprintf(name, sizeof name, "T%02d", k);
        StoreElement(name, int16_t(k / 8), int16_t(k % 8), 5, OnDelayTimer);
    }
    Picture sheets = CircuitSheetsA4("t.cir");
    ASSERT_EQ(sheets.pages.size(), 1u);
    int listed = 0;
    for (int k = 0; k < timers; k++) {
        char line[64];
        snprintf(line, sizeof line, "T%02d on-delay timer, 5 s", k);
        listed += ShowsText(sheets.pages[0], line);
    }
    ASSERT_GT(listed, 0);
    ASSERT_LT(listed, timers);
    const std::string more = "... " + std::to_string(timers - listed) + " more timers";
    EXPECT_TRUE(ShowsText(sheets.pages[0], more)) << listed << " listed";
}

// ---- writing them -----------------------------------------------------------------------
// Nothing drawn, nothing to print: no file, and the message says why.
TEST_F(Paper, PrintingAnEmptyCircuitWritesNothing)
{
    EXPECT_EQ(PrintCircuitBeside(), "No circuit to print");
    EXPECT_TRUE(std::filesystem::is_empty(".")) << "a file was written";
}

TEST_F(Paper, ExportNamesAreKnownWhateverTheCaseOfTheirExtension)
{
    StoreElement("S1", 0, 0, 0, ContactNO);
    RecordRunStart(0);
    RecordRunEnd(100);
    for (const char *name : {"c.PDF", "c.Svg", "c.PNG"}) {
        EXPECT_TRUE(ExportCircuit(name, "t.cir")) << name;
        EXPECT_FALSE(ReadBytes(name).empty()) << name;
    }
    for (const char *name : {"r.PDF", "r.SVG", "r.CSV"}) {
        EXPECT_TRUE(ExportRunChart(name, "t.cir")) << name;
        EXPECT_FALSE(ReadBytes(name).empty()) << name;
    }
    EXPECT_STREQ(ExtensionOf("A.CSV"), ".csv");
    EXPECT_FALSE(ExportCircuit("c.PDFX", "t.cir"));
}

} // namespace
