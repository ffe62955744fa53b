// The window title: the element file as the disk spells it, and a star while unsaved;
// the front end is told both with it, and the node file the program reads beside it.
#include "circuit/circuit.h"
#include "circuit/history.h"
#include "files/window_title.h"
#include "test_files.h"
#include "test_host.h"
#include <gtest/gtest.h>

TEST(WindowTitle, NamesTheFileAndMarksUnsavedChanges)
{
    struct Case {
        const char *file;
        bool unsaved;
        int faults;
        const char *title, *why;
    };
    // clang-format off
    const Case cases[] = {
        {"dol.cir", false, 0, "dol.cir - Talven",  "saved"},
        {"dol.cir", true,  0, "*dol.cir - Talven", "edited since"},
        {"",        false, 0, "Talven",            "no circuit"},
        {"",        true,  0, "*Talven",           "edited, never saved"},
        {"ex.cir",  false, 2, "ex.cir - fault-finding: 2 faults - Talven", "an exercise"},
        {"ex.cir",  true,  1, "*ex.cir - fault-finding: 1 fault - Talven", "one fault, edited"},
    };
    // clang-format on
    for (const Case &c : cases) {
        char title[96];
        WindowTitleText(c.file, c.unsaved, c.faults, title, sizeof title);
        EXPECT_STREQ(title, c.title) << c.why;
    }
}

TEST(WindowTitle, FileIsSpeltAsOnDiskAndSentOnlyOnChange)
{
    TestDirectory d;
    ASSERT_TRUE(EnterTestDirectory(&d));
    std::filesystem::create_directory("Sub");
    WriteBytes("Sub/Dol.CIR", {});
    WriteBytes("Sub/DOL.ndt", {});
    TestHostReset();
    uint8_t saved = CircuitSaved;
    CircuitSaved = 1;

    TitleFileNamed("sub\\dol", false); // found as Dol.CIR; the directory is not shown
    UpdateWindowTitle();
    EXPECT_EQ(TestTitle, "Dol.CIR - Talven");
    EXPECT_EQ(TestCircuitFile, "Dol.CIR") << "the front end is told the file with the title";
    EXPECT_EQ(TestCircuitNodes, "DOL.ndt") << "and its node file, as the disk spells it";
    TestTitle.clear();
    UpdateWindowTitle();
    EXPECT_EQ(TestTitle, "") << "unchanged: not sent again";

    TitleFileNamed("C:new.cir", true); // not on the disk yet: as typed, without the drive
    UpdateWindowTitle();
    EXPECT_EQ(TestTitle, "new.cir - Talven");
    EXPECT_EQ(TestCircuitFile, "new.cir");
    EXPECT_EQ(TestCircuitNodes, "new.ndt");
    EXPECT_FALSE(TestCircuitUnsaved);

    // Unsaved needs a circuit in the lists as well as CircuitSaved 0.
    CircuitSaved = 0;
    UpdateWindowTitle();
    EXPECT_EQ(TestTitle, "new.cir - Talven") << "no circuit: nothing to lose";
    EXPECT_FALSE(TestCircuitUnsaved);
    StoreElement("K1", 0, 0, 0, ContactNO);
    UpdateWindowTitle();
    EXPECT_EQ(TestTitle, "*new.cir - Talven");
    EXPECT_TRUE(TestCircuitUnsaved) << "the front end is told with the title's star";
    ClearCircuit();
    CircuitSaved = 1;
    StartHistory();

    // A name the dialog cannot type keeps its whole stem, as Open reads it.
    TitleFileRecovered("lab work 1.cir");
    UpdateWindowTitle();
    EXPECT_EQ(TestCircuitNodes, "lab work 1.ndt");
    TitleFileNamed("longname.cir.bak", true);
    UpdateWindowTitle();
    EXPECT_EQ(TestCircuitNodes, "longname.ndt");

    TitleFileCleared();
    UpdateWindowTitle();
    EXPECT_EQ(TestTitle, "Talven");
    EXPECT_EQ(TestCircuitFile, "");
    EXPECT_EQ(TestCircuitNodes, "");
    EXPECT_FALSE(TestCircuitUnsaved);
    CircuitSaved = saved;
    LeaveTestDirectory(&d);
}
