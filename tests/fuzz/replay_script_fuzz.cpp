// A libFuzzer target for the reader of talven-replay's scripts: the input is the script,
// read with a few values set as --set sets them. A script refused says so as
// "NAME:LINE: what", on a line the script has; one read has its steps in the order of
// their lines, every value in the range its step allows; and with CR LF line ends it
// reads the same.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "front/replay_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    EnterWorkFolder();
    return 0;
}

static bool StepInRange(const ReplayStep &s)
{
    auto on_screen = [](long x, long y) { return x >= 0 && x <= 639 && y >= 0 && y <= 349; };
    switch (s.kind) {
    case StepPress:
        return s.a >= 1 && s.a <= 3;
    case StepWait:
    case StepHold:
    case StepAdvance:
        return s.a >= 0;
    case StepKeys:
    case StepShot:
    case StepExport:
    case StepChart:
    case StepDrop:
    case StepOpenPath:
    case StepTitle:
        return !s.bytes.empty();
    case StepPixel:
        return on_screen(s.a, s.b) && s.colour >= 0 && s.colour <= 15;
    case StepCount:
        return on_screen(s.a, s.b) && on_screen(s.c, s.d) && s.a <= s.c && s.b <= s.d &&
               s.colour >= 0 && s.colour <= 15 && s.min >= 0 && s.min <= s.max;
    default:
        return true;
    }
}

static bool SameSteps(const std::vector<ReplayStep> &a, const std::vector<ReplayStep> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        const ReplayStep &s = a[i], &t = b[i];
        if (s.kind != t.kind || s.line != t.line || s.a != t.a || s.b != t.b || s.c != t.c ||
            s.d != t.d || s.colour != t.colour || s.min != t.min || s.max != t.max ||
            s.bytes != t.bytes)
            return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    ReplayVariables variables;
    for (const char *set : {"x=100", "name=dol", "blank=", "x=200"})
        Check(ReplayParseVariable(set, &variables), "the values are set");

    std::vector<ReplayStep> steps;
    std::string error;
    bool read = ReplayParse("s", text, &steps, &error, variables);
    // A script with CR LF line ends reads as with LF alone.
    if (text.find('\r') == std::string::npos) {
        std::string crlf;
        for (char c : text)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        std::vector<ReplayStep> crlf_steps;
        std::string crlf_error;
        Check(ReplayParse("s", crlf, &crlf_steps, &crlf_error, variables) == read &&
                  crlf_error == error && SameSteps(crlf_steps, steps),
              "CR LF line ends read as LF");
    }
    if (!read) {
        Check(error.rfind("s:", 0) == 0, "a refusal names the script");
        size_t colon = 2;
        long line = 0;
        for (; colon < error.size() && isdigit(uint8_t(error[colon])) && line <= lines; colon++)
            line = line * 10 + (error[colon] - '0');
        Check(line >= 1 && line <= lines, "a refusal's line is one of the script's");
        Check(error.compare(colon, 2, ": ") == 0 && error.size() > colon + 2,
              "a refusal says what");
        return 0;
    }
    int last = 1;
    for (const ReplayStep &s : steps) {
        Check(s.line >= last && s.line <= lines, "steps keep their lines, in order");
        last = s.line;
        Check(StepInRange(s), "each step's values are in its range");
    }
    return 0;
}
