// print_command.cpp: the window's Ctrl+P and Ctrl+T: the circuit as PDF sheets and the
// last run's chart, beside the circuit's file or, when its folder cannot be written,
// in the documents folder.
#include "shell/print/print_command.h"
#include "files/circuit_names.h"
#include "files/window_title.h"
#include "platform/desktop_user.h"
#include "platform/dos.h"
#include "platform/linux_path.h"
#include "shell/print/chart_export.h"
#include "shell/print/circuit_export.h"
#include <cstdio>

// talven-NNNN<ending> with the first number free in folder ("" the current directory,
// else ending in "\"); "" when all are taken.
static std::string FreeName(const std::string &folder, const char *ending)
{
    for (int n = 1; n <= 9999; n++) {
        char name[48];
        snprintf(name, sizeof name, "talven-%04d%s", n, ending);
        if (DosLookUp((folder + name).c_str()) == DosAbsent)
            return name;
    }
    return "";
}

// Writes through `put` beside the circuit, else in the documents folder, and says
// which: "<done> to dol.pdf", "<done> to dol.pdf in Documents", or why not.
static std::string WriteNear(const char *ending, const char *done, bool (*put)(const char *path))
{
    std::string saved = TitleFilePath();
    std::string name =
        saved.empty() ? FreeName("", ending) : FilePart(WithoutExtension(saved)) + ending;
    std::string beside = saved.empty() ? name : WithoutExtension(saved) + ending;
    if (!name.empty() && put(beside.c_str()))
        return std::string(done) + " to " + name;
    std::string documents = UserDocumentsFolder();
    if (documents.empty())
        return "Cannot write " + name;
    std::string folder = ProgramPath(documents.c_str()) + "\\";
    if (saved.empty())
        name = FreeName(folder, ending);
    if (!name.empty() && put((folder + name).c_str()))
        return std::string(done) + " to " + name + " in " +
               FilePart(ProgramPath(documents.c_str()));
    return name.empty() ? std::string("No free name for the file") : "Cannot write " + name;
}

static bool WriteSheets(const char *path)
{
    ExportOptions options;
    options.office.fields.student = LoginFullName();
    return ExportCircuit(path, TitleFileName(), options);
}

static bool WriteChart(const char *path)
{
    return ExportRunChart(path, TitleFileName());
}

std::string PrintCircuitBeside()
{
    if (!AnythingToPrint())
        return "No circuit to print";
    return WriteNear(".pdf", "Printed", WriteSheets);
}

std::string ChartRunBeside()
{
    if (!AnyRunToChart())
        return "No run to chart";
    return WriteNear("-chart.pdf", "Charted", WriteChart);
}
