// sheet_items.cpp: elements and nodes onto their sheets, and onto those their vertical
// wires run down across.
#include "shell/print/sheet_items.h"
#include <algorithm>

int LastColumnPage()
{
    int last = 0;
    for (const Element *e = data_list; e; e = e->Next)
        last = std::max(last, e->Posx / 8);
    for (const Node *n = Node_list; n; n = n->Next)
        if (n->x > 0)
            last = std::max(last, (n->x - 1) / 8);
    return last;
}

std::vector<SheetItems> GatherSheetItems(int columns, int rows)
{
    std::vector<SheetItems> items(size_t(columns) * size_t(rows));
    auto at = [&](int p, int q) -> SheetItems & {
        return items[size_t(q) * size_t(columns) + size_t(p)];
    };
    for (const Element *e = data_list; e; e = e->Next) {
        int p = std::min(e->Posx / 8, columns - 1), q = std::min(e->Posy / 8, rows - 1);
        at(p, q).elements.push_back(e);
        for (int below = q + 1; below < rows && e->Downcon > 8 * below; below++)
            at(p, below).passing.push_back(e);
    }
    // A node on a page's edge is on the pages either side of it.
    for (const Node *n = Node_list; n; n = n->Next) {
        int p_last = std::min(n->x / 8, columns - 1), q_last = std::min(n->y / 8, rows - 1);
        int p_first = n->x > 0 && n->x % 8 == 0 ? std::min(n->x / 8 - 1, columns - 1) : p_last;
        int q_first = n->y > 0 && n->y % 8 == 0 ? std::min(n->y / 8 - 1, rows - 1) : q_last;
        for (int p = p_first; p <= p_last; p++) {
            for (int q = q_first; q <= q_last; q++)
                at(p, q).nodes.push_back(n);
            for (int below = q_last + 1; below < rows && n->downcon > 8 * below; below++)
                at(p, below).passing_nodes.push_back(n);
        }
    }
    return items;
}
