// print_command.cpp: the window's Ctrl+P: the circuit as PDF sheets beside its file.
#include "print/print_command.h"
#include "circuit/circuit.h"
#include "files/window_title.h"
#include "platform/dos.h"
#include "print/circuit_export.h"
#include <cstdio>
#include <string>

// The PDF's path comes from the title's file or, failing that, from the first unused numbered
// name, and ExportCircuit then writes the sheets there.
bool PrintCircuitBeside()
{
    if (data_list == nullptr)
        return false;
    std::string path = TitleFilePath();
    if (path.empty()) {
        for (int n = 1; n <= 9999 && path.empty(); n++) {
            char name[32];
            snprintf(name, sizeof name, "talven-%04d.pdf", n);
            if (!DosExists(name))
                path = name;
        }
        if (path.empty())
            return false;
    } else {
        // Only a dot after the last separator starts an extension: "C:\a.b\dol" keeps its folder's
        // dot and becomes "C:\a.b\dol.pdf".
        size_t dot = path.find_last_of(".\\:");
        if (dot != std::string::npos && path[dot] == '.')
            path.erase(dot);
        path += ".pdf";
    }
    return ExportCircuit(path.c_str(), TitleFileName());
}
