// save_steps.cpp: a Save in steps that an interruption at any point leaves either
// undone or to be finished: new files beside the old, a marker that commits them, then
// renames, each step skipped on settling once what it leaves is there. No step is
// taken on a guess: where the disk cannot tell whether a file is there, the steps stop.
#include "files/save_steps.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/dos.h"

// A marker holds one flag, a file name and a line end; none of ours is longer.
enum { MarkerMost = 1 + 4096 + 1 };

// ---- names --------------------------------------------------------------------------
static bool SameIgnoringCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (tolower(uint8_t(a[i])) != tolower(uint8_t(b[i])))
            return false;
    return true;
}

// The Save's own files, from the node file's name (which always ends in ".ndt").
static void StepNames(const std::string &node, SaveFiles *s)
{
    std::string stem = node.substr(0, node.size() - 4);
    s->node = node;
    s->new_element = stem + ".ce$";
    s->new_nodes = stem + ".nd$";
    s->old_element = stem + ".co$";
    s->marker = stem + ".sv$";
    s->faults = stem + ".flt";
    s->new_faults = stem + ".fl$";
    s->old_faults = stem + ".fo$";
}

static bool TrueName(const std::string &path, std::string *name)
{
    char spelt[4096];
    if (!DosTrueName(path.c_str(), spelt, sizeof spelt))
        return false;
    *name = spelt;
    return true;
}

bool SaveFileNames(const CircuitFiles &files, SaveFiles *save)
{
    StepNames(files.node, save);
    // The true names keep the spelling of the files that are replaced.
    if (!TrueName(files.element, &save->element) || !TrueName(files.node, &save->node) ||
        !TrueName(save->faults, &save->faults))
        return false;
    for (const std::string *other :
         {&save->node, &save->new_element, &save->new_nodes, &save->old_element, &save->marker,
          &save->faults, &save->new_faults, &save->old_faults})
        if (SameIgnoringCase(save->element, *other))
            return false;
    return true;
}

// ---- looking and changing -----------------------------------------------------------
// Whether a name holds a file: yes (what is no file the Save's steps refuse to move
// anyway), no, or the disk cannot tell.
enum Here { Gone, There, Untold };

static Here Find(const std::string &path)
{
    switch (DosLookUp(path.c_str())) {
    case DosAbsent:
        return Gone;
    case DosUnknown:
        return Untold;
    default:
        return There;
    }
}

// The changes of one run of steps: whether one was made without the disk confirming
// that it keeps it.
struct Changes {
    bool unconfirmed;
};

static bool Renamed(const std::string &from, const std::string &to, Changes *c)
{
    DosChange r = DosRename(from.c_str(), to.c_str());
    c->unconfirmed |= r == DosUnconfirmed;
    return r == DosChanged;
}

static bool Erased(const std::string &path, Changes *c)
{
    DosChange r = DosErase(path.c_str());
    c->unconfirmed |= r == DosUnconfirmed;
    return r == DosChanged;
}

// Removes the file of a name if one is there; false when it stays or cannot be told.
static bool Cleared(const std::string &path, Changes *c)
{
    switch (Find(path)) {
    case Gone:
        return true;
    case There:
        return Erased(path, c);
    case Untold:
        break;
    }
    return false;
}

// ---- the marker ---------------------------------------------------------------------
// One byte, N when the new circuit has a node file and E when not, the element file's
// name without its directory, and a line end: a marker cut short lacks it.
static std::string MarkerText(const std::string &element, bool have_nodes)
{
    return (have_nodes ? "N" : "E") + FilePart(element) + "\n";
}

static bool WriteMarker(const SaveFiles &s, bool have_nodes)
{
    std::string text = MarkerText(s.element, have_nodes);
    DosFileError error;
    DosFile *file = DosCreateNew(s.marker.c_str(), &error);
    if (file == nullptr)
        return false;
    bool ok = DosWriteRecord(file, text.data(), int(text.size())) && DosCommit(file);
    return DosClose(file) && ok;
}

