// print_command.cpp: the window's Ctrl+P and Ctrl+T: the circuit as PDF sheets and the
// last run's chart, beside the circuit's file.
#include "shell/print/print_command.h"
#include "circuit/circuit.h"
#include "files/circuit_names.h"
#include "files/window_title.h"
#include "platform/dos.h"
#include "shell/print/chart_export.h"
#include "shell/print/circuit_export.h"
#include "sim/run_record.h"
#include <cstdio>
#include <string>

// NAME<ending> beside the element file, or talven-NNNN<ending> with the first free
// number in the current directory; "" when all are taken.
static std::string BesideCircuit(const char *ending)
{
    std::string path = TitleFilePath();
    if (!path.empty())
        return WithoutExtension(path) + ending;
    for (int n = 1; n <= 9999; n++) {
        char name[48];
        snprintf(name, sizeof name, "talven-%04d%s", n, ending);
        if (DosLookUp(name) == DosAbsent)
            return name;
    }
    return "";
}

bool PrintCircuitBeside()
{
    if (data_list == nullptr)
        return false;
    std::string path = BesideCircuit(".pdf");
    return !path.empty() && ExportCircuit(path.c_str(), TitleFileName());
}

bool ChartRunBeside()
{
    if (!LastRun.recorded)
        return false;
    std::string path = BesideCircuit("-chart.pdf");
    return !path.empty() && ExportRunChart(path.c_str(), TitleFileName());
}
