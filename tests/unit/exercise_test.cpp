// exercise_test.cpp: exercises made on the command line: the faults drawn at random are
// only those that change what the circuit does, and a seed draws them again.
#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "files/circuit_file.h"
#include "shell/exercise_command.h"
#include "sim/fault_effect.h"
#include "sim/run.h"
#include "test_files.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace
{

// The direct-on-line starter: F1, S0 and S1 down to K1, K1's holding contact beside
// S1 through two wires, and K1's contact over lamp H1; beside it lamp H9 under a closed
// contact X9 that nothing operates.
void DirectOnLine()
{
    StoreElement("F1", 0, 0, 0, ThermalContactNC);
    StoreElement("S0", 0, 1, 0, PushButtonNC);
    StoreElement("S1", 0, 2, 0, PushButtonNO);
    StoreElement("K1", 0, 7, 0, Coil);
    StoreElement("K1", 1, 2, 0, ContactNO);
    StoreElement("K1", 2, 0, 0, ContactNO);
    StoreElement("H1", 2, 7, 0, Lamp);
    StoreElement("X9", 3, 0, 0, ContactNC);
    StoreElement("H9", 3, 7, 0, Lamp);
    for (Element *e = data_list; e; e = e->Next)
        if (e->Posy == 0 ? e->Posx >= 2 : (e->Posx == 0 && e->Posy == 2))
            e->Downcon = 7;
    AddConnection(1, 2, 2, 2);
    AddConnection(1, 3, 2, 3);
}

std::vector<std::string> Words(const std::vector<Fault> &faults)
{
    std::vector<std::string> words;
    words.reserve(faults.size());
    for (const Fault &f : faults)
        words.push_back(FaultPlaceText(f.place) + " " + FaultKindWord(f.kind));
    return words;
}

class Exercise : public InTestDirectory
{
  protected:
    void SetUp() override
    {
        InTestDirectory::SetUp();
        SetKindTables();
        DirectOnLine();
    }
};

TEST_F(Exercise, OnlyFaultsThatChangeWhatTheCircuitDoesMatter)
{
    std::vector<std::string> matter = Words(FaultsThatMatter());
    auto has = [&](const char *w) { return std::count(matter.begin(), matter.end(), w) == 1; };
    for (const char *w : {"0,0 open", "0,0 closed", "0,1 closed", "2,0 closed", "3,0 open",
                          "0,2 open", "0,2 closed", "0,7 burnt", "1,2 open", "1,2 closed",
                          "2,0 open", "2,7 burnt", "1,2-2,2 broken", "1,3-2,3 broken"})
        EXPECT_TRUE(has(w)) << w;
    EXPECT_FALSE(has("3,0 closed")) << "welding a closed contact nothing opens changes nothing";
    EXPECT_EQ(Faults.count, 0) << "trying them leaves the drawing as it was";
}

TEST_F(Exercise, ARandomDrawIsRepeatableWithItsSeed)
{
    ASSERT_TRUE(WriteCircuit("dol"));
    std::string why;
    std::vector<std::string> drawn[3];
    const uint32_t seeds[3] = {7, 7, 8};
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(ExerciseCommand("ex", "dol", {}, 3, seeds[i], &why), ExerciseWritten) << why;
        ASSERT_EQ(Faults.count, 3);
        drawn[i] = Words(std::vector<Fault>(Faults.list, Faults.list + Faults.count));
        Faults = {};
        std::vector<std::string> matter = Words(FaultsThatMatter());
        for (const std::string &w : drawn[i])
            EXPECT_EQ(std::count(matter.begin(), matter.end(), w), 1) << w;
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_NE(drawn[0], drawn[2]) << "another seed, another exercise";
}

TEST_F(Exercise, FaultsThatFitNoPlaceAreRefused)
{
    ASSERT_TRUE(WriteCircuit("dol"));
    std::string why;
    struct Case {
        const char *fault, *why;
    };
    const Case cases[] = {
        {"5,5:open", "no element there"},
        {"0,7:open", "a coil burns, it does not stay open"},
        {"1,2-2,3:broken", "no such wire"},
    };
    for (const Case &c : cases) {
        Fault f;
        ASSERT_TRUE(ParseFault(c.fault, &f));
        EXPECT_EQ(ExerciseCommand("ex", "dol", {f}, 0, 1, &why), ExerciseBadFaults) << c.why;
    }
    EXPECT_TRUE(ReadBytes("ex.cir").empty()) << "nothing is written";
}

} // namespace
