// A libFuzzer target for the reader of an exercise's fault file, beside a circuit read
// once at the start. Byte 0 of the input says how the rest is taken: 0, as the file's
// bytes; 1, as the faults in the clear (the count, nine bytes a fault), which the target
// sums and scrambles as the writer does, so that the fuzzer reaches the faults themselves.
// The reader must take just what the writer can write: a file it takes gives back the
// same bytes when written again; faults in the clear are taken as a plain reading of
// them says; a file refused leaves the table as it was. The faults put beside the
// circuit are those the file holds, all on places of the circuit, or none at all.
#include <cstdint>
#include <cstring>
#include <string>

#include "circuit/faults.h"
#include "files/fault_file.h"
#include "fuzz_support.h"

static const char Magic[] = "TFLT";

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    EnterWorkFolder();
    LoadExercise();
    return 0;
}

// ---- the plain format ---------------------------------------------------------------
// After the magic, every byte is XORed with the next key of a linear congruential run.
static void Scrambled(std::string *bytes)
{
    uint32_t key = 0x2545F491u;
    for (size_t i = 4; i < bytes->size(); i++) {
        key = key * 1103515245u + 12345u;
        (*bytes)[i] = char(uint8_t((*bytes)[i]) ^ uint8_t(key >> 16));
    }
}

static uint16_t At16(const uint8_t *at)
{
    return uint16_t(at[0] | at[1] << 8);
}

// The faults a writer writes: one to eight, each an element's cell (its far end zero)
// that stays open, closed or burnt, or a wire, its smaller end first, that is broken;
// no place twice.
static bool PlainFaults(const uint8_t *body, size_t size)
{
    if (size < 1 || body[0] < 1 || body[0] > MostFaults || size != 1 + body[0] * 9u)
        return false;
    for (size_t i = 0; i < body[0]; i++) {
        const uint8_t *r = body + 1 + i * 9;
        bool wire = r[0] & 0x80;
        int kind = r[0] & 0x7F;
        uint16_t x1 = At16(r + 1), y1 = At16(r + 3), x2 = At16(r + 5), y2 = At16(r + 7);
        if (kind < StaysOpen || kind > Broken || (kind == Broken) != wire)
            return false;
        if (!wire && (x2 != 0 || y2 != 0))
            return false;
        if (wire && (x1 > x2 || (x1 == x2 && y1 >= y2)))
            return false;
        for (size_t k = 0; k < i; k++)
            if (memcmp(body + 1 + k * 9 + 1, r + 1, 8) == 0 &&
                (body[1 + k * 9] & 0x80) == (r[0] & 0x80))
                return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    bool clear = data[0] & 1;
    std::string file(reinterpret_cast<const char *>(data + 1), size - 1);
    if (clear) {
        uint16_t sum = 0;
        for (char c : file)
            sum = uint16_t(sum * 31 + uint8_t(c));
        file = Magic + file + char(sum & 0xFF) + char(sum >> 8);
        Scrambled(&file);
    }
    WriteFile("ex.flt", reinterpret_cast<const uint8_t *>(file.data()), file.size());

    FaultTable before = {1, {{{true, 1, 2, 3, 4}, Broken}}}, table = before;
    bool read = ReadFaultFile("ex.flt", &table) == FaultsRead;
    if (clear)
        Check(read == PlainFaults(data + 1, size - 1),
              "faults are taken as the plain reading takes them");
    if (!read) {
        Check(SameFaults(table, before), "a file refused leaves the table");
    } else {
        Check(EncodeFaults(table) == file, "the faults read are written back as they were");
    }

    bool fit = read;
    for (int i = 0; i < table.count && read; i++)
        fit = fit && FaultFits(table.list[i]);
    Faults = before;
    FaultFileRead beside = ReadFaultsBeside("ex");
    Check((beside == FaultsRead) == fit, "faults beside are taken when all fit the circuit");
    if (fit)
        Check(SameFaults(Faults, table), "the faults beside are the file's");
    else
        Check(Faults.count == 0, "a file not taken leaves the circuit without faults");
    return 0;
}
