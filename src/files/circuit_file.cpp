// circuit_file.cpp: the names of a circuit's two files, and the circuit written out
// into the element file (13-byte records after a header record) and the node file
// (10-byte records).
#include "files/circuit_file.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "circuit/faults.h"
#include "files/circuit_records.h"
#include "files/fault_file.h"
#include "files/save_steps.h"
#include "platform/dos.h"

// ---- file names -------------------------------------------------------------------
bool DialogCanType(const char *name)
{
    size_t n = 0;
    for (; name[n] != 0; n++)
        if (!isalnum(uint8_t(name[n])) && name[n] != '.' && name[n] != ':' && name[n] != '\\')
            return false;
    return n <= 31;
}

bool IsElementFileName(const char *name)
{
    size_t n = strlen(name);
    if (n < 4)
        return false;
    const char *end = name + n - 4;
    return end[0] == '.' && tolower(uint8_t(end[1])) == 'c' && tolower(uint8_t(end[2])) == 'i' &&
           tolower(uint8_t(end[3])) == 'r';
}

CircuitFiles CircuitFileNames(const char *typed, bool writing)
{
    std::string name = typed;
    size_t cut = name.find_last_of("\\:");
    std::string dir = cut == std::string::npos ? "" : name.substr(0, cut + 1);
    std::string rest = name.substr(dir.size());
    if (!writing && !DialogCanType(typed)) {
        size_t dot = rest.rfind('.');
        std::string stem = rest.substr(0, dot);
        return {dot == std::string::npos ? dir + stem + ".cir" : name, dir + stem + ".ndt"};
    }
    size_t dot = rest.find('.');
    std::string base = rest.substr(0, dot).substr(0, 8);
    std::string ext = dot == std::string::npos ? "" : rest.substr(dot).substr(0, 4);

    bool own_extension = writing ? ext.empty() || ext == ".ndt" : ext.empty();
    return {own_extension ? dir + base + ".cir" : name, dir + base + ".ndt"};
}

// ---- record bytes -------------------------------------------------------------------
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
    Put16(r + 4, n->Partner->x);
    Put16(r + 6, n->Partner->y);
    Put16(r + 8, n->downcon);
}

// ---- writing ------------------------------------------------------------------------
// Collects records and writes them a block at a time; remembers any failure.
struct RecordWriter {
    DosFile *file;
    int size;
    std::vector<uint8_t> block; // room for RecordsPerBlock records
    size_t used;
    bool ok;
};

static RecordWriter StartWriter(const char *path, int size)
{
    DosFileError error;
    RecordWriter w = {DosCreateNew(path, &error), size, {}, 0, true};
    w.block.resize(size_t(size) * RecordsPerBlock);
    return w;
}

static void Flush(RecordWriter *w)
{
    if (w->ok && w->used > 0)
        w->ok = DosWriteRecord(w->file, w->block.data(), int(w->used));
    w->used = 0;
}

static uint8_t *NextRecord(RecordWriter *w)
{
    if (w->used == w->block.size())
        Flush(w);
    w->used += size_t(w->size);
    return w->block.data() + w->used - w->size;
}

static bool WriteElementFile(const char *path)
{
    RecordWriter w = StartWriter(path, ElementRecordSize);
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

static bool WriteNodeFile(const char *path)
{
    RecordWriter w = StartWriter(path, NodeRecordSize);
    if (w.file == nullptr)
        return false;
    for (Node *n = Node_list; n != nullptr; n = n->Next)
        EncodeNode(NextRecord(&w), n);
    Flush(&w);
    w.ok = w.ok && DosCommit(w.file);
    return DosClose(w.file) && w.ok;
}

bool WriteCircuit(const char *typed)
{
    // A Save that could not be settled is never written over: its marker is all that
    // knows how far it got.
    SaveFiles save;
    if (!SettleInterruptedSave(typed, true) || !SaveFileNames(CircuitFileNames(typed, true), &save))
        return false;
    bool have_nodes = Node_list != nullptr;
    if (!WriteElementFile(save.new_element.c_str()) ||
        (have_nodes && !WriteNodeFile(save.new_nodes.c_str())) ||
        (Faults.count > 0 && !WriteFaultFile(save.new_faults.c_str()))) {
        DiscardSave(save);
        return false;
    }
    return CommitSave(save, have_nodes);
}
