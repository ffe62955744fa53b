// A libFuzzer target for the circuit file reader. The input is one element file and,
// optionally, one node file: byte 0 says whether there is a node file, bytes 1-2
// (little-endian) how long the element file is; the rest is the node file.
// The reader's verdict must be that of a plain reading of the same bytes, record by
// record, with the pairing done as the walk of the list does it, quadratic and plain.
// Every file that loads must give lists that keep their orders, whose nodes pair as
// the plain pairing pairs them, both ways, and which survive being written and read
// back; a file refused must leave the circuit in memory as it was. Each process works
// in a folder of its own, so that -fork and -jobs may run many at once.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "circuit/circuit.h"
#include "files/circuit_file.h"
#include "files/circuit_read.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    EnterWorkFolder();
    return 0;
}

static uint16_t At16(const uint8_t *at)
{
    return uint16_t(at[0] | at[1] << 8);
}

// ---- the plain reading ------------------------------------------------------------------
// The element file: a header, then at least one element, each in a cell of its own after
// the one before, with a name and a kind that exist.
static bool ElementsSound(const uint8_t *data, size_t size)
{
    static const uint8_t header[10] = {3, '@', '#', '$'};
    if (size % 13 != 0 || size < 26 || memcmp(data, header, 10) != 0)
        return false;
    long lastX = -1, lastY = -1;
    for (size_t at = 13; at < size; at += 13) {
        const uint8_t *r = data + at;
        long x = At16(r + 4), y = At16(r + 6);
        if (r[0] > 3 || r[10] > 31 || x >= 0x8000 || y >= 0x8000)
            return false;
        if (x < lastX || (x == lastX && y <= lastY))
            return false;
        lastX = x, lastY = y;
    }
    return true;
}

// Whole records in (x, y) order of nodes a drawing can make, each node paired as the walk of the
// list pairs it: the first unpaired node at its partner point that names its own point, or else the
// first unpaired node there. Empty when a node is left without a partner.
static bool PlainPairing(const uint8_t *records, size_t size, std::vector<size_t> *partner)
{
    if (size % 10 != 0)
        return false;
    size_t count = size / 10;
    auto at = [&](size_t i, int offset) { return At16(records + i * 10 + offset); };
    for (size_t i = 1; i < count; i++)
        if (at(i, 0) < at(i - 1, 0) || (at(i, 0) == at(i - 1, 0) && at(i, 2) < at(i - 1, 2)))
            return false;
    // A node a drawing can make: in a node column that serves an element column, on no
    // column or row past the last an element can take, wired to another point.
    auto drawable = [](uint16_t x, uint16_t y) { return x != 0 && x <= 0x8000 && y <= 0x8000; };
    for (size_t i = 0; i < count; i++)
        if (!drawable(at(i, 0), at(i, 2)) || !drawable(at(i, 4), at(i, 6)) ||
            (at(i, 0) == at(i, 4) && at(i, 2) == at(i, 6)))
            return false;
    partner->assign(count, SIZE_MAX);
    for (size_t i = 0; i < count; i++) {
        if ((*partner)[i] != SIZE_MAX)
            continue;
        size_t first = SIZE_MAX, named = SIZE_MAX;
        for (size_t j = 0; j < count && named == SIZE_MAX; j++) {
            if ((*partner)[j] != SIZE_MAX || at(j, 0) != at(i, 4) || at(j, 2) != at(i, 6))
                continue;
            if (first == SIZE_MAX)
                first = j;
            if (at(j, 4) == at(i, 0) && at(j, 6) == at(i, 2))
                named = j;
        }
        size_t j = named != SIZE_MAX ? named : first;
        if (j == SIZE_MAX)
            return false;
        (*partner)[i] = j;
        (*partner)[j] = i;
    }
    return true;
}

// ---- the reader's lists -----------------------------------------------------------------
static void CheckLists()
{
    Check(FirstElement == data_list, "FirstElement is the head");
    Element *last = nullptr;
    for (Element *e = data_list; e != nullptr; last = e, e = e->Next) {
        Check(e->Posx >= 0 && e->Posy >= 0, "cells are not negative");
        Check(e->OrigKind <= 31 && e->Name.len <= 3, "kinds and names exist");
        if (last != nullptr)
            Check(last->Posx < e->Posx || (last->Posx == e->Posx && last->Posy < e->Posy),
                  "elements in (column, row) order, one per cell");
        Check(e->Posy <= NeutralRow, "no element below the neutral row");
    }
    Check(LastElement == last, "LastElement is the last");
    Check(NeutralRow >= 7, "NeutralRow is never less than 7");

    for (Node *n = Node_list; n != nullptr; n = n->Next) {
        if (n->Next != nullptr)
            Check(n->x < n->Next->x || (n->x == n->Next->x && n->y <= n->Next->y),
                  "nodes in (x, y) order");
        Check(n->Partner != nullptr && n->Partner->Partner == n, "partners pair both ways");
    }
    // Every partner is a member of the list: mark members through nn, then look.
    for (Node *n = Node_list; n != nullptr; n = n->Next)
        n->nn = 7;
    for (Node *n = Node_list; n != nullptr; n = n->Next)
        Check(n->Partner->nn == 7, "partners are in Node_list");
    for (Node *n = Node_list; n != nullptr; n = n->Next)
        n->nn = 1;
}

// Each partner's place in Node_list.
static std::vector<size_t> PartnerPlaces()
{
    std::vector<Node *> nodes;
    for (Node *n = Node_list; n != nullptr; n = n->Next)
        nodes.push_back(n);
    std::vector<size_t> places;
    for (Node *n : nodes) {
        size_t at = 0;
        while (at < nodes.size() && nodes[at] != n->Partner)
            at++;
        places.push_back(at);
    }
    return places;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    bool haveNodes = data[0] & 1;
    size_t elementSize = size_t(data[1] | data[2] << 8);
    data += 3, size -= 3;
    if (elementSize > size)
        elementSize = size;
    const uint8_t *nodeData = data + elementSize;
    size_t nodeSize = size - elementSize;
    WriteFile("f.cir", data, elementSize);
    if (haveNodes)
        WriteFile("f.ndt", nodeData, nodeSize);
    else
        unlink("f.ndt");

    std::vector<size_t> partner;
    bool sound = ElementsSound(data, elementSize) &&
                 (!haveNodes || PlainPairing(nodeData, nodeSize, &partner));

    Element *oldElements = data_list;
    Node *oldNodes = Node_list;
    const char *message = nullptr;
    ReadResult result = ReadCircuit("f", ClearCircuit, &message);
    if (!sound) {
        Check(result == BadFormat, "files the plain reading refuses are refused");
        Check(data_list == oldElements && Node_list == oldNodes,
              "a refused file keeps the circuit");
        Check(message != nullptr, "a refusal has its message");
        return 0;
    }
    Check(result == Loaded, "files the plain reading accepts load");
    CheckLists();
    Check(PartnerPlaces() == partner, "pairs as the plain pairing makes them");

    // What was read can be written and read again, and saved again gives the same bytes.
    Check(WriteCircuit("g"), "a loaded circuit can be saved");
    Check(ReadCircuit("g", ClearCircuit, &message) == Loaded, "a saved circuit loads");
    CheckLists();
    Check(WriteCircuit("h"), "a circuit read back can be saved");
    Check(FileBytes("h.cir") == FileBytes("g.cir") && FileBytes("h.ndt") == FileBytes("g.ndt"),
          "saving what was saved and read gives the same bytes");
    return 0;
}
