// save_steps.cpp: a Save in steps that an interruption at any point leaves either
// undone or to be finished: new files beside the old, a marker that commits them, then
// renames, each step skipped on settling once what it leaves is there. No step is
// taken on a guess: where the disk cannot tell whether a file is there, the steps stop.
#include "files/save_steps.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/dos.h"

enum {
    // A marker holds one flag, a file name, a line end and the sums of three files, each
    // a size and a hash; none of ours is longer.
    MarkerMost = 1 + 4096 + 1 + 3 * (20 + 1 + 16 + 1),
    LockWaitMs = 2000, // another program's Save of the name, waited for
};

void AddToSum(FileSum *sum, const void *bytes, size_t size)
{
    const uint8_t *b = static_cast<const uint8_t *>(bytes);
    uint64_t h = sum->hash;
    for (size_t i = 0; i < size; i++)
        h = (h ^ b[i]) * 1099511628211ull;
    sum->hash = h;
    sum->size += size;
}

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

static std::string LockName(const std::string &node)
{
    return node.substr(0, node.size() - 4) + ".lk$";
}

bool TakeSaveLock(const char *typed, bool writing, DosLock **lock)
{
    *lock = nullptr;
    std::string name = LockName(CircuitFileNames(typed, writing).node);
    return DosTakeLock(name.c_str(), LockWaitMs, lock) != DosLockBusy;
}

