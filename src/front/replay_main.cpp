// replay_main.cpp: talven-replay [--clock HH:MM:SS.hh] [--hold N] [--out DIR]
// [--recovery DIR] [--set NAME=VALUE]... [--chart OUT] SCRIPT (or --help, --version) runs
// the whole program with its mouse, keyboard and clock following SCRIPT.
#include "files/recovery_copy.h"
#include "front/host_replay.h"
#include "front/info_option.h"
#include "front/replay_script.h"
#include "platform/console.h"
#include "shell/print/circuit_export.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static const char UsageText[] =
    "usage: talven-replay [--clock HH:MM:SS.hh] [--hold N] [--out DIR]\n"
    "                     [--recovery DIR] [--set NAME=VALUE]... [--live-marks]\n"
    "                     [--momentary] SCRIPT\n"
    "Runs the program with its mouse, keyboard and clock following SCRIPT; no display.\n"
    "  --clock HH:MM:SS.hh  the time of day at the start (10:00:00.00)\n"
    "  --hold N             polls each input step holds (10)\n"
    "  --out DIR            where shot, export and chart write their files (.)\n"
    "  --chart OUT          the last run's timing chart into OUT.svg, OUT.pdf or OUT.csv\n"
    "                       at the end\n"
    "  --recovery DIR       keep the recovery copy of unsaved work in DIR (none kept)\n"
    "  --set NAME=VALUE     ${NAME} in the script stands for VALUE\n"
    "  --live-marks         in a run, live wires drawn thick and lit lamps with rays\n"
    "  --momentary          push-buttons pressed only while a mouse button is held\n"
    "  --help               this text\n"
    "  --version            the program's version\n";

static int Usage(const char *why)
{
    // The whole message goes through ConPrintable, since callers may have built the user's
    // argument into it.
    fprintf(stderr, "talven-replay: %s\n%s", ConPrintable(why).c_str(), UsageText);
    return 2;
}

// Accepts 0 to 1000000 and writes *hold only on success. An empty text, 10x and -1 are all
// refused, and the test on the long keeps the cast to int from losing anything.
static bool ParseHold(const char *text, int *hold)
{
    char *end;
    long n = strtol(text, &end, 10);
    if (end == text || *end != 0 || n < 0 || n > 1000000)
        return false;
    *hold = int(n);
    return true;
}

int main(int argc, char **argv)
{
    uint32_t clock = 10 * 360000;
    int hold = 10;
    std::string out = ".", chart;
    const char *script = nullptr;
    const char *recovery = nullptr;
    ReplayVariables variables;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (PrintInfoOption(arg, UsageText, "talven-replay"))
            return 0;
        bool takes_value = !strcmp(arg, "--clock") || !strcmp(arg, "--hold") ||
                           !strcmp(arg, "--out") || !strcmp(arg, "--set") ||
                           !strcmp(arg, "--chart") || !strcmp(arg, "--recovery");
        if (takes_value && i + 1 == argc)
            return Usage((std::string(arg) + " needs a value").c_str());
        if (!strcmp(arg, "--clock")) {
            if (!ReplayParseClock(argv[++i], &clock))
                return Usage("--clock wants HH:MM:SS.hh");
        } else if (!strcmp(arg, "--hold")) {
            if (!ParseHold(argv[++i], &hold))
                return Usage("--hold wants a number of polls");
        } else if (!strcmp(arg, "--out")) {
            out = argv[++i];
        } else if (!strcmp(arg, "--chart")) {
            chart = argv[++i];
            std::string ext = ExtensionOf(chart.c_str());
            if (ext.empty() || ext == ".png")
                return Usage("--chart writes OUT.svg, OUT.pdf or OUT.csv");
            // The program may change its directory; the chart goes where it was asked for.
            char cwd[4096];
            if (chart[0] != '/' && getcwd(cwd, sizeof cwd))
                chart = std::string(cwd).append("/").append(chart);
        } else if (!strcmp(arg, "--live-marks") || !strcmp(arg, "--momentary")) {
            SetSetting(arg + 2, true);
        } else if (!strcmp(arg, "--recovery")) {
            recovery = argv[++i];
        } else if (!strcmp(arg, "--set")) {
            if (!ReplayParseVariable(argv[++i], &variables))
                return Usage("--set wants NAME=VALUE (NAME of letters, digits and _)");
        } else if (arg[0] == '-' && arg[1] != 0) {
            return Usage((std::string("unknown option ") + arg).c_str());
        } else if (script != nullptr) {
            return Usage("one script only");
        } else {
            script = arg;
        }
    }
    if (script == nullptr)
        return Usage("no script");

    std::string text, error;
    if (!ReplayReadFile(script, &text, &error)) {
        fprintf(stderr, "%s\n", ConPrintable(error).c_str());
        return 2;
    }
    std::vector<ReplayStep> steps;
    if (!ReplayParse(script, text, &steps, &error, variables)) {
        fprintf(stderr, "%s\n", ConPrintable(error).c_str());
        return 2;
    }
    ReplayStart(script, steps, hold, clock, out);
    if (!chart.empty())
        ReplayChartAtEnd(chart);
    if (recovery != nullptr)
        KeepRecoveryIn(recovery);
    ReplayHostStart();
    TalvenMain();
}
