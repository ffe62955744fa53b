// exercise_result.cpp: the score of a finished exercise, from the run, into its file.
#include "shell/exercise_result.h"

#include <cstdio>
#include <string>

#include "files/circuit_names.h"
#include "files/whole_file.h"
#include "files/window_title.h"
#include "platform/dos.h"
#include "platform/wall_clock.h"
#include "sim/fault_finding.h"
#include "ui/dialogs.h"

void WriteExerciseResult()
{
    int year, month, day;
    uint8_t hour, minute, second, hundredths;
    WallClockDate(&year, &month, &day);
    DosGetTime(&hour, &minute, &second, &hundredths);
    char when[40];
    snprintf(when, sizeof when, "%04d-%02d-%02d %02u:%02u:%02u", year, month, day, hour, minute,
             second);
    std::string text;
    if (!TakeExerciseResult(TitleFileName(), when, DosLoginName(), &text))
        return;
    // An exercise never saved has no name to put its result beside.
    if (*TitleFilePath() == 0)
        return;
    // An exercise whose own file is named like a result file keeps it: the result cannot go.
    if (IsResultFileName(TitleFilePath()) ||
        !WriteWholeFile(ResultFileName(TitleFilePath()).c_str(), text))
        Message("I/O error occured");
}
