// fault_file.cpp: the fault file: "TFLT", then, scrambled with a running key, a count,
// nine bytes for each fault (what it is and its place) and a check sum of them.
#include "files/fault_file.h"

#include <cstring>

#include "files/circuit_names.h"
#include "files/circuit_records.h"
#include "files/save_steps.h"
#include "platform/dos.h"

enum { FaultBytes = 9, FaultFileMost = 4 + 1 + MostFaults * FaultBytes + 2 };
static const char Magic[4] = {'T', 'F', 'L', 'T'};

// ---- bytes ----------------------------------------------------------------------------
// The same key scrambles and unscrambles.
static void Scramble(std::string *bytes)
{
    uint32_t key = 0x2545F491u;
    for (size_t i = sizeof Magic; i < bytes->size(); i++) {
        key = key * 1103515245u + 12345u;
        (*bytes)[i] = char(uint8_t((*bytes)[i]) ^ uint8_t(key >> 16));
    }
}

static uint16_t CheckSum(const std::string &bytes, size_t from, size_t to)
{
    uint16_t sum = 0;
    for (size_t i = from; i < to; i++)
        sum = uint16_t(sum * 31 + uint8_t(bytes[i]));
    return sum;
}

std::string EncodeFaults(const FaultTable &table)
{
    std::string b(Magic, sizeof Magic);
    b += char(table.count);
    for (int i = 0; i < table.count; i++) {
        const Fault &f = table.list[i];
        uint8_t r[FaultBytes];
        r[0] = uint8_t(f.kind | (f.place.wire ? 0x80 : 0));
        Put16(r + 1, f.place.x1);
        Put16(r + 3, f.place.y1);
        Put16(r + 5, f.place.x2);
        Put16(r + 7, f.place.y2);
        b.append(reinterpret_cast<const char *>(r), FaultBytes);
    }
    uint16_t sum = CheckSum(b, sizeof Magic, b.size());
    b += char(sum & 0xFF);
    b += char(sum >> 8);
    Scramble(&b);
    return b;
}

bool DecodeFaults(const std::string &bytes, FaultTable *table)
{
    if (bytes.size() < sizeof Magic + 3 || memcmp(bytes.data(), Magic, sizeof Magic) != 0)
        return false;
    std::string b = bytes;
    Scramble(&b);
    int count = uint8_t(b[4]);
    if (count < 1 || count > MostFaults || b.size() != 5 + size_t(count) * FaultBytes + 2)
        return false;
    uint16_t sum = uint16_t(uint8_t(b[b.size() - 2]) | uint8_t(b[b.size() - 1]) << 8);
    if (sum != CheckSum(b, sizeof Magic, b.size() - 2))
        return false;
    FaultTable t = {};
    for (int i = 0; i < count; i++) {
        const uint8_t *r = reinterpret_cast<const uint8_t *>(b.data()) + 5 + i * FaultBytes;
        FaultPlace p = {(r[0] & 0x80) != 0, Get16(r + 1), Get16(r + 3), Get16(r + 5), Get16(r + 7)};
        FaultType kind = FaultType(r[0] & 0x7F);
        if (kind < StaysOpen || kind > Broken || (kind == Broken) != p.wire)
            return false;
        // Only the places the writer writes: an element's far end zero, a wire's ends
        // apart and the smaller first. Any other would be written back otherwise.
        bool ordered = p.x1 < p.x2 || (p.x1 == p.x2 && p.y1 < p.y2);
        if (p.wire ? !ordered : p.x2 != 0 || p.y2 != 0)
            return false;
        for (int k = 0; k < t.count; k++)
            if (SamePlace(t.list[k].place, p))
                return false;
        t.list[t.count++] = {p, kind};
    }
    *table = t;
    return true;
}

// ---- the file -------------------------------------------------------------------------
bool WriteFaultFile(const char *path, FileSum *sum)
{
    std::string b = EncodeFaults(Faults);
    AddToSum(sum, b.data(), b.size());
    DosFileError error;
    DosFile *file = DosCreateNew(path, &error);
    if (file == nullptr)
        return false;
    bool ok = DosWriteRecord(file, b.data(), int(b.size())) && DosCommit(file);
    return DosClose(file) && ok;
}

FaultFileRead ReadFaultFile(const char *path, FaultTable *table)
{
    switch (DosLookUp(path)) {
    case DosAbsent:
        return NoFaultFile;
    case DosRegularFile:
    case DosLink:
        break;
    default:
        return FaultsUnreadable;
    }
    DosFileError error;
    DosFile *file = DosOpenRead(path, &error);
    if (file == nullptr)
        return FaultsUnreadable;
    int64_t size = DosFileSize(file);
    std::string b(size > 0 && size <= FaultFileMost ? size_t(size) : 0, 0);
    bool read = !b.empty() && DosReadRecord(file, b.data(), int(b.size()));
    DosClose(file);
    return read && DecodeFaults(b, table) ? FaultsRead : FaultsUnreadable;
}

FaultFileRead ReadFaultsBeside(const char *typed)
{
    FaultTable table = {};
    Faults = {};
    FaultFileRead read =
        ReadFaultFile(FaultFileName(CircuitFileNames(typed, false)).c_str(), &table);
    if (read != FaultsRead)
        return read;
    for (int i = 0; i < table.count; i++)
        if (!FaultFits(table.list[i]))
            return FaultsUnreadable;
    Faults = table;
    return FaultsRead;
}
