// test_files.h: what the tests of circuit files share: files as bytes, a fresh
// directory of its own for each test, and counts of what the lists hold.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

struct Node;

using Bytes = std::vector<uint8_t>;

void WriteBytes(const std::filesystem::path &path, const Bytes &bytes);
Bytes ReadBytes(const std::filesystem::path &path); // empty when there is no such file
void Put16(Bytes *b, uint16_t v);                   // appended, little-endian
// A node file of `pairs` wires between the nodes (1,1) and (2,1), as a drawing makes them.
Bytes NodePairs(size_t pairs);

// A directory made under /tmp for one test and made current; LeaveTestDirectory goes
// back where the test started and removes it with all it holds.
struct TestDirectory {
    std::filesystem::path old, dir;
};
bool EnterTestDirectory(TestDirectory *d);
void LeaveTestDirectory(TestDirectory *d);

int CountElements();
std::vector<Node *> AllNodes(); // Node_list in order

// A test in a fresh directory of its own, with an empty circuit on the loads' row 7 at
// either end.
class InTestDirectory : public ::testing::Test
{
  protected:
    TestDirectory where;
    void SetUp() override;
    void TearDown() override;
};
