// result_list.h: the teacher's list of a class's fault-finding results: each student's
// result file read back, one line each, and the same as rows of a sheet.
#pragma once
#include <string>

// What a result file says, as it says it; `whole` is false for a file that is none.
struct ExerciseScore {
    bool whole;
    std::string circuit, date, student, found, wrong, readings, time;
};
// The result file (program form); a file that cannot be read or is no result is not
// whole.
ExerciseScore ReadResultFile(const char *file);
// "ana: found 2 of 2, 1 wrong guess, 3 readings, time 0:42 (ex.cir, login ana)", or
// "ana: not a result file".
std::string ResultLine(const std::string &who, const ExerciseScore &s);
// The sheet: a header row, then one row per file, quoted where a field needs it, CR LF
// after each row.
std::string ResultSheetHeader();
std::string ResultSheetRow(const std::string &file_utf8, const ExerciseScore &s);
