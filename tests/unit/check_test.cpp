// check_test.cpp: checks by names: the check's text and its errors, and checks run on
// small circuits built in place: a relay that never comes to rest, timers that start
// each other within one wait, an input read back, a forbidden state searched for.
#include "case_table.h"
#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "sim/check_run.h"
#include "sim/check_script.h"
#include "sim/named_run.h"
#include "sim/scan.h"
#include <gtest/gtest.h>

namespace
{

struct ErrorCase {
    const char *text;
    int line;
    const char *error;
    const char *why;
};

// clang-format off
const ErrorCase ErrorCases[] = {
    {"press S1\npush S2\n", 2, "unknown step push", "an unknown step"},
    {"# only a comment\n\n", 2, "the check has no steps", "nothing to run"},
    {"", 1, "the check has no steps", "an empty file"},
    {"title Starter\n", 1, "the check has no steps", "a title alone"},
    {"press\n", 1, "press wants one name", "press without a name"},
    {"release S1 S2\n", 1, "release wants one name", "release with two"},
    {"press S10A\n", 1, "the name S10A is longer than 3 characters", "a name too long"},
    {"wait\n", 1, "wait wants seconds, such as 5 or 0.5", "wait without a time"},
    {"wait 1.234\n", 1, "wait wants seconds, such as 5 or 0.5", "thousandths"},
    {"wait -1\n", 1, "wait wants seconds, such as 5 or 0.5", "a negative time"},
    {"wait 5s\n", 1, "wait wants seconds, such as 5 or 0.5", "a unit after the number"},
    {"expect K1\n", 1, "expect wants NAME on or NAME off, one pair or more", "a name without a state"},
    {"expect K1 on H1\n", 1, "expect wants NAME on or NAME off, one pair or more", "half a pair"},
    {"expect K1 lit\n", 1, "expect wants on or off after K1, not lit", "a state that is no state"},
    {"never\n", 1, "never wants one name or more", "never without a name"},
    {"never K1 not\n", 1, "never wants a name after not", "not at the end"},
    {"press S1\r\nexpect K1 yes\r\n", 2, "expect wants on or off after K1, not yes", "CR LF line ends"},
    {"fault 1,2\n", 1, "fault wants a place and a kind, such as 1,2 open or 1,3-2,3 broken", "a fault without its kind"},
    {"fault 1,2 melted\n", 1, "fault wants a place and a kind, such as 1,2 open or 1,3-2,3 broken", "a kind that is none"},
};
// clang-format on

class CheckText : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(CheckText, NamesTheLineAndWhatIsWrong)
{
    const ErrorCase &c = GetParam();
    CheckScript check;
    int line;
    std::string error;
    ASSERT_FALSE(ParseCheck(c.text, &check, &line, &error)) << c.why;
    EXPECT_EQ(line, c.line) << c.why;
    EXPECT_EQ(error, c.error) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Check, CheckText, ::testing::ValuesIn(ErrorCases), NamedByWhy());

// A name read as a C string would stop at a zero byte and name another element; a CR
// parts words, and so starts a comment after it as a space does.
TEST(CheckText, AZeroByteIsRefusedAndACarriageReturnIsABlank)
{
    CheckScript check;
    int line;
    std::string error;
    ASSERT_TRUE(
        ParseCheck("title Starter\r# for 3b\nexpect K1 on\r# held\n", &check, &line, &error))
        << error;
    EXPECT_EQ(check.title, "Starter");
    ASSERT_EQ(check.steps.size(), 1u);
    EXPECT_EQ(check.steps[0].text, "expect K1 on");
    ASSERT_FALSE(
        ParseCheck(std::string("press S1\nexpect K1 off H1\0 on\n", 30), &check, &line, &error));
    EXPECT_EQ(line, 2);
    EXPECT_EQ(error, "a zero byte, which no text holds");
}

TEST(CheckSteps, ReadsStepsTimesConditionsAndComments)
{
    CheckScript check;
    int line;
    std::string error;
    ASSERT_TRUE(ParseCheck("title Starter no. 2   # for class 3b\n"
                           "\n"
                           "press S1 # start\n"
                           "wait 0.5\n"
                           "wait 12\n"
                           "expect K1 on H1 off\n"
                           "never K1 not S0 K2\n",
                           &check, &line, &error))
        << error;
    EXPECT_EQ(check.title, "Starter no. 2");
    ASSERT_EQ(check.steps.size(), 5u);
    EXPECT_EQ(check.steps[0].line, 3);
    EXPECT_EQ(check.steps[0].name, "S1");
    EXPECT_EQ(check.steps[0].text, "press S1");
    EXPECT_EQ(check.steps[1].hundredths, 50u);
    EXPECT_EQ(check.steps[2].hundredths, 1200u);
    const std::vector<NamedCondition> &never = check.steps[4].conditions;
    ASSERT_EQ(never.size(), 3u);
    EXPECT_TRUE(never[0].on);
    EXPECT_EQ(never[1].name, "S0");
    EXPECT_FALSE(never[1].on);
    EXPECT_TRUE(never[2].on);
}

// ---- checks run on circuits built here --------------------------------------------------
class CheckRun : public ::testing::Test
{
  protected:
    void TearDown() override { ClearCircuit(); }