enum Marker {
    NoMarker,       // no Save of the name was committed
    CutShortMarker, // the marker was being written: the Save was not committed
    SoundMarker,    // a Save of one of the element files asked for was committed
    OtherMarker,    // names another file, is no file of ours, or cannot be read
};

static bool StartsIgnoringCase(const std::string &text, const std::string &start)
{
    return text.size() <= start.size() && SameIgnoringCase(text, start.substr(0, text.size()));
}

// The marker of a Save; *element is then the element file it names, as it names it.
// A marker may name only an element file that the Open or Save at hand asks for
// (`elements`, in the marker's directory): any other is none of its circuit's.
static Marker ReadMarker(const std::string &path, const std::vector<std::string> &elements,
                         bool *have_nodes, std::string *element)
{
    switch (DosLookUp(path.c_str())) {
    case DosAbsent:
        return NoMarker;
    case DosRegularFile:
        break;
    default:
        return OtherMarker;
    }
    DosFileError error;
    DosFile *file = DosOpenRead(path.c_str(), &error, false);
    if (file == nullptr)
        return OtherMarker;
    std::string text(MarkerMost, 0);
    int64_t size = DosFileSize(file);
    bool read = size >= 0 && size <= MarkerMost &&
                (size == 0 || DosReadRecord(file, text.data(), int(size)));
    DosClose(file);
    if (!read)
        return OtherMarker;
    text.resize(size_t(size));
    for (const std::string &name : elements)
        for (bool nodes : {true, false}) {
            std::string whole = MarkerText(name, nodes);
            if (text.size() == whole.size() && text[0] == whole[0] &&
                SameIgnoringCase(text, whole)) {
                *have_nodes = nodes;
                *element = text.substr(1, text.size() - 2);
                return SoundMarker;
            }
            if (text.size() < whole.size() && (text.empty() || text[0] == whole[0]) &&
                StartsIgnoringCase(text, whole))
                return CutShortMarker;
        }
    return OtherMarker;
}

// ---- the steps ------------------------------------------------------------------------
namespace
{
enum Outcome { Done, Undone, Unfinished };
} // namespace

// A Save not committed: its files go, the marker last, and a stale set-aside element
// file with them (the steps set one aside only once the marker is whole). False when
// one stays or cannot be told.
static bool Uncommitted(const SaveFiles &s, Changes *c)
{
    bool ok = true;
    for (const std::string *path :
         {&s.new_element, &s.new_nodes, &s.old_element, &s.new_faults, &s.old_faults})
        ok = Cleared(*path, c) && ok;
    return ok && Cleared(s.marker, c);
}

// While the node file has not been replaced, nothing has: the old element file comes
// back, the marker goes (from then on the Save is not committed) and the new files go.
static Outcome Undo(const SaveFiles &s, Changes *c)
{
    Here old = Find(s.old_element);
    if (old == Untold || (old == There && !Renamed(s.old_element, s.element, c)))
        return Unfinished;
    Here old_faults = Find(s.old_faults);
    if (old_faults == Untold || (old_faults == There && !Renamed(s.old_faults, s.faults, c)))
        return Unfinished;
    if (!Cleared(s.marker, c))
        return Unfinished;
    Uncommitted(s, c); // what is left of them is no circuit; the next settling takes it
    return Undone;
}

