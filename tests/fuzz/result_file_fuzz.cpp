// A libFuzzer target for the reader of a student's result file, as the teacher's list
// reads it: the input is the file. The reading must be the plain one: the file is a
// result when its first line says so and it has every line the writer writes; each
// value is the rest of the first line that starts with its key. A result written back
// in the writer's order reads the same, and its row of the sheet reads back, field by
// field, as what the file says.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "shell/result_list.h"

static const char *const Keys[] = {"Circuit",       "Date",     "Student", "Found",
                                   "Wrong guesses", "Readings", "Time"};

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    EnterWorkFolder();
    return 0;
}

// Each key's value in the score, in the order the writer writes them.
static std::string ExerciseScore::*const Values[] = {
    &ExerciseScore::circuit, &ExerciseScore::date,  &ExerciseScore::student,
    &ExerciseScore::found,   &ExerciseScore::wrong, &ExerciseScore::readings,
    &ExerciseScore::time};
// The same in the order of the sheet's columns, after the file's.
static std::string ExerciseScore::*const Columns[] = {
    &ExerciseScore::circuit, &ExerciseScore::student,  &ExerciseScore::date, &ExerciseScore::found,
    &ExerciseScore::wrong,   &ExerciseScore::readings, &ExerciseScore::time};

// The plain reading: every line compared with every key.
static ExerciseScore PlainScore(const std::string &text)
{
    ExerciseScore s = {};
    std::vector<std::string> lines;
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (text.size() > 65536 || lines.size() < 2 || lines[0] != "Fault-finding result")
        return s;
    s.whole = true;
    for (size_t k = 0; k < std::size(Keys); k++) {
        std::string key = std::string(Keys[k]) + ": ";
        bool found = false;
        for (size_t i = 1; i < lines.size() && !found; i++)
            if (lines[i].substr(0, key.size()) == key) {
                s.*Values[k] = lines[i].substr(key.size());
                found = true;
            }
        s.whole = s.whole && found;
    }
    return s;
}

// A sheet's row, quoted fields and all, back into its fields; false when it is no row.
static bool CsvFields(const std::string &row, std::vector<std::string> *fields)
{
    if (row.size() < 2 || row.compare(row.size() - 2, 2, "\r\n") != 0)
        return false;
    fields->assign(1, "");
    for (size_t i = 0; i + 2 < row.size(); i++) {
        char c = row[i];
        if (c == ',') {
            fields->push_back("");
        } else if (c == '"' && fields->back().empty()) {
            for (i++;; i++) {
                if (i + 2 >= row.size())
                    return false;
                if (row[i] == '"' && row[i + 1] != '"')
                    break;
                fields->back() += row[i];
                i += row[i] == '"';
            }
            if (i + 3 < row.size() && row[i + 1] != ',')
                return false;
        } else {
            if (c == '"' || c == '\r' || c == '\n')
                return false;
            fields->back() += c;
        }
    }
    return true;
}

static bool SameScore(const ExerciseScore &a, const ExerciseScore &b)
{
    if (a.whole != b.whole)
        return false;
    for (size_t k = 0; k < std::size(Values) && a.whole; k++)
        if (a.*Values[k] != b.*Values[k])
            return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WriteFile("r.res", data, size);
    ExerciseScore s = ReadResultFile("r.res");
    Check(SameScore(s, PlainScore(std::string(reinterpret_cast<const char *>(data), size))),
          "the file reads as the plain reading reads it");
    std::vector<std::string> row;
    Check(CsvFields(ResultSheetRow("r.res", s), &row) && row.size() == 8 && row[0] == "r.res",
          "the sheet's row has the file and seven fields");
    std::string line = ResultLine("r", s);
    Check(line.find('\n') == std::string::npos, "the listing's line is one line");
    if (!s.whole) {
        for (size_t k = 1; k < row.size(); k++)
            Check(row[k].empty(), "a file that is no result has an empty row");
        return 0;
    }
    std::string again = "Fault-finding result\n";
    for (size_t k = 0; k < std::size(Keys); k++) {
        Check(row[k + 1] == s.*Columns[k], "each field of the row is what the file says");
        again += std::string(Keys[k]) + ": " + s.*Values[k] + "\n";
    }
    WriteFile("again.res", reinterpret_cast<const uint8_t *>(again.data()), again.size());
    Check(SameScore(ReadResultFile("again.res"), s), "the result written back reads the same");
    return 0;
}