    static std::string Verdict(const char *text, int depth = 16)
    {
        CheckScript check;
        int line;
        std::string error;
        EXPECT_TRUE(ParseCheck(text, &check, &line, &error)) << error;
        return "x: " + VerdictText(RunCheck(check, depth));
    }

    // Start S1 in column 0 over coil K1, fed on through a contact in row 1.
    static void Relay(const char *name, uint8_t contact)
    {
        StoreElement("S1", 0, 0, 0, PushButtonNO);
        StoreElement(name, 0, 1, 0, contact);
        StoreElement("K1", 0, 7, 0, Coil);
        SetElementDowncon(data_list->Next, 7);
    }

    // S1 starts T1 (5 s); T1's contact starts T2 (3 s); T2's contact lights H1.
    static void TimerChain()
    {
        StoreElement("S1", 0, 0, 0, PushButtonNO);
        StoreElement("T1", 0, 7, 5, OnDelayTimer);
        StoreElement("T1", 1, 0, 0, OnDelayContactNO);
        StoreElement("T2", 1, 7, 3, OnDelayTimer);
        StoreElement("T2", 2, 0, 0, OnDelayContactNO);
        StoreElement("H1", 2, 7, 0, Lamp);
        for (Element *e = data_list; e; e = e->Next)
            if (e->Posy == 0)
                SetElementDowncon(e, 7);
    }
};

// A check's faults hold for the whole check, on top of the drawing's own, and go with it;
// one on a place the circuit lacks leaves the circuit unchecked.
TEST_F(CheckRun, AFaultStepTriesTheCircuitWithTheFault)
{
    // Stop S0 over start S1 down to coil K1; K1's contact beside S1 holds it in.
    StoreElement("S0", 0, 0, 0, PushButtonNC);
    StoreElement("S1", 0, 1, 0, PushButtonNO);
    StoreElement("K1", 0, 7, 0, Coil);
    StoreElement("K1", 1, 1, 0, ContactNO);
    SetElementDowncon(data_list->Next, 7);
    AddConnection(1, 1, 2, 1);
    AddConnection(1, 2, 2, 2);
    const char *holds = "press S1\nrelease S1\nexpect K1 on\n";
    EXPECT_EQ(Verdict(holds), "x: pass");
    std::string cut = std::string("fault 1,2-2,2 broken\n") + holds;
    EXPECT_EQ(Verdict(cut.c_str()),
              "x: fail: line 4, expect K1 on: K1 is off (after press S1, release S1)");
    EXPECT_EQ(Faults.count, 0) << "the check's fault goes with it";
    ASSERT_TRUE(AddFault({false, 0, 1, 0, 0}, StaysClosed)); // S1 welded: K1 in at once
    EXPECT_EQ(Verdict("expect K1 on\n"), "x: pass");
    EXPECT_EQ(Verdict("fault 0,0 open\nexpect K1 off\n"), "x: pass")
        << "the drawing's fault and the check's together";
    EXPECT_EQ(Faults.count, 1) << "the drawing's own fault stays";
    EXPECT_EQ(Verdict("fault 5,5 open\nexpect K1 off\n"),
              "x: line 1, fault 5,5 open: no such place in the circuit, no such fault for it, or "
              "one too many");
    Faults = {};
}

TEST_F(CheckRun, ARelayThatCutsItselfOffNeverComesToRest)
{
    Relay("K1", ContactNC); // K1's own contact, closed at rest
    EXPECT_EQ(Verdict("expect K1 off\npress S1\nexpect K1 on\n"),
              "x: fail: line 2, press S1: does not come to rest after press S1");
    EXPECT_EQ(Verdict("never K1 S1\n"), "x: fail: line 1, never K1 S1: does not come to rest "
                                        "after press S1");
}

TEST_F(CheckRun, AnInputReadsOperatedUntilReleased)
{
    Relay("F1", ThermalContactNC);
    EXPECT_EQ(Verdict("press s1\nexpect S1 on K1 on\nrelease S1\nexpect S1 off K1 off\n"),
              "x: pass");
    EXPECT_EQ(Verdict("press K1\n"), "x: K1 is not an input that can be pressed");
    EXPECT_EQ(Verdict("expect H9 off\n"), "x: no element named H9");
}

TEST_F(CheckRun, TimersStartingEachOtherWithinOneWaitRunInTurn)
{
    TimerChain();
    struct Case {
        const char *wait;
        bool lit;
    } cases[] = {{"7.99", false}, {"8", true}, {"4.99\nwait 3", false}, {"5\nwait 3", true}};
    for (const Case &c : cases) {
        std::string text = std::string("press S1\nwait ") + c.wait + "\nexpect H1 " +
                           (c.lit ? "on" : "off") + "\n";
        EXPECT_EQ(Verdict(text.c_str()), "x: pass") << c.wait;
    }
}

TEST_F(CheckRun, ANeverSearchesTimeAndInputsAndSaysHowFarItGot)
{
    TimerChain();
    EXPECT_EQ(Verdict("never H1\n"), "x: fail: line 1, never H1: H1 is on after press S1, "
                                     "wait 5, wait 3");
    EXPECT_EQ(Verdict("never T1 not H1\n"),
              "x: fail: line 1, never T1 not H1: all at once after press S1");
    EXPECT_EQ(Verdict("never H1 not T1\n"), "x: pass (line 1: proved over all 4 states)");
    EXPECT_EQ(Verdict("never H1 not T1\n", 0), "x: pass (line 1: no fault found within 0 changes)");
}

TEST_F(CheckRun, ANeverStopsAtItsMostStatesAndSaysSo)
{
    TimerChain();
    ASSERT_TRUE(NamedRunStart());
    Exploration x = ExploreStates({{"H1", true}, {"T1", false}}, 16, 2);
    EXPECT_FALSE(x.found);
    EXPECT_FALSE(x.complete);
    EXPECT_TRUE(x.capped);
    EXPECT_EQ(x.states, 2u);
    x = ExploreStates({{"H1", true}, {"T1", false}}, 16);
    EXPECT_TRUE(x.complete) << "four states lie well within the usual most";
    EXPECT_FALSE(x.capped);
}

TEST_F(CheckRun, ANamelessInputIsNamedByItsCellCountedFromOne)
{
    StoreElement("", 2, 3, 0, PushButtonNO);
    StoreElement("H1", 2, 7, 0, Lamp);
    StoreElement("S9", 2, 0, 0, LimitSwitchNC);
    SetElementDowncon(data_list, 3);
    SetElementDowncon(data_list->Next, 7);
    EXPECT_EQ(Verdict("never H1\n"), "x: fail: line 1, never H1: H1 is on after press the input "
                                     "at column 3, row 4");
}

TEST_F(CheckRun, AContactWithoutItsCoilIsNoted)
{
    Relay("F1", ThermalContactNC);
    StoreElement("K2", 3, 0, 0, ContactNO);
    StoreElement("KT", 4, 0, 0, OnDelayContactNC);
    EXPECT_EQ(Verdict("press S1\n"),
              "x: pass (note: contact K2 has no coil K2; note: timed contact KT has no timer KT)");
}

} // namespace