// Each step is skipped when what it leaves is there, so the steps serve a Save and the
// settling of one cut off at any point alike. *past: the node file has been replaced,
// and from then on the Save can only be finished. `first`: the Save's own first run of
// the steps, which knows that a node file it does not find was never there.
static Outcome Finish(const SaveFiles &s, bool have_nodes, bool first, Changes *c, bool *past)
{
    Here fresh = Find(s.new_element);
    if (fresh == Untold)
        return Unfinished;
    if (fresh == There) {
        // The old element file goes aside first, so that one that cannot be replaced is
        // found before anything is; the new one then takes a free name. While it is
        // still in its place, nothing has been replaced.
        Here element = Find(s.element), old = Find(s.old_element);
        if (element == Untold || old == Untold)
            return Unfinished;
        if (element == There && old == Gone && !Renamed(s.element, s.old_element, c))
            return Undo(s, c);
        // Until the new element file is in place, a fault file of the name is the old
        // circuit's: it goes aside with the old element file.
        Here faults = Find(s.faults), old_faults = Find(s.old_faults);
        if (faults == Untold || old_faults == Untold)
            return Unfinished;
        if (faults == There && old_faults == Gone && !Renamed(s.faults, s.old_faults, c))
            return Undo(s, c);
        // Replacing the node file is the point of no return; with no node file, or
        // none left to remove, it is the new element file taking its place.
        Here pending = Find(have_nodes ? s.new_nodes : s.node);
        if (pending == Untold)
            return Unfinished;
        if (pending == There) {
            DosChange r = have_nodes ? DosRename(s.new_nodes.c_str(), s.node.c_str())
                                     : DosErase(s.node.c_str());
            if (r == DosNotChanged)
                return Undo(s, c);
            *past = true;
            if (r == DosUnconfirmed) {
                c->unconfirmed = true;
                return Unfinished;
            }
        }
        bool never_had_nodes = pending == Gone && !have_nodes && first;
        if (!Renamed(s.new_element, s.element, c)) {
            if (never_had_nodes && Find(s.new_element) == There)
                return Undo(s, c);
            *past = true;
            return Unfinished;
        }
    }
    *past = true;
    // The new circuit's faults come last: only once its element file is in place.
    Here faults = Find(s.new_faults);
    if (faults == Untold || (faults == There && !Renamed(s.new_faults, s.faults, c)))
        return Unfinished;
    if (!Cleared(s.old_element, c) || !Cleared(s.old_faults, c) || !Cleared(s.marker, c))
        return Unfinished;
    return Done;
}

bool CommitSave(const SaveFiles &save, bool have_nodes)
{
    Changes c = {false};
    if (!WriteMarker(save, have_nodes)) {
        Undo(save, &c);
        return false;
    }
    bool past = false;
    Outcome outcome = Finish(save, have_nodes, true, &c, &past);
    // Past the point of no return the steps can only go on: a fault that passes costs
    // one more try. Before it, the Save itself knows that nothing has been replaced.
    if (outcome == Unfinished)
        outcome = past ? Finish(save, have_nodes, false, &c, &past) : Undo(save, &c);
    return outcome == Done && !c.unconfirmed;
}

void DiscardSave(const SaveFiles &save)
{
    Changes c = {false};
    for (const std::string *path :
         {&save.marker, &save.new_element, &save.new_nodes, &save.new_faults})
        Cleared(*path, &c);
}

// ---- settling -------------------------------------------------------------------------
bool SettleInterruptedSave(const char *typed, bool writing)
{
    CircuitFiles files = CircuitFileNames(typed, writing);
    SaveFiles s;
    StepNames(files.node, &s);
    // The element files this name asks for that share its node file.
    std::vector<std::string> elements = {FilePart(files.element)};
    CircuitFiles saved = CircuitFileNames(typed, true);
    if (!writing && saved.node == files.node)
        elements.push_back(FilePart(saved.element));
    bool have_nodes = false;
    std::string element;
    Changes c = {false};
    switch (ReadMarker(s.marker, elements, &have_nodes, &element)) {
    case NoMarker:
    case CutShortMarker:
        // Cut off before its commit: the old files are whole, the new ones go.
        return Uncommitted(s, &c) && !c.unconfirmed;
    case SoundMarker: {
        s.element = files.node.substr(0, FilePartAt(files.node)) + element;
        bool past = false;
        Outcome outcome = Finish(s, have_nodes, false, &c, &past);
        return outcome != Unfinished && !c.unconfirmed;
    }
    case OtherMarker:
        break;
    }
    // What it would have the steps do is not known: nothing is touched.
    return false;
}