void DropSaveLock(DosLock *lock)
{
    if (lock != nullptr)
        DosDropLock(lock);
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
    std::string lock = LockName(save->node);
    for (const std::string *other :
         {&save->node, &save->new_element, &save->new_nodes, &save->old_element, &save->marker,
          &lock, &save->faults, &save->new_faults, &save->old_faults})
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
// name without its directory and a line end; then the size and hash of the new element
// file, with N of the new node file, then of the new fault file or "-" for none, and a
// line end: a marker cut short lacks it. Markers of earlier forms stop after the nodes'
// sum, or after the first line.
static std::string MarkerHead(const std::string &element, bool have_nodes)
{
    return (have_nodes ? "N" : "E") + FilePart(element) + "\n";
}

static std::string SumText(const FileSum &sum)
{
    char text[48];
    snprintf(text, sizeof text, "%" PRIu64 " %016" PRIx64, sum.size, sum.hash);
    return text;
}

static std::string MarkerText(const SaveFiles &s, bool have_nodes)
{
    std::string sums = SumText(s.element_sum);
    if (have_nodes)
        sums += " " + SumText(s.nodes_sum);
    sums += " " + (s.faults_said == FaultsSummed ? SumText(s.faults_sum) : "-");
    return MarkerHead(s.element, have_nodes) + sums + "\n";
}

static bool WriteMarker(const SaveFiles &s, bool have_nodes)
{
    std::string text = MarkerText(s, have_nodes);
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
    OtherMarker,    // names another file, or is no file of ours
    UnreadMarker,   // the disk cannot say what it holds
};

static bool StartsIgnoringCase(const std::string &text, const std::string &start)
{
    return text.size() <= start.size() && SameIgnoringCase(text, start.substr(0, text.size()));
}

// One "SIZE HASH" at *at, which then points past it.
static bool ReadSum(const char **at, FileSum *sum)
{
    char *end;
    if (!isdigit(uint8_t(**at)))
        return false;
    sum->size = strtoull(*at, &end, 10);
    if (*end != ' ' || !isxdigit(uint8_t(end[1])))
        return false;
    const char *hash = end + 1;
    sum->hash = strtoull(hash, &end, 16);
    if (end - hash != 16)
        return false;
    *at = end;
    return true;
}

// The sums after a marker's head: the element file's, the node file's with nodes, then
// the fault file's or "-" (absent from a marker of the earlier form), and a line end.
// Cut short: what there is could still become them.
static bool ReadSums(const std::string &text, bool have_nodes, SaveFiles *s, bool *cut_short)
{
    *cut_short = text.find_first_not_of("0123456789abcdef -") == std::string::npos;
    FileSum element, nodes, faults;
    const char *at = text.c_str();
    if (!ReadSum(&at, &element))
        return false;
    if (have_nodes) {
        if (*at++ != ' ' || !ReadSum(&at, &nodes))
            return false;
    }
    FaultsSaid said = FaultsUnsaid;
    if (*at == ' ') {
        at++;
        said = *at == '-' ? NoFaultsSaved : FaultsSummed;
        if (said == NoFaultsSaved)
            at++;
        else if (!ReadSum(&at, &faults))
            return false;
    }
    if (at[0] != '\n' || at[1] != 0)
        return false;
    s->element_sum = element;
    s->nodes_sum = nodes;
    s->faults_sum = faults;
    s->faults_said = said;
    return true;
}

// The marker of a Save; *element is then the element file it names, as it names it,
// and the sums of the new files are in *s (*summed). A marker of the earlier form, its
// first line alone, has none: its new files were on the disk before it was begun, as
// every marker's are. A marker may name only an element file that the Open or Save at
// hand asks for (`elements`, in the marker's directory): any other is none of its
// circuit's.
static Marker ReadMarker(const std::string &path, const std::vector<std::string> &elements,
                         bool *have_nodes, std::string *element, SaveFiles *s, bool *summed)
{
    switch (DosLookUp(path.c_str())) {
    case DosAbsent:
        return NoMarker;
    case DosRegularFile:
        break;
    case DosUnknown:
        return UnreadMarker;
    default:
        return OtherMarker;
    }
    DosFileError error;
    DosFile *file = DosOpenRead(path.c_str(), &error, false);
    if (file == nullptr)
        return error == DosAccessDenied ? OtherMarker : UnreadMarker;
    std::string text(MarkerMost, 0);
    int64_t size = DosFileSize(file);
    bool read = size >= 0 &&
                (size > MarkerMost || size == 0 || DosReadRecord(file, text.data(), int(size)));
    DosClose(file);
    if (!read)
        return UnreadMarker;
    if (size > MarkerMost)
        return OtherMarker;
    text.resize(size_t(size));
    for (const std::string &name : elements)
        for (bool nodes : {true, false}) {
            std::string head = MarkerHead(name, nodes);
            if (text.size() < head.size()) {
                if ((text.empty() || text[0] == head[0]) && StartsIgnoringCase(text, head))
                    return CutShortMarker;
                continue;
            }
            if (text[0] != head[0] || !SameIgnoringCase(text.substr(0, head.size()), head))
                continue;
            bool cut_short = false;
            *summed = text.size() > head.size();
            if (!*summed || ReadSums(text.substr(head.size()), nodes, s, &cut_short)) {
                *have_nodes = nodes;
                *element = text.substr(1, head.size() - 2);
                return SoundMarker;
            }
            if (cut_short)
                return CutShortMarker;
        }
    return OtherMarker;
}

// Whether a new file holds what the marker says was written: yes, no, or the disk
// cannot tell.
enum Match { Matches, Differs, MatchUntold };
static Match Holds(const std::string &path, const FileSum &want)
{
    DosFileError error;
    DosFile *file = DosOpenRead(path.c_str(), &error, false);
    if (file == nullptr)
        return error == DosAccessDenied ? Differs : MatchUntold;
    int64_t size = DosFileSize(file);
    Match got = size < 0 ? MatchUntold : uint64_t(size) == want.size ? Matches : Differs;
    FileSum sum;
    std::vector<uint8_t> block(65536);
    for (int64_t left = size; got == Matches && left > 0;) {
        int n = int(left < int64_t(block.size()) ? left : int64_t(block.size()));
        if (!DosReadRecord(file, block.data(), n))
            got = MatchUntold;
        AddToSum(&sum, block.data(), size_t(n));
        left -= n;
    }
    DosClose(file);
    return got == Matches && sum.hash != want.hash ? Differs : got;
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
    // The new circuit's faults come last: only once its element file is in place. A new
    // fault file beside a marker that says the Save wrote none is none of the Save's.
    Here faults = Find(s.new_faults);
    bool placed =
        faults != There || (s.faults_said == NoFaultsSaved ? Erased(s.new_faults, c)
                                                           : Renamed(s.new_faults, s.faults, c));
    if (faults == Untold || !placed)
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
// Whether the new files still under their own names hold what was written. One that
// does not makes the Save one never committed, as long as the old circuit is there to
// keep: the new node file not yet in place, or with no new node file the new element
// file (the old elements are kept all the same, whether or not the old node file has
// gone yet). Past that, the new circuit cannot be whole with its own faults and the old
// one is gone: nothing is touched.
static Match NewFilesHold(const SaveFiles &s, bool have_nodes)
{
    struct New {
        bool written;
        const std::string &path;
        const FileSum &sum;
    };
    const New files[] = {{true, s.new_element, s.element_sum},
                         {have_nodes, s.new_nodes, s.nodes_sum},
                         {s.faults_said == FaultsSummed, s.new_faults, s.faults_sum}};
    bool differs = false;
    for (const New &f : files) {
        if (!f.written)
            continue;
        switch (Find(f.path)) {
        case Gone:
            continue;
        case Untold:
            return MatchUntold;
        case There:
            break;
        }
        Match m = Holds(f.path, f.sum);
        if (m == MatchUntold)
            return MatchUntold;
        differs |= m == Differs;
    }
    if (!differs)
        return Matches;
    Here pending = Find(have_nodes ? s.new_nodes : s.new_element);
    return pending == There ? Differs : MatchUntold;
}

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
    bool have_nodes = false, summed = false;
    std::string element;
    Changes c = {false};
    switch (ReadMarker(s.marker, elements, &have_nodes, &element, &s, &summed)) {
    case OtherMarker:
        // None of the program's: Open reads the files as they stand. To a Save it is a
        // name of its own, in its way.
        if (!writing)
            return true;
        if (!Erased(s.marker, &c))
            return false;
        [[fallthrough]];
    case NoMarker:
    case CutShortMarker:
        // Cut off before its commit: the old files are whole, the new ones go.
        return Uncommitted(s, &c) && !c.unconfirmed;
    case SoundMarker: {
        s.element = files.node.substr(0, FilePartAt(files.node)) + element;
        switch (summed ? NewFilesHold(s, have_nodes) : Matches) {
        case Matches:
            break;
        case Differs:
            return Undo(s, &c) == Undone && !c.unconfirmed;
        case MatchUntold:
            return false;
        }
        bool past = false;
        Outcome outcome = Finish(s, have_nodes, false, &c, &past);
        return outcome != Unfinished && !c.unconfirmed;
    }
    case UnreadMarker:
        break;
    }
    // What it would have the steps do is not known: nothing is touched.
    return false;
}
