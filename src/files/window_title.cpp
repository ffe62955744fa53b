// window_title.cpp: the window's title, from the circuit's file and its saved state.
#include "files/window_title.h"
#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "files/circuit_names.h"
#include "platform/dos.h"
#include "platform/host.h"
#include <cstdio>
#include <cstring>
#include <string>

// ---- state ----------------------------------------------------------------------------
static struct {
    char file[256];  // the element file's name, "" for none
    char path[4096]; // the same with the directory it was typed with
    // What the front end was last told; nothing before the first.
    bool told;
    char told_file[256];
    bool told_unsaved;
    int told_faults;
} title;

// ---- operations -----------------------------------------------------------------------
void WindowTitleText(const char *file, bool unsaved, int faults, char *text, int max)
{
    char exercise[40] = "";
    if (faults > 0)
        snprintf(exercise, sizeof exercise, "fault-finding: %d fault%s - ", faults,
                 faults == 1 ? "" : "s");
    snprintf(text, size_t(max), "%s%s%s%sTalven", unsaved ? "*" : "", file, *file ? " - " : "",
             exercise);
}

void TitleFileNamed(const char *typed, bool writing)
{
    CircuitFiles files = CircuitFileNames(typed, writing);
    char spelt[4096];
    const char *name =
        DosTrueName(files.element.c_str(), spelt, sizeof spelt) ? spelt : files.element.c_str();
    const char *cut = strrchr(name, '\\');
    if (cut == nullptr)
        cut = strrchr(name, ':');
    snprintf(title.file, sizeof title.file, "%.255s", cut ? cut + 1 : name);
    snprintf(title.path, sizeof title.path, "%s", name);
}

void TitleFileCleared()
{
    title.file[0] = 0;
    title.path[0] = 0;
}

const char *TitleFilePath()
{
    return title.path;
}

const char *TitleFileName()
{
    return title.file;
}

void TitleFileRecovered(const char *file)
{
    snprintf(title.file, sizeof title.file, "%s", file);
    snprintf(title.path, sizeof title.path, "%s", file);
}

// The node file of the circuit whose element file is at path, by the rules Open reads
// it by, as the disk spells it where it exists; "" for none.
static std::string NodeFileOf(const char *path)
{
    if (!*path)
        return "";
    std::string node = CircuitFileNames(path, false).node;
    char spelt[4096];
    return FilePart(DosTrueName(node.c_str(), spelt, sizeof spelt) ? spelt : node);
}

void UpdateWindowTitle()
{
    bool unsaved = CircuitUnsaved();
    if (title.told && strcmp(title.file, title.told_file) == 0 && unsaved == title.told_unsaved &&
        Faults.count == title.told_faults)
        return;
    char text[sizeof title.file + 64];
    WindowTitleText(title.file, unsaved, Faults.count, text, sizeof text);
    title.told_faults = Faults.count;
    title.told = true;
    strcpy(title.told_file, title.file);
    title.told_unsaved = unsaved;
    HostSetTitle(text);
    HostSetCircuit(title.file, NodeFileOf(title.path).c_str(), unsaved);
}
