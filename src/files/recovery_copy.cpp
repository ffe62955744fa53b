// recovery_copy.cpp: the recovery copy. Two circuit pairs take turns, copya and copyb,
// each written by the Save's own one-step writing with the drawing's faults beside it
// (copya.flt); the record copy.inf names the pair that is the copy, with the circuit's
// file name and its neutral row. The record is
// replaced last, by a rename, so a copy cut off anywhere leaves the one before it whole
// and named.
#include "files/recovery_copy.h"
#include "circuit/circuit.h"
#include "circuit/empty_circuit.h"
#include "circuit/faults.h"
#include "circuit/history.h"
#include "editor/view.h"
#include "files/circuit_file.h"
#include "files/circuit_names.h"
#include "files/circuit_read.h"
#include "files/fault_file.h"
#include "files/whole_file.h"
#include "files/window_title.h"
#include "platform/dos.h"
#include "platform/feed.h"
#include "platform/host.h"
#include "platform/linux_path.h"
#include "platform/state_folder.h"
#include "ui/dialogs.h"
#include <cstring>
#include <string>

enum {
    IdleHundredths = 100,  // the screen unchanged this long: the copy is brought up to date
    BusyHundredths = 500,  // and at the latest this long after a change while work goes on
    RetryHundredths = 500, // after a copy that could not be written
    DayHundredths = 8640000,
    InfoHeadSize = 10,
};
static const char InfoMagic[4] = {'T', 'L', 'V', 'R'};

// ---- state ----------------------------------------------------------------------------
static struct {
    std::string linux; // the folder, absolute; "" when no copy is kept
    std::string dir;   // the same in the program's form, with its "\"
    bool held;         // the folder is made and locked for this process
    bool armed;        // the offer is over: copies follow the circuit
    bool kept;         // a copy of this run's circuit is in the folder
    char pair;         // 'a' or 'b': the pair the record names; 0 for none
    uint64_t print;    // the circuit's fingerprint when the copy was written
    uint64_t shown;    // ShownVersion() at the latest pass
    bool looking;      // the screen changed since the circuit was last compared
    uint32_t active_at, changed_at;
    bool failed;
    uint32_t failed_at;
} rec;
static bool KeptAtEnd; // KeepAtEnd is in the exit chain

// ---- names ----------------------------------------------------------------------------
static std::string PairName(char pair)
{
    return rec.dir + "copy" + pair;
}

static std::string InfoName()
{
    return rec.dir + "copy.inf";
}

static void RemovePair(char pair)
{
    CircuitFiles files = CircuitFileNames(PairName(pair).c_str(), true);
    DosErase(files.element.c_str());
    DosErase(files.node.c_str());
    DosErase(FaultFileName(files).c_str());
}

// The record first: without it there is no copy, whatever is left of the pairs.
static void RemoveCopy()
{
    DosErase(InfoName().c_str());
    RemovePair('a');
    RemovePair('b');
    rec.kept = false;
    rec.pair = 0;
}

// ---- the record -------------------------------------------------------------------------
struct CopyInfo {
    char pair;
    uint16_t neutral_row;
    std::string file; // the element file the title named, "" for none
};

// What reading the record found: none, a record not the program's, or one the disk
// could not give back whole now.
enum RecordFound { InfoRead, InfoAbsent, InfoSpoilt, InfoUnread };
static RecordFound ReadInfo(CopyInfo *info)
{
    DosFileError error;
    DosFile *f = DosOpenRead(InfoName().c_str(), &error);
    if (!f)
        return error == DosFileNotFound || error == DosPathNotFound ? InfoAbsent : InfoUnread;
    uint8_t head[InfoHeadSize];
    bool whole = DosReadRecord(f, head, InfoHeadSize);
    bool ours = whole && !memcmp(head, InfoMagic, 4) && (head[4] == 'a' || head[4] == 'b');
    size_t length = ours ? size_t(head[8] | head[9] << 8) : 0;
    info->file.assign(length, 0);
    whole = whole && (length == 0 || DosReadRecord(f, info->file.data(), int(length)));
    DosClose(f);
    info->pair = char(head[4]);
    info->neutral_row = uint16_t(head[6] | head[7] << 8);
    if (!whole)
        return InfoUnread;
    return ours ? InfoRead : InfoSpoilt;
}

