// main.cpp: talven [--check CHECK] [FILE], the program in a window; with FILE, the
// circuit is opened after the title screen as File, Open opens it, and with CHECK the
// check is run on it and its report shown. talven --export OUT FILE draws FILE into OUT
// with no window; talven --exercise OUT FILE makes a fault-finding exercise of it.
#include "files/recovery_copy.h"
#include "front/host_window.h"
#include "front/info_option.h"
#include "platform/console.h"
#include "platform/feed.h"
#include "platform/linux_path.h"
#include "platform/state_folder.h"
#include "shell/check_box.h"
#include "shell/exercise_command.h"
#include "shell/export_command.h"
#include "shell/print/circuit_export.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

static const char UsageText[] =
    "usage: talven [--live-marks | --no-live-marks] [--momentary | --no-momentary]\n"
    "              [--check CHECK] [FILE]\n"
    "       talven --export OUT [--style screen] [--field KEY=VALUE]... [--wire-numbers]\n"
    "                     [--scale N] FILE\n"
    "       talven --exercise OUT [--fault PLACE:KIND]... [--random N] [--seed S] FILE\n"
    "Draws and simulates relay and contactor circuits in a window.\n"
    "FILE, a circuit such as dol.cir or /home/ana/dol.cir, is opened after the title screen.\n"
    "  --live-marks     in a run, live wires drawn thick and lit lamps with rays besides\n"
    "                   green (remembered for the next start; --no-live-marks: not)\n"
    "  --momentary      push-buttons pressed only while the mouse button is held on them\n"
    "                   (remembered; --no-momentary: a click presses, the next lets go)\n"
    "  --check CHECK    run the check CHECK (a .check file) on the circuit at the start\n"
    "                   and show its report; F5 runs it again\n"
    "  --export OUT  draw FILE into OUT with no window: OUT.pdf or OUT.svg (the drawing\n"
    "                office's A4 sheets), OUT.png (as the screen draws it, on one sheet)\n"
    "  --style screen  OUT.pdf and OUT.svg as the screen draws the circuit\n"
    "  --field KEY=VALUE  the title block's school, class, student or exercise\n"
    "  --wire-numbers  every potential's number on its wires\n"
    "  --scale N     pixels of OUT.png to a pixel of the screen, 1 to 8 (2)\n"
    "  --exercise OUT  save FILE with hidden faults as OUT.cir, OUT.ndt and OUT.flt\n"
    "  --fault PLACE:KIND  a fault: PLACE C,R (an element) or C,R-C,R (a wire),\n"
    "                KIND open, closed, burnt or broken\n"
    "  --random N    N more faults drawn among those that change what FILE does\n"
    "  --seed S      the draw's seed, to draw the same faults again\n"
    "  --help        this text\n"
    "  --version     the program's version\n";

static int Usage(const char *why, const char *arg)
{
    // The argument is raw user text, so it passes through ConPrintable before it reaches the
    // terminal.
    fprintf(stderr, "talven: %s%s\n%s", why, ConPrintable(arg).c_str(), UsageText);
    return 2;
}

// The path as the program names it, from the directory the program was started in.
static std::string AbsoluteProgramPath(const char *path)
{
    if (path[0] == '/')
        return ProgramPath(path);
    // Started in /home/ana, out.pdf becomes /home/ana/out.pdf before the conversion. If getcwd
    // fails, as for a directory longer than the buffer, the relative path is converted as typed.
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr)
        return ProgramPath(path);
    return ProgramPath((std::string(cwd) + "/" + path).c_str());
}

static int Export(const char *out, const char *file, const ExportOptions &options)
{
    std::string target = AbsoluteProgramPath(out);
    std::string typed = ProgramPath(file);
    HostWindowOffscreen();
    std::string why;
    ExportResult result = ExportCommand(target.c_str(), typed.c_str(), options, &why);
    if (result == ExportWritten)
        return 0;
    fprintf(stderr, "talven: %s: %s\n", ConPrintable(result == ExportNotRead ? file : out).c_str(),
            why.c_str());
    return 2;
}

static int Exercise(const char *out, const char *file, const std::vector<Fault> &faults, int random,
                    uint32_t seed)
{
    std::string target = AbsoluteProgramPath(out);
    std::string typed = ProgramPath(file);
    std::string why;
    ExerciseOutcome result =
        ExerciseCommand(target.c_str(), typed.c_str(), faults, random, seed, &why);
    if (result == ExerciseWritten)
        return 0;
    fprintf(stderr, "talven: %s: %s\n",
            ConPrintable(result == ExerciseNotWritten ? out : file).c_str(), why.c_str());
    return 2;
}

