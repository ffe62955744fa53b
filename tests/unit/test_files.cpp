// test_files.cpp: see test_files.h.
#include "test_files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "circuit/circuit.h"

namespace fs = std::filesystem;

// Gives tests whole-file byte access, a temporary working directory and walks over the circuit's
// linked lists. The fixture enters the directory before clearing the circuit, and on the way out
// clears again before leaving it. Enter and leave share one TestDirectory, which remembers the
// path to go back to.
void WriteBytes(const fs::path &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes ReadBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put16(Bytes *b, uint16_t v)
{
    b->push_back(uint8_t(v));
    b->push_back(uint8_t(v >> 8));
}

Bytes NodePairs(size_t pairs)
{
    Bytes b;
    b.reserve(pairs * 20);
    for (uint16_t x : {1, 2})
        for (size_t i = 0; i < pairs; i++)
            for (uint16_t v : {x, uint16_t(1), uint16_t(3 - x), uint16_t(1), uint16_t(1)})
                Put16(&b, v);
    return b;
}

bool EnterTestDirectory(TestDirectory *d)
{
    d->old = fs::current_path();
    char tmpl[] = "/tmp/talven-test-XXXXXX";
    // mkdtemp writes the final name over the X's, so tmpl has to be a writable array.
    if (mkdtemp(tmpl) == nullptr)
        return false;
    d->dir = tmpl;
    fs::current_path(d->dir);
    return true;
}

void LeaveTestDirectory(TestDirectory *d)
{
    // Moving out first keeps the process from standing in a deleted directory.
    fs::current_path(d->old);
    fs::remove_all(d->dir);
}

int CountElements()
{
    int n = 0;
    for (Element *e = data_list; e != nullptr; e = e->Next)
        n++;
    return n;
}

std::vector<Node *> AllNodes()
{
    std::vector<Node *> nodes;
    for (Node *n = Node_list; n != nullptr; n = n->Next)
        nodes.push_back(n);
    return nodes;
}

void InTestDirectory::SetUp()
{
    ASSERT_TRUE(EnterTestDirectory(&where));
    ClearCircuit();
    NeutralRow = 7;
}

void InTestDirectory::TearDown()
{
    ClearCircuit();
    NeutralRow = 7;
    LeaveTestDirectory(&where);
}
