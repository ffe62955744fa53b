// check_command.h: a check run over circuit files, as talven-check runs it for a
// class: the circuits a path names, each read as Open reads it and checked by names,
// and the rows of the grade sheet.
#pragma once
#include <string>
#include <vector>

#include "sim/check_run.h"

bool IsCheckFileName(const char *name); // a check's file: it ends in .check, in any case
// The check in a file (program form). False with *line 0 when it cannot be read, or
// with the line of its first error; *error says what is wrong.
bool ReadCheckFile(const char *file, CheckScript *check, int *line, std::string *error);
// The element files a path (program form) names: the file itself, or every element
// file of a folder (".cir" in any case), in name order. False when it names neither a
// file nor a folder that can be read.
bool CircuitFilesOf(const char *path, std::vector<std::string> *files);
// The same for files whose name `wanted` takes.
bool FilesOf(const char *path, bool (*wanted)(const char *name), std::vector<std::string> *files);
// Who a circuit is in the report: its element file's name without ".cir".
std::string CircuitWho(const char *file);
// The circuit of an element file (program form) read as Open reads it and checked. One
// that cannot be read says why in the program's words; one without its node file, when
// the check does not pass it, says that it has no wires. One beside the files of a Save
// that was cut off is left as it is, unchecked: nothing is ever written.
CheckVerdict CheckCircuitFile(const CheckScript &check, const char *file, int depth);

// The grade sheet: a header row, then one row per circuit: file,result,line,step,detail,
// quoted where a field needs it, UTF-8, CR LF after each row.
std::string CheckSheetHeader();
std::string CheckSheetRow(const std::string &file_utf8, const CheckVerdict &v);
