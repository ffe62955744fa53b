// A libFuzzer target for the circuit file reader. The input is one element file and,
// optionally, one node file: byte 0 says whether there is a node file, bytes 1-2
// (little-endian) how long the element file is; the rest is the node file.
// Every file that loads must give lists that keep their orders, whose nodes pair as
// the plain quadratic pairing pairs them, both ways, and which survive being written
// and read back; a file refused must leave the circuit in memory as it was. The
// files go to the current directory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h> // unlink
#include <vector>

#include "circuit/circuit.h"
#include "files/circuit_file.h"
#include "files/circuit_read.h"

static void Check(bool ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "invariant broken: %s\n", what);
        abort();
    }
}

static void WriteFile(const char *path, const uint8_t *data, size_t size)
{
    FILE *f = fopen(path, "wb");
    Check(f != nullptr, "fuzz file can be created");
    fwrite(data, 1, size, f);
    fclose(f);
}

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

// The pairing as the file format defines it, quadratic and plain: each unpaired node
// takes the first unpaired node, from the head, at its record's partner coordinates.
// The reader's own pairing must come to the same pairs.
static void CheckPairing(const uint8_t *records, size_t size)
{
    size_t count = size / 10;
    std::vector<Node *> nodes;
    for (Node *n = Node_list; n != nullptr; n = n->Next)
        nodes.push_back(n);
    Check(nodes.size() == count, "one node for each record");
    auto at = [&](size_t i, int offset) {
        return uint16_t(records[i * 10 + offset] | records[i * 10 + offset + 1] << 8);
    };
    std::vector<size_t> partner(count, SIZE_MAX);
    for (size_t i = 0; i < count; i++) {
        if (partner[i] != SIZE_MAX)
            continue;
        for (size_t j = 0; j < count; j++) {
            if (partner[j] == SIZE_MAX && at(j, 0) == at(i, 4) && at(j, 2) == at(i, 6)) {
                partner[i] = j;
                partner[j] = i;
                break;
            }
        }
    }
    for (size_t i = 0; i < count; i++)
        Check(partner[i] != SIZE_MAX && nodes[i]->Partner == nodes[partner[i]],
              "pairs as the plain pairing makes them");
}

static void NoClear() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    bool haveNodes = data[0] & 1;
    size_t elementSize = size_t(data[1] | data[2] << 8);
    data += 3, size -= 3;
    if (elementSize > size)
        elementSize = size;
    WriteFile("f.cir", data, elementSize);
    if (haveNodes)
        WriteFile("f.ndt", data + elementSize, size - elementSize);
    else
        unlink("f.ndt");

    Element *oldElements = data_list;
    Node *oldNodes = Node_list;
    const char *message = nullptr;
    ReadResult result = ReadCircuit("f", ClearCircuit, &message);
    if (result == BadFormat || result == NotOpened) {
        Check(data_list == oldElements && Node_list == oldNodes,
              "a refused file keeps the circuit");
        Check(message != nullptr, "a refusal has its message");
        return 0;
    }
    Check(result == Loaded, "readable files load");
    CheckLists();
    if (haveNodes)
        CheckPairing(data + elementSize, size - elementSize);

    // What was read can be written and read again, and gives the same lists.
    long elements = 0, nodes = 0;
    for (Element *e = data_list; e != nullptr; e = e->Next)
        elements++;
    for (Node *n = Node_list; n != nullptr; n = n->Next)
        nodes++;
    Check(WriteCircuit("g"), "a loaded circuit can be saved");
    Check(ReadCircuit("g", NoClear, &message) == Loaded, "a saved circuit loads");
    CheckLists();
    for (Element *e = data_list; e != nullptr; e = e->Next)
        elements--;
    for (Node *n = Node_list; n != nullptr; n = n->Next)
        nodes--;
    Check(elements == 0 && nodes == 0, "saving and loading keeps every record");
    return 0;
}
