// web_files.cpp: which files of the page's directory go with the circuit the title
// names, as the circuit's names say; the page asks through the exported call below.
#include "files/circuit_names.h"
#include "files/window_title.h"
#include <emscripten.h>
#include <string>

// One a line: the element and node files, and an exercise's faults and result. The
// text stays until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char *WebCircuitFiles()
{
    static std::string names;
    CircuitFiles files = CircuitFileNames(TitleFileName(), false);
    names = files.element + "\n" + files.node + "\n" + FaultFileName(files) + "\n" +
            ResultFileName(files.element);
    return names.c_str();
}
