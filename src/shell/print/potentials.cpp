// potentials.cpp: points joined by wires, found with a union of sets over the points
// where elements and nodes meet the wiring.
#include "shell/print/potentials.h"
#include <map>
#include <vector>

namespace
{
struct Points {
    std::map<std::pair<int, int>, int> at; // (node column, node row) to its index
    std::vector<int> parent;
    int Of(int column, int row)
    {
        auto [it, added] = at.emplace(std::make_pair(column, row), int(parent.size()));
        if (added)
            parent.push_back(int(parent.size()));
        return it->second;
    }
    int Root(int i)
    {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    }
    void Join(int a, int b) { parent[Root(a)] = Root(b); }
};
} // namespace

std::unordered_map<const Element *, LeadNumbers> NumberPotentials()
{
    Points p;
    int rail = p.Of(-1, 0), neutral = p.Of(-1, NeutralRow + 1);
    // Vertical wires by column, joined once every point exists.
    std::vector<std::pair<std::pair<int, int>, int>> verticals;
    for (const Element *e = data_list; e; e = e->Next) {
        p.Of(e->Posx + 1, e->Posy);
        p.Of(e->Posx + 1, e->Posy + 1);
        if (e->Downcon > e->Posy + 1)
            verticals.push_back({{e->Posx + 1, e->Posy + 1}, e->Downcon});
    }
    for (const Node *n = Node_list; n; n = n->Next) {
        p.Join(p.Of(n->x, n->y), p.Of(n->Partner->x, n->Partner->y));
        if (n->downcon > n->y)
            verticals.push_back({{n->x, n->y}, n->downcon});
    }
    for (auto [from, to] : verticals) {
        auto it = p.at.find(from);
        int first = it->second;
        for (++it; it != p.at.end() && it->first.first == from.first && it->first.second <= to;
             ++it)
            p.Join(first, it->second);
    }
    for (auto &[point, index] : p.at) {
        if (point.second == 0)
            p.Join(index, rail);
        if (point.second == NeutralRow + 1)
            p.Join(index, neutral);
    }
    std::vector<int> number(p.parent.size(), 0);
    int next = 1;
    auto numbered = [&](int point) {
        int &n = number[p.Root(point)];
        if (n == 0)
            n = next++;
        return n;
    };
    numbered(rail);
    std::unordered_map<const Element *, LeadNumbers> leads;
    for (const Element *e = data_list; e; e = e->Next) {
        int top = numbered(p.Of(e->Posx + 1, e->Posy));
        leads[e] = {top, numbered(p.Of(e->Posx + 1, e->Posy + 1))};
    }
    return leads;
}
