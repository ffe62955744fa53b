// save_steps.cpp: a Save in steps that an interruption at any point leaves either
// undone or to be finished: new files beside the old, a marker that commits them, then
// renames, each step skipped on settling once what it leaves is there.
#include "files/save_steps.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/dos.h"

enum { MarkerMost = 1 + 63 + 1 }; // the flag, an element file name, the end

// ---- names --------------------------------------------------------------------------
static bool SameIgnoringCase(const char *a, const char *b)
{
    for (; *a && *b; a++, b++)
        if (tolower(uint8_t(*a)) != tolower(uint8_t(*b)))
            return false;
    return *a == *b;
}

// Where the directory part of a name ends: after its last "\" or ":".
static const char *FilePart(const char *name)
{
    const char *part = name;
    for (const char *c = name; *c; c++)
        if (*c == '\\' || *c == ':')
            part = c + 1;
    return part;
}

// The Save's own files, from the node file's name (which always ends in ".ndt").
static void StepNames(const char *node, SaveFiles *s)
{
    int stem = int(strlen(node)) - 4;
    snprintf(s->node, sizeof s->node, "%s", node);
    snprintf(s->new_element, sizeof s->new_element, "%.*s.ce$", stem, node);
    snprintf(s->new_nodes, sizeof s->new_nodes, "%.*s.nd$", stem, node);
    snprintf(s->old_element, sizeof s->old_element, "%.*s.co$", stem, node);
    snprintf(s->marker, sizeof s->marker, "%.*s.sv$", stem, node);
}

bool SaveFileNames(const CircuitFiles &files, SaveFiles *save)
{
    StepNames(files.node, save);
    // The true names keep the spelling of the files that are replaced.
    if (!DosTrueName(files.element, save->element, sizeof save->element) ||
        !DosTrueName(files.node, save->node, sizeof save->node))
        return false;
    for (const char *other :
         {save->node, save->new_element, save->new_nodes, save->old_element, save->marker})
        if (SameIgnoringCase(save->element, other))
            return false;
    return true;
}

// ---- the marker ---------------------------------------------------------------------
// One byte, N when the new circuit has a node file and E when not, the element file's
// name without its directory, and a line end: a marker cut short lacks it.
static bool WriteMarker(const SaveFiles &s, bool have_nodes)
{
    char text[MarkerMost + 1];
    int n = snprintf(text, sizeof text, "%c%s\n", have_nodes ? 'N' : 'E', FilePart(s.element));
    DosFileError error;
    DosFile *file = DosCreate(s.marker, &error);
    if (file == nullptr)
        return false;
    bool ok = DosWriteRecord(file, text, n) && DosCommit(file);
    return DosClose(file) && ok;
}

enum Marker { NoMarker, BrokenMarker, SoundMarker };

static Marker ReadMarker(const char *path, bool *have_nodes, char *element, size_t cap)
{
    if (!DosExists(path))
        return NoMarker;
    DosFileError error;
    DosFile *file = DosOpenRead(path, &error);
    if (file == nullptr)
        return BrokenMarker;
    char text[MarkerMost + 1] = {};
    int64_t size = DosFileSize(file);
    bool read = size >= 3 && size <= MarkerMost && DosReadRecord(file, text, int(size));
    DosClose(file);
    if (!read || (text[0] != 'N' && text[0] != 'E') || text[size - 1] != '\n')
        return BrokenMarker;
    text[size - 1] = 0;
    if (strcspn(text + 1, "\\:\n") != size_t(size - 2))
        return BrokenMarker;
    if (size_t(size - 2) >= cap)
        return BrokenMarker;
    *have_nodes = text[0] == 'N';
    memcpy(element, text + 1, size_t(size - 1));
    return SoundMarker;
}

// ---- the steps ------------------------------------------------------------------------
enum Outcome { Done, Undone, Unfinished };

// While the node file has not been replaced, nothing has: the old element file comes
// back, the marker goes (from then on the Save is not committed) and the new files go.
static Outcome Undo(const SaveFiles &s)
{
    if (DosExists(s.old_element) && !DosRename(s.old_element, s.element))
        return Unfinished;
    if (DosExists(s.marker) && !DosErase(s.marker))
        return Unfinished;
    DiscardSave(s); // what is left of them is no circuit; the next settling takes it
    return Undone;
}

// Each step is skipped when what it leaves is there, so the steps serve a Save and the
// settling of one cut off at any point alike.
static Outcome Finish(const SaveFiles &s, bool have_nodes)
{
    // The old element file goes aside first, so that one that cannot be replaced is
    // found before anything is; the new one then takes a free name.
    if (DosExists(s.new_element) && DosExists(s.element) && !DosExists(s.old_element) &&
        !DosRename(s.element, s.old_element) && DosExists(s.element))
        return Undo(s);
    // Replacing the node file is the point of no return.
    const char *node_left = have_nodes ? s.new_nodes : s.node;
    if (DosExists(node_left)) {
        bool done = have_nodes ? DosRename(s.new_nodes, s.node) : DosErase(s.node);
        if (!done && DosExists(node_left))
            return Undo(s);
    }
    if (DosExists(s.new_element) && !DosRename(s.new_element, s.element) &&
        DosExists(s.new_element))
        return Unfinished;
    if (DosExists(s.old_element) && !DosErase(s.old_element))
        return Unfinished;
    if (!DosErase(s.marker) && DosExists(s.marker))
        return Unfinished;
    return Done;
}

bool CommitSave(const SaveFiles &save, bool have_nodes)
{
    if (!WriteMarker(save, have_nodes)) {
        Undo(save);
        return false;
    }
    Outcome outcome = Finish(save, have_nodes);
    // Past the point of no return the steps can only go on: a fault that passes costs
    // one more try.
    if (outcome == Unfinished)
        outcome = Finish(save, have_nodes);
    return outcome == Done;
}

void DiscardSave(const SaveFiles &save)
{
    for (const char *path : {save.marker, save.new_element, save.new_nodes})
        if (DosExists(path))
            DosErase(path);
}

// ---- settling -------------------------------------------------------------------------
void SettleInterruptedSave(const CircuitFiles &files)
{
    SaveFiles s;
    StepNames(files.node, &s);
    bool have_nodes = false;
    char element[64];
    switch (ReadMarker(s.marker, &have_nodes, element, sizeof element)) {
    case NoMarker:
        // Cut off before its commit: the old files are whole, the new ones go.
        DiscardSave(s);
        return;
    case BrokenMarker:
        // A marker cut short was being written, before anything was moved. One that
        // cannot be read after the old element file went aside is left alone: what it
        // names is not known.
        if (!DosExists(s.old_element))
            Undo(s);
        return;
    case SoundMarker:
        // A name that does not fit is none this program saved.
        if (snprintf(s.element, sizeof s.element, "%.*s%s", int(FilePart(files.node) - files.node),
                     files.node, element) < int(sizeof s.element))
            Finish(s, have_nodes);
        return;
    }
}
