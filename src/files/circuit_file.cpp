// circuit_file.cpp: the circuit written out into the element file (13-byte records
// after a header record) and the node file (10-byte records).
#include "files/circuit_file.h"

#include <cstring>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "files/circuit_names.h"
#include "files/circuit_records.h"
#include "files/fault_file.h"
#include "files/save_steps.h"
#include "platform/dos.h"

// ---- record bytes -------------------------------------------------------------------
static_assert(RecordFieldsListed(), "a new field of a record belongs in its file record or not");
static void EncodeElement(uint8_t *r, const Element *e)
{
    memset(r, 0, ElementRecordSize);
    r[0] = e->Name.len;
    memcpy(r + 1, e->Name.ch, e->Name.len);
    Put16(r + 4, uint16_t(e->Posx));
    Put16(r + 6, uint16_t(e->Posy));
    Put16(r + 8, e->Downcon);
    r[10] = e->OrigKind;
    if (IsTimerKind(e->OrigKind))
        Put16(r + 11, uint16_t(e->Delay));
}

static void EncodeNode(uint8_t *r, const Node *n)
{
    Put16(r + 0, n->x);
    Put16(r + 2, n->y);
    // A pointer means nothing in a file, so the partner is stored as its position, from which the
    // reader pairs the nodes again.
    Put16(r + 4, n->Partner->x);
    Put16(r + 6, n->Partner->y);
    Put16(r + 8, n->downcon);
}

// ---- writing ------------------------------------------------------------------------
// Collects records and writes them a block at a time, summing what it writes;
// remembers any failure.
struct RecordWriter {
    DosFile *file;
    int size;
    std::vector<uint8_t> block; // room for RecordsPerBlock records
    size_t used;
    bool ok;
    FileSum *sum;
};

static RecordWriter StartWriter(const char *path, int size, FileSum *sum)
{
    DosFileError error;
    *sum = FileSum{};
    RecordWriter w = {DosCreateNew(path, &error), size, {}, 0, true, sum};
    w.block.resize(size_t(size) * RecordsPerBlock);
    return w;
}

static void Flush(RecordWriter *w)
{
    if (w->ok && w->used > 0) {
        w->ok = DosWriteRecord(w->file, w->block.data(), int(w->used));
        AddToSum(w->sum, w->block.data(), w->used);
    }
    w->used = 0;
}

// The pointer holds only until the block is reused, so each record is filled before the next is
// requested. The last, partly filled block needs a Flush from the caller.
static uint8_t *NextRecord(RecordWriter *w)
{
    if (w->used == w->block.size())
        Flush(w);
    w->used += size_t(w->size);
    return w->block.data() + w->used - w->size;
}

static bool WriteElementFile(const char *path, FileSum *sum)
{
    RecordWriter w = StartWriter(path, ElementRecordSize, sum);
    if (w.file == nullptr)
        return false;
    memcpy(NextRecord(&w), CircuitHeader, ElementRecordSize);
    for (Element *e = data_list; e != nullptr; e = e->Next) {
        if (e->Posy == NeutralRow)
            SetElementDowncon(e, 0);
        EncodeElement(NextRecord(&w), e);
    }
    Flush(&w);
    w.ok = w.ok && DosCommit(w.file);
    return DosClose(w.file) && w.ok;
}

static bool WriteNodeFile(const char *path, FileSum *sum)
{
    RecordWriter w = StartWriter(path, NodeRecordSize, sum);
    if (w.file == nullptr)
        return false;
    for (Node *n = Node_list; n != nullptr; n = n->Next)
        EncodeNode(NextRecord(&w), n);
    Flush(&w);
    w.ok = w.ok && DosCommit(w.file);
    return DosClose(w.file) && w.ok;
}

static bool WriteLocked(const char *typed)
{
    // A Save that could not be settled is never written over: its marker is all that
    // knows how far it got.
    SaveFiles save;
    if (!SettleInterruptedSave(typed, true) || !SaveFileNames(CircuitFileNames(typed, true), &save))
        return false;
    bool have_nodes = Node_list != nullptr;
    save.faults_said = Faults.count > 0 ? FaultsSummed : NoFaultsSaved;
    if (!WriteElementFile(save.new_element.c_str(), &save.element_sum) ||
        (have_nodes && !WriteNodeFile(save.new_nodes.c_str(), &save.nodes_sum)) ||
        (Faults.count > 0 && !WriteFaultFile(save.new_faults.c_str(), &save.faults_sum))) {
        DiscardSave(save);
        return false;
    }
    return CommitSave(save, have_nodes);
}

bool WriteCircuit(const char *typed)
{
    // Another program's Save of the name is never met half way; without a lock file
    // (a folder that cannot be written) there is nothing to save into either.
    DosLock *lock;
    if (!TakeSaveLock(typed, true, &lock) || lock == nullptr)
        return false;
    bool written = WriteLocked(typed);
    DropSaveLock(lock);
    return written;
}
