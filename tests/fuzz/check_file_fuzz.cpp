// A libFuzzer target for the reader of a teacher's check: the input is the check file.
// A check that is read must have steps whose names the circuit can hold, on the lines
// they came from; and its steps, written back as the check shows them (the words of
// each step one space apart, the title first), must read as the same check. A check
// refused says what is wrong, on a line the file has; with CR LF line ends, a check
// reads as with LF alone. A check read is run on an
// exercise's circuit, read once at the start: a step it fails is one of the check's.
#include <cstdint>
#include <string>

#include "circuit/faults.h"
#include "fuzz_support.h"
#include "platform/cp737.h"
#include "shell/check_command.h"
#include "sim/check_run.h"
#include "sim/check_script.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    EnterWorkFolder();
    LoadExercise();
    return 0;
}

static bool SameConditions(const std::vector<NamedCondition> &a,
                           const std::vector<NamedCondition> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].name != b[i].name || a[i].on != b[i].on)
            return false;
    return true;
}

static bool SameStep(const CheckStep &a, const CheckStep &b)
{
    if (a.kind != b.kind || a.text != b.text || !SameConditions(a.conditions, b.conditions))
        return false;
    switch (a.kind) {
    case StepPress:
    case StepRelease:
        return a.name == b.name;
    case StepWait:
        return a.hundredths == b.hundredths;
    case StepFault:
        return a.fault.kind == b.fault.kind && SamePlace(a.fault.place, b.fault.place);
    default:
        return true;
    }
}

static bool SameSteps(const std::vector<CheckStep> &a, const std::vector<CheckStep> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].line != b[i].line || !SameStep(a[i], b[i]))
            return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WriteFile("f.check", data, size);
    std::string text(reinterpret_cast<const char *>(data), size);
    int lines = 1;
    for (char c : text)
        lines += c == '\n';

    CheckScript check;
    int line = -1;
    std::string error;
    bool read = ReadCheckFile("f.check", &check, &line, &error);
    // A check with CR LF line ends reads as with LF alone.
    if (text.find('\r') == std::string::npos) {
        std::string crlf;
        for (char c : text)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        CheckScript crlf_check;
        int crlf_line;
        std::string crlf_error;
        bool crlf_read = ParseCheck(crlf, &crlf_check, &crlf_line, &crlf_error);
        Check(crlf_read == read && crlf_line == line && crlf_error == error &&
                  crlf_check.title == check.title && SameSteps(crlf_check.steps, check.steps),
              "CR LF line ends read as LF");
    }
    if (!read) {
        Check(!error.empty(), "a refusal says what is wrong");
        Check(line >= 1 && line <= lines, "a refusal names a line of the file");
        return 0;
    }
    Check(!check.steps.empty(), "a check read has steps");
    int last = 0;
    std::string again = check.title.empty() ? "" : "title " + Cp737ToUtf8(check.title) + "\n";
    for (const CheckStep &s : check.steps) {
        Check(s.line > last && s.line <= lines, "steps keep the lines they came from, in order");
        last = s.line;
        Check(s.name.size() <= 3, "a name of a step fits the circuit's names");
        for (const NamedCondition &c : s.conditions)
            Check(c.name.size() <= 3, "a name of a condition fits the circuit's names");
        Check(s.kind != StepWait || s.hundredths <= 99999999u, "a wait is in range");
        again += Cp737ToUtf8(s.text) + "\n";
    }

    CheckScript back;
    Check(ParseCheck(again, &back, &line, &error), "the steps as shown read again");
    Check(back.title == check.title, "the title reads again as it was");
    Check(back.steps.size() == check.steps.size(), "as many steps read again");
    for (size_t i = 0; i < back.steps.size(); i++)
        Check(SameStep(back.steps[i], check.steps[i]), "each step reads again as it was");

    // Run on the exercise: a step that fails is one of the check's, as written.
    CheckVerdict v = RunCheck(check, 3);
    bool named = v.result != CheckFail;
    for (const CheckStep &s : check.steps)
        named = named || (s.line == v.line && s.text == v.step);
    Check(named, "a failed step is one of the check's");
    Check(v.result != CheckPass || v.line == 0, "a check passed names no step");
    Check(Faults.count == 0, "the faults of a check go with its run");
    return 0;
}
