// check_command.cpp: the circuits of a class read one by one, as Open reads them, and
// checked with the run by names; their rows of the grade sheet.
#include "shell/check_command.h"
#include "circuit/circuit.h"
#include "circuit/history.h"
#include "files/circuit_names.h"
#include "files/circuit_read.h"
#include "files/fault_file.h"
#include "files/save_steps.h"
#include "platform/cp737.h"
#include "platform/dos.h"
#include "shell/print/text_formats.h"
#include <cctype>
#include <cstring>

static const int64_t MostCheckBytes = 1 << 20;

// ---- helpers ----------------------------------------------------------------------------
static std::string LastPart(const std::string &path)
{
    size_t cut = path.find_last_of("\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

static CheckVerdict Unchecked(const std::string &why)
{
    CheckVerdict v = {};
    v.result = CheckUnchecked;
    v.detail = why;
    return v;
}

// ---- operations -------------------------------------------------------------------------
bool IsCheckFileName(const char *name)
{
    static const char ext[] = ".check";
    size_t n = strlen(name), e = sizeof ext - 1;
    if (n < e)
        return false;
    for (size_t i = 0; i < e; i++)
        if (tolower(uint8_t(name[n - e + i])) != ext[i])
            return false;
    return true;
}

bool ReadCheckFile(const char *file, CheckScript *check, int *line, std::string *error)
{
    *line = 0;
    DosFileError why;
    DosFile *f = DosOpenRead(file, &why);
    if (!f) {
        *error = why == DosFileNotFound   ? "File not found"
                 : why == DosPathNotFound ? "No such path"
                                          : "cannot be read";
        return false;
    }
    int64_t size = DosFileSize(f);
    std::string text(size_t(size > 0 ? size : 0), 0);
    bool read = size >= 0 && size <= MostCheckBytes &&
                (size == 0 || DosReadRecord(f, text.data(), int(size)));
    DosClose(f);
    if (!read) {
        *error = size > MostCheckBytes ? "larger than 1 MB" : "cannot be read";
        return false;
    }
    return ParseCheck(text, check, line, error);
}

bool CircuitFilesOf(const char *path, std::vector<std::string> *files)
{
    return FilesOf(path, IsElementFileName, files);
}

bool FilesOf(const char *path, bool (*wanted)(const char *name), std::vector<std::string> *files)
{
    files->clear();
    DosPresence p = DosLookUp(path);
    if (p == DosRegularFile || p == DosLink) {
        files->push_back(path);
        return true;
    }
    std::vector<std::string> names;
    if (!DosListDir(path, &names))
        return false;
    std::string dir = path;
    if (!dir.empty() && dir.back() != '\\' && dir.back() != ':')
        dir += '\\';
    // A link counts as a file named on its own does: what it names is read, or says why not.
    for (const std::string &name : names) {
        std::string file = dir + name;
        DosPresence q = DosLookUp(file.c_str());
        if (wanted(name.c_str()) && (q == DosRegularFile || q == DosLink))
            files->push_back(file);
    }
    return true;
}

std::string CircuitWho(const char *file)
{
    std::string name = LastPart(file);
    return IsElementFileName(name.c_str()) ? name.substr(0, name.size() - 4) : name;
}

// Open would first finish or undo a Save of the circuit that was cut off, moving files;
// a check only reads.
static bool SaveCutOff(const char *file)
{
    SaveFiles save;
    if (!SaveFileNames(CircuitFileNames(file, true), &save))
        return false;
    for (const std::string *f : {&save.new_element, &save.new_nodes, &save.old_element,
                                 &save.marker, &save.new_faults, &save.old_faults})
        if (DosLookUp(f->c_str()) != DosAbsent)
            return true;
    return false;
}

CheckVerdict CheckCircuitFile(const CheckScript &check, const char *file, int depth)
{
    if (SaveCutOff(file))
        return Unchecked("a Save of it was cut off: open it in the program first");
    const char *message = nullptr;
    ReadResult read = ReadCircuit(file, ClearCircuit, &message);
    if (read == NotOpened)
        return Unchecked(std::string("cannot be read (") + message + ")");
    if (read == BadFormat)
        return Unchecked(std::string("not a circuit (") + message + ")");
    if (read == NodesFailed) {
        StartHistory();
        return Unchecked(std::string("its wires cannot be read (") + message + ")");
    }
    // An exercise is checked with its faults, as the student will run it.
    bool faults_read = ReadFaultsBeside(file) != FaultsUnreadable;
    StartHistory();
    if (!faults_read)
        return Unchecked("its fault file cannot be read (Fault file not readable)");
    CheckVerdict v = RunCheck(check, depth);
    std::string node = CircuitFileNames(file, false).node;
    if (!Node_list && DosLookUp(node.c_str()) == DosAbsent) {
        std::string why = "no node file " + LastPart(node) + ": the circuit has no wires";
        if (v.result != CheckPass)
            return Unchecked(why);
        v.notes.push_back(why);
    }
    return v;
}

std::string CheckSheetHeader()
{
    return "file,result,line,step,detail\r\n";
}

std::string CheckSheetRow(const std::string &file_utf8, const CheckVerdict &v)
{
    static const char *const results[] = {"pass", "fail", "not checked"};
    std::string detail = v.detail;
    std::vector<std::string> more = v.proofs;
    for (const std::string &n : v.notes)
        more.push_back("note: " + n);
    for (const std::string &m : more)
        detail += (detail.empty() ? "" : "; ") + m;
    return CsvField(file_utf8) + "," + results[v.result] + "," +
           (v.line ? std::to_string(v.line) : "") + "," + CsvField(Cp737ToUtf8(v.step)) + "," +
           CsvField(Cp737ToUtf8(detail)) + "\r\n";
}
