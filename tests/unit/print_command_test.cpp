// The window's Ctrl+P and Ctrl+T: where the file goes (beside the circuit, else in the
// documents folder) and what the message box says, written or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "circuit/circuit.h"
#include "faulty_disk.h"
#include "files/window_title.h"
#include "shell/print/print_command.h"
#include "sim/run_record.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace
{

class PrintCommand : public InTestDirectory
{
  protected:
    std::string old_home;
    void SetUp() override
    {
        InTestDirectory::SetUp();
        old_home = getenv("HOME") ? getenv("HOME") : "";
        fs::create_directories(where.dir / "home" / "Documents");
        setenv("HOME", (where.dir / "home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        LastRun.recorded = false;
    }
    void TearDown() override
    {
        HealCalls();
        setenv("HOME", old_home.c_str(), 1);
        TitleFileCleared();
        InTestDirectory::TearDown();
    }
    void Circuit(const char *file)
    {
        StoreElement("K1", 0, 7, 0, Coil);
        if (*file)
            TitleFileNamed(file, true);
        else
            TitleFileCleared();
    }
};

TEST_F(PrintCommand, SaysWhereTheSheetsWentOrWhyNot)
{
    struct Case {
        const char *why, *file;
        long failed_rename; // the nth rename (a write's last step) fails, and all after it when
                            // `rest`
        bool rest;
        const char *message, *written; // under the test directory; "" none
    } cases[] = {
        {"beside the circuit", "dol.cir", 0, false, "Printed to dol.pdf", "dol.pdf"},
        {"an unsaved circuit, numbered", "", 0, false, "Printed to talven-0001.pdf",
         "talven-0001.pdf"},
        {"a folder that cannot be written", "dol.cir", 1, false, "Printed to dol.pdf in Documents",
         "home/Documents/dol.pdf"},
        {"neither can be written", "dol.cir", 1, true, "Cannot write dol.pdf", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        ClearCircuit();
        Circuit(c.file);
        if (c.failed_rename)
            FailCalls(FaultRename, c.failed_rename, c.rest);
        EXPECT_EQ(PrintCircuitBeside(), c.message);
        HealCalls();
        if (*c.written) {
            EXPECT_GT(fs::file_size(where.dir / c.written), 1000u);
            fs::remove(where.dir / c.written);
        }
        EXPECT_FALSE(fs::exists(where.dir / "dol.pdf"));
    }
    ClearCircuit();
    EXPECT_EQ(PrintCircuitBeside(), "No circuit to print");
}

TEST_F(PrintCommand, SaysWhereTheChartWentOrWhyNot)
{
    Circuit("dol.cir");
    EXPECT_EQ(ChartRunBeside(), "No run to chart");
    RecordRunStart(0);
    RecordRunEnd(300);
    EXPECT_EQ(ChartRunBeside(), "Charted to dol-chart.pdf");
    EXPECT_TRUE(fs::exists(where.dir / "dol-chart.pdf"));
}

} // namespace