// Replaced whole: a cut leaves the record before.
static bool WriteInfo(char pair)
{
    const char *file = TitleFileName();
    size_t length = strlen(file);
    if (length > 0xFFFF)
        length = 0; // no title names a file so long; the copy goes without a name
    // The magic, the pair, 0, the neutral row and the name's length, little-endian.
    uint8_t head[InfoHeadSize];
    memcpy(head, InfoMagic, sizeof InfoMagic);
    head[4] = uint8_t(pair);
    head[5] = 0;
    head[6] = uint8_t(NeutralRow);
    head[7] = uint8_t(NeutralRow >> 8);
    head[8] = uint8_t(length);
    head[9] = uint8_t(length >> 8);
    std::string bytes(reinterpret_cast<const char *>(head), InfoHeadSize);
    return WriteWholeFile(InfoName().c_str(), bytes + std::string(file, length));
}

// ---- the circuit ------------------------------------------------------------------------
static_assert(RecordFieldsListed(), "a new field of a record belongs in Fingerprint or not");
// Everything the copy holds, hashed (FNV-1a): a copy is written only when it changed.
static uint64_t Fingerprint()
{
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](uint64_t value) {
        for (int i = 0; i < 8; i++) {
            h ^= (value >> 8 * i) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(NeutralRow);
    for (const Element *e = data_list; e; e = e->Next) {
        uint64_t name = e->Name.len | uint64_t(uint8_t(e->Name.ch[0])) << 8 |
                        uint64_t(uint8_t(e->Name.ch[1])) << 16 |
                        uint64_t(uint8_t(e->Name.ch[2])) << 24;
        mix(name | uint64_t(e->OrigKind) << 32 | uint64_t(uint16_t(e->Delay)) << 40);
        mix(uint64_t(uint16_t(e->Posx)) | uint64_t(uint16_t(e->Posy)) << 16 |
            uint64_t(e->Downcon) << 32);
    }
    for (const Node *n = Node_list; n; n = n->Next) {
        mix(uint64_t(n->x) | uint64_t(n->y) << 16 | uint64_t(n->downcon) << 32);
        mix(n->Partner ? uint64_t(n->Partner->x) | uint64_t(n->Partner->y) << 16 : ~0ull);
    }
    mix(uint64_t(Faults.count));
    for (int i = 0; i < Faults.count; i++) {
        const Fault &f = Faults.list[i];
        mix(uint64_t(f.kind) | uint64_t(f.place.wire) << 8 | uint64_t(f.place.x1) << 16 |
            uint64_t(f.place.y1) << 32);
        mix(uint64_t(f.place.x2) | uint64_t(f.place.y2) << 16);
    }
    return h;
}

// The folder is taken when a copy is first needed; one another program holds is left to
// it for the rest of the run.
static bool HoldFolder()
{
    if (!rec.held && !rec.linux.empty()) {
        rec.held = TakeStateFolder(rec.linux.c_str());
        if (!rec.held)
            rec.linux.clear();
    }
    return rec.held;
}

// The other pair is written and named in the record; only once the record is on the
// disk is the old pair removed. A pair the record may name is never removed: a record
// that failed may have been put in place all the same, so the new pair counts as named
// and both stay, each whole (the next copy goes over the old pair in one step).
static bool WriteCopy()
{
    if (!HoldFolder())
        return false;
    char next = rec.pair == 'a' ? 'b' : 'a';
    if (!WriteCircuit(PairName(next).c_str()))
        return false;
    bool named = WriteInfo(next);
    if (named)
        RemovePair(next == 'a' ? 'b' : 'a');
    rec.pair = next;
    rec.kept = true;
    return named;
}

// The copy written when the circuit differs from it; one that fails is tried again
// later (a pass of the main loop looks at it again).
static void BringCopyUpToDate(uint32_t now)
{
    uint64_t print = Fingerprint();
    if (rec.kept && print == rec.print)
        return;
    rec.failed = !WriteCopy();
    rec.failed_at = now;
    rec.looking = rec.failed;
    if (!rec.failed)
        rec.print = print;
}

// An end that is not a clean one (a signal, a close request a box held up, start-up
// cut short): the copy is brought up to date, or removed when nothing is unsaved.
static void KeepAtEnd()
{
    if (!rec.armed)
        return;
    if (!CircuitUnsaved()) {
        if (rec.kept)
            RemoveCopy();
        return;
    }
    BringCopyUpToDate(HostClockHundredths());
}

// ---- operations -------------------------------------------------------------------------
void KeepRecoveryIn(const char *linux_folder)
{
    rec = {};
    rec.linux = linux_folder[0] ? AbsoluteFolder(linux_folder) : "";
    rec.dir = rec.linux.empty() ? "" : ProgramPath(rec.linux.c_str()) + "\\";
    // A folder whose names the circuit files cannot take whole would have copies written
    // under names cut short, somewhere else: none is kept.
    std::string pair = PairName('a');
    if (pair + ".cir" != CircuitFileNames(pair.c_str(), true).element)
        rec.linux.clear();
}

// The record keeps the title's name of the file, never a path: one that would lead
// elsewhere (Ctrl+P writes beside the file the title names) is none of the program's.
static bool BareFileName(const std::string &name)
{
    return name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

// A copy that is there but cannot be read now (the disk failed, or memory ran short) may
// be read at the next start: it stays, and no copy of this session is written over it.
static bool KeepUnread()
{
    TellCopyUnread(rec.linux.c_str());
    rec.linux.clear();
    return false;
}

// The copy is read before the question, so that one that cannot be read is never
// offered; No then drops what was read. Its faults come with it, as Open reads them: a
// fault file that cannot be read leaves the circuit without faults, said so.
static bool AskAboutCopy()
{
    if (!StateFolderExists(rec.linux.c_str()) || !HoldFolder())
        return false;
    CopyInfo info;
    RecordFound found = ReadInfo(&info);
    if (found == InfoUnread)
        return KeepUnread();
    if (found != InfoRead || !BareFileName(info.file))
        return false;
    const char *message = nullptr;
    ReadResult read = ReadCircuit(PairName(info.pair).c_str(), ClearCircuit, &message);
    if ((read != Loaded && read != NodesFailed) || data_list == nullptr) {
        ClearCircuit();
        if (read == NotOpened && DosLookUp((PairName(info.pair) + ".cir").c_str()) != DosAbsent)
            return KeepUnread();
        RemoveCopy();
        return false;
    }
    // Without its wires the copy's faults may stand on none: they are not read.
    bool faults_read =
        read != Loaded || ReadFaultsBeside(PairName(info.pair).c_str()) != FaultsUnreadable;
    // Nothing under the box needs keeping: the empty view is drawn afresh either way.
    bool yes = AskYesNo("Recover the unsaved circuit?");
    if (!yes) {
        EmptyCircuit();
        RemoveCopy();
        RedrawRestored();
        return false;
    }
    // A row past the last a circuit file can hold (a spoilt record) would make a circuit
    // that no Save could write so that it opens again: the copy's own row stands.
    if (info.neutral_row > NeutralRow && info.neutral_row < 0x8000)
        NeutralRow = info.neutral_row;
    CircuitSaved = 0;
    StartHistory();
    TitleFileRecovered(info.file.c_str());
    rec.pair = info.pair;
    rec.kept = true;
    rec.print = Fingerprint();
    RedrawRestored();
    UpdateWindowTitle();
    if (!faults_read)
        Message("Fault file not readable");
    return true;
}

bool OfferRecovery()
{
    if (rec.linux.empty())
        return false;
    bool recovered = AskAboutCopy();
    if (!rec.linux.empty()) {
        rec.armed = true;
        if (!KeptAtEnd)
            DosAddExitProc(KeepAtEnd);
        KeptAtEnd = true;
    }
    return recovered;
}

static uint32_t Since(uint32_t then, uint32_t now)
{
    return (now + DayHundredths - then) % DayHundredths;
}

void KeepRecoveryCopy()
{
    if (!rec.armed || rec.linux.empty())
        return;
    if (!CircuitUnsaved()) {
        if (rec.kept)
            RemoveCopy();
        rec.looking = false;
        return;
    }
    uint32_t now = HostClockHundredths();
    uint64_t shown = ShownVersion();
    if (shown != rec.shown) {
        rec.shown = shown;
        rec.active_at = now;
        if (!rec.looking)
            rec.changed_at = now;
        rec.looking = true;
    }
    if (!rec.looking || (rec.failed && Since(rec.failed_at, now) < RetryHundredths))
        return;
    if (Since(rec.active_at, now) < IdleHundredths && Since(rec.changed_at, now) < BusyHundredths)
        return;
    BringCopyUpToDate(now);
}

void KeepRecoveryCopyNow()
{
    if (rec.armed && !rec.linux.empty() && CircuitUnsaved())
        BringCopyUpToDate(HostClockHundredths());
}

void EndRecovery()
{
    if (rec.armed && rec.held)
        RemoveCopy();
    rec.armed = false;
}
