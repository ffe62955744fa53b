// replay_script.h: the script that drives talven-replay: its steps as read from the
// text, and the step machine that applies them, one poll at a time.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum ReplayStepKind {
    StepMove,     // a, b: the position
    StepPress,    // a: the button mask
    StepRelease,  // no button down
    StepKeys,     // bytes: into the keyboard buffer
    StepWait,     // a: polls
    StepAdvance,  // a: hundredths
    StepHold,     // a: polls each later step holds
    StepShot,     // bytes: the file name under --out
    StepPixel,    // a, b: the pixel; colour
    StepCount,    // a, b, c, d: the rectangle; colour; min, max
    StepClose,    // `close`: the window is closed (a close request), then holds
    StepUndo,     // `undo`: an undo request, then holds
    StepRedo,     // `redo`: a redo request, then holds
    StepDrop,     // bytes: a Linux path dropped on the window (an open request), then holds
    StepOpenPath, // bytes: a Linux path named as the command line names one, then holds
    StepTitle,    // bytes: the title the program last set
    StepExport,   // bytes: the file under --out the circuit is drawn into
    StepChart,    // bytes: the file under --out the last run's chart goes into
};

struct ReplayStep {
    ReplayStepKind kind;
    int line;
    long a, b, c, d;
    int colour;
    long min, max;
    std::string bytes; // keys: code page 737 bytes; shot, export, chart: the file name;
                       // drop: the path; title: the text
};

// The whole text of the script file at path. Only a regular file of at most 16 MB is
// read: a directory, a device or a FIFO never is (a FIFO without a writer is not
// waited for). On failure, false with "PATH: cannot read: why" in error.
bool ReplayReadFile(const char *path, std::string *text, std::string *error);

// Values given with --set NAME=VALUE, in the order given; a later one for the same
// name wins.
typedef std::vector<std::pair<std::string, std::string>> ReplayVariables;

// Reads a whole script. Every ${NAME} on a step line is replaced by its value first
// (comment lines are left alone); a name with no value is an error of that line.
// `open FILE` stands for the user's File, Open, FILE, Enter. On an error, false with
// "NAME:LINE: what is wrong" in error.
bool ReplayParse(const char *name, const std::string &text, std::vector<ReplayStep> *steps,
                 std::string *error, const ReplayVariables &variables = {});
// "NAME=VALUE" of --set; false when there is no "=" or NAME is not letters, digits, "_".
bool ReplayParseVariable(const char *text, ReplayVariables *variables);
// "HH:MM:SS.hh" as hundredths since midnight.
bool ReplayParseClock(const char *text, uint32_t *hundredths);

// The step machine. ReplayPoll runs at every poll of the program: it applies the next
// step when the one before has held its polls, and ends the run with status 3 when
// the script has been out for 100000 polls, 4 when an expect fails, or 2 when the file
// of an export or chart step cannot be written.
void ReplayStart(const char *name, const std::vector<ReplayStep> &steps, int hold, uint32_t clock,
                 const std::string &out_dir);
void ReplayPoll();
uint32_t ReplayClock();                // hundredths since midnight
uint64_t ReplaySteadyClock();          // the time of day at the start, plus every advance
void ReplaySetTitle(const char *utf8); // the program set the window's title
// The program ends: notes on standard error the steps it never reached, and writes the
// chart that --chart asked for; one that cannot be written ends the replay with status 2.
void ReplayEnd();
// --chart: the last run's chart goes into this file (a Linux path, absolute) at the end.
void ReplayChartAtEnd(const std::string &path);