// A whole number from 0 to most.
static bool WholeNumber(const char *text, unsigned long most, unsigned long *value)
{
    char *end;
    *value = strtoul(text, &end, 10);
    return end != text && *end == 0 && text[0] != '-' && *value <= most;
}

// --live-marks, --momentary and their --no- forms; false for any other argument.
static bool SettingOption(const char *arg)
{
    if (strncmp(arg, "--", 2) != 0)
        return false;
    bool off = strncmp(arg, "--no-", 5) == 0;
    return SetSetting(off ? arg + 5 : arg + 2, !off);
}

int main(int argc, char **argv)
{
    const char *file = nullptr, *out = nullptr, *check = nullptr, *drawing_option = nullptr;
    const char *exercise = nullptr;
    ExportOptions options;
    std::vector<Fault> faults;
    unsigned long random = 0, seed = std::random_device()();
    LoadUserSettings();
    bool settings_given = false;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (PrintInfoOption(arg, UsageText, "talven"))
            return 0;
        if (SettingOption(arg)) {
            settings_given = true;
            continue;
        }
        if (!strcmp(arg, "--exercise") || !strcmp(arg, "--fault") || !strcmp(arg, "--random") ||
            !strcmp(arg, "--seed")) {
            if (i + 1 == argc)
                return Usage(arg, " needs a value");
            const char *value = argv[++i];
            Fault f;
            if (!strcmp(arg, "--exercise"))
                exercise = value;
            else if (!strcmp(arg, "--fault") && !ParseFault(value, &f))
                return Usage("--fault wants C,R:KIND or C,R-C,R:broken, not ", value);
            else if (!strcmp(arg, "--fault"))
                faults.push_back(f);
            else if (!strcmp(arg, "--random") && !WholeNumber(value, MostFaults, &random))
                return Usage("--random wants a number of faults from 0 to 8, not ", value);
            else if (!strcmp(arg, "--seed") && !WholeNumber(value, 0xFFFFFFFFul, &seed))
                return Usage("--seed wants a whole number, not ", value);
            continue;
        }
        if (!strcmp(arg, "--wire-numbers")) {
            options.office.wire_numbers = true;
            drawing_option = arg;
            continue;
        }
        if (!strcmp(arg, "--export") || !strcmp(arg, "--scale") || !strcmp(arg, "--style") ||
            !strcmp(arg, "--field") || !strcmp(arg, "--check")) {
            if (i + 1 == argc)
                return Usage(arg, " needs a value");
            const char *value = argv[++i];
            if (!strcmp(arg, "--export")) {
                out = value;
                continue;
            }
            if (!strcmp(arg, "--check")) {
                check = value;
                continue;
            }
            if (!strcmp(arg, "--style") || !strcmp(arg, "--field"))
                drawing_option = arg;
            if (!strcmp(arg, "--style")) {
                if (strcmp(value, "screen") != 0 && strcmp(value, "office") != 0)
                    return Usage("--style is screen or office, not ", value);
                options.screen_style = !strcmp(value, "screen");
                continue;
            }
            if (!strcmp(arg, "--field")) {
                if (!SetSheetField(&options.office.fields, value))
                    return Usage("--field wants school, class, student or exercise=VALUE, not ",
                                 value);
                continue;
            }
            char *end;
            long n = strtol(value, &end, 10);
            if (end == value || *end != 0 || n < 1 || n > MaxPngScale)
                return Usage("--scale wants a whole number from 1 to 8, not ", value);
            options.png_scale = int(n);
            continue;
        }
        if ((arg[0] == '-' && arg[1] != 0) || file != nullptr)
            return Usage(file ? "one file only, not " : "unknown option ", arg);
        file = arg;
    }
    if (out != nullptr) {
        if (file == nullptr)
            return Usage("--export needs the circuit FILE", "");
        return Export(out, file, options);
    }
    if (drawing_option != nullptr)
        return Usage(drawing_option, " goes with --export");
    if (exercise != nullptr) {
        if (file == nullptr)
            return Usage("--exercise needs the circuit FILE", "");
        return Exercise(exercise, file, faults, int(random), uint32_t(seed));
    }
    if (!faults.empty() || random != 0)
        return Usage("--fault and --random make an exercise: ", "--exercise OUT");
    // A setting given is kept for the next start; one that cannot be kept still holds now.
    if (settings_given)
        SaveUserSettings();
    if (file != nullptr)
        FeedOpenPath(file);
    if (check != nullptr)
        CheckWhenReady(AbsoluteProgramPath(check).c_str());
    KeepRecoveryIn(UserRecoveryFolder().c_str());
    HostWindowStart();
    TalvenMain();
}
