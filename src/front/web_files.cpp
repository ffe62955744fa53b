// web_files.cpp: which files a user gives the page it keeps, which files of the page's
// directory go with the circuit the title names, as the circuit's names say, and
// whether the drawing is an exercise; the page asks through the exported calls below.
#include "circuit/faults.h"
#include "files/circuit_names.h"
#include "files/window_title.h"
#include "shell/check_command.h"
#include <emscripten.h>
#include <string>

// What the page keeps of the files a user gives it, by their names: 1 a circuit's element
// file, which a drop opens; 2 a node file; 3 a check, which runs on the drawing; 4 an
// exercise's faults; 0 anything else, which is left out.
extern "C" EMSCRIPTEN_KEEPALIVE int WebFileKind(const char *name)
{
    return IsElementFileName(name) ? 1
           : IsNodeFileName(name)  ? 2
           : IsCheckFileName(name) ? 3
           : IsFaultFileName(name) ? 4
                                   : 0;
}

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
