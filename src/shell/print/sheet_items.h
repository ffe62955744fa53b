// sheet_items.h: the circuit's elements and nodes sorted onto the A4 sheets they show
// on (eight columns and eight rows each), in one walk of each list, so that drawing
// every sheet visits each a bounded number of times.
#pragma once
#include "circuit/circuit.h"
#include <vector>

struct SheetItems {
    std::vector<const Element *> elements, passing; // standing on it; wired down across it
    std::vector<const Node *> nodes, passing_nodes; // on it (edges included); wired across it
};

// The last column page the circuit reaches: a node on a page's right edge belongs to it.
int LastColumnPage();
// The sheets of column pages 0 .. columns - 1 and row pages 0 .. rows - 1, the sheet
// of (p, q) at q * columns + p; an element or node below the last row page is on it.
std::vector<SheetItems> GatherSheetItems(int columns, int rows);
