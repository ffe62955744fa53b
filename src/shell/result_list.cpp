// result_list.cpp: result files read back by the words they are written with.
#include "shell/result_list.h"

#include "platform/dos.h"
#include "shell/print/text_formats.h"

static const int64_t MostResultBytes = 1 << 16;

// The text after "KEY: " on the line that starts so; false when there is none.
static bool Value(const std::string &text, const char *key, std::string *value)
{
    std::string start = std::string(key) + ": ";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(at, start.size(), start) == 0) {
            *value = text.substr(at + start.size(), end - at - start.size());
            return true;
        }
        at = end + 1;
    }
    return false;
}

ExerciseScore ReadResultFile(const char *file)
{
    ExerciseScore s = {};
    DosFileError why;
    DosFile *f = DosOpenRead(file, &why);
    if (!f)
        return s;
    int64_t size = DosFileSize(f);
    std::string text(size_t(size > 0 && size <= MostResultBytes ? size : 0), 0);
    bool read = !text.empty() && DosReadRecord(f, text.data(), int(text.size()));
    DosClose(f);
    if (!read || text.rfind("Fault-finding result\n", 0) != 0)
        return s;
    s.whole = Value(text, "Circuit", &s.circuit) && Value(text, "Date", &s.date) &&
              Value(text, "Student", &s.student) && Value(text, "Found", &s.found) &&
              Value(text, "Wrong guesses", &s.wrong) && Value(text, "Readings", &s.readings) &&
              Value(text, "Time", &s.time);
    return s;
}

static std::string Counted(const std::string &n, const char *one, const char *many)
{
    return n + " " + (n == "1" ? one : many);
}

std::string ResultLine(const std::string &who, const ExerciseScore &s)
{
    if (!s.whole)
        return who + ": not a result file";
    return who + ": found " + s.found + ", " + Counted(s.wrong, "wrong guess", "wrong guesses") +
           ", " + Counted(s.readings, "reading", "readings") + ", time " + s.time + " (" +
           s.circuit + ", login " + s.student + ")";
}

std::string ResultSheetHeader()
{
    return "file,circuit,student,date,found,wrong guesses,readings,time\r\n";
}

std::string ResultSheetRow(const std::string &file_utf8, const ExerciseScore &s)
{
    std::string row = CsvField(file_utf8);
    for (const std::string *f :
         {&s.circuit, &s.student, &s.date, &s.found, &s.wrong, &s.readings, &s.time})
        row += "," + CsvField(s.whole ? *f : "");
    return row + "\r\n";
}
