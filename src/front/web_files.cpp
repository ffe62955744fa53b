// web_files.cpp: which files of the page's directory go with the circuit the title
// names, as the circuit's names say, and whether the drawing is an exercise; the page
// asks through the exported calls below.
#include "circuit/faults.h"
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

// 1 while the drawing has faults: the page shows the buttons of an exercise's run keys.
extern "C" EMSCRIPTEN_KEEPALIVE int WebExercise()
{
    return Faults.count > 0 ? 1 : 0;
}
