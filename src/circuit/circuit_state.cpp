// circuit_state.cpp: the circuit copied out of its lists and built into them again.
#include "circuit/circuit_state.h"

#include <unordered_map>

#include "circuit/record_pool.h"

CircuitState TakeCircuitState()
{
    CircuitState state;
    state.neutral_row = NeutralRow;
    std::unordered_map<const Element *, int32_t> element_at;
    for (const Element *e = data_list; e != nullptr; e = e->Next)
        element_at.emplace(e, int32_t(element_at.size()));
    for (const Element *e = data_list; e != nullptr; e = e->Next) {
        ElementState s = {*e, -1};
        s.record.Next = s.record.Driver = nullptr;
        if (e->Driver != nullptr) {
            auto at = element_at.find(e->Driver);
            s.driver = at == element_at.end() ? -1 : at->second;
        }
        state.elements.push_back(s);
    }
    std::unordered_map<const Node *, int32_t> node_at;
    for (const Node *n = Node_list; n != nullptr; n = n->Next)
        node_at.emplace(n, int32_t(node_at.size()));
    for (const Node *n = Node_list; n != nullptr; n = n->Next) {
        NodeState s = {*n, -1};
        s.record.Next = s.record.Partner = nullptr;
        if (n->Partner != nullptr)
            s.partner = node_at.at(n->Partner);
        state.nodes.push_back(s);
    }
    return state;
}

void PutCircuitState(const CircuitState &state)
{
    ClearCircuit();
    NeutralRow = state.neutral_row;
    std::vector<Element *> elements;
    for (const ElementState &s : state.elements) {
        Element *e = TakeElement();
        *e = s.record;
        if (!elements.empty())
            elements.back()->Next = e;
        elements.push_back(e);
    }
    for (size_t k = 0; k < elements.size(); k++)
        if (state.elements[k].driver >= 0)
            elements[k]->Driver = elements[size_t(state.elements[k].driver)];
    std::vector<Node *> nodes;
    for (const NodeState &s : state.nodes) {
        Node *n = TakeNode();
        *n = s.record;
        if (!nodes.empty())
            nodes.back()->Next = n;
        nodes.push_back(n);
    }
    for (size_t k = 0; k < nodes.size(); k++)
        if (state.nodes[k].partner >= 0)
            nodes[k]->Partner = nodes[size_t(state.nodes[k].partner)];
    if (!elements.empty()) {
        data_list = FirstElement = elements.front();
        LastElement = elements.back();
    }
    Node_list = nodes.empty() ? nullptr : nodes.front();
}

static bool SameElement(const ElementState &a, const ElementState &b)
{
    const Element &x = a.record, &y = b.record;
    bool timer = IsTimerKind(x.OrigKind);
    return SameName(x.Name, y.Name) && x.Posx == y.Posx && x.Posy == y.Posy &&
           x.OrigKind == y.OrigKind && x.Upcon == y.Upcon && x.Downcon == y.Downcon &&
           (!timer || x.Delay == y.Delay);
}

static bool SameNode(const NodeState &a, const NodeState &b)
{
    return a.record.x == b.record.x && a.record.y == b.record.y &&
           a.record.downcon == b.record.downcon && a.partner == b.partner;
}

bool SameCircuit(const CircuitState &a, const CircuitState &b)
{
    if (a.neutral_row != b.neutral_row || a.elements.size() != b.elements.size() ||
        a.nodes.size() != b.nodes.size())
        return false;
    for (size_t k = 0; k < a.elements.size(); k++)
        if (!SameElement(a.elements[k], b.elements[k]))
            return false;
    for (size_t k = 0; k < a.nodes.size(); k++)
        if (!SameNode(a.nodes[k], b.nodes[k]))
            return false;
    return true;
}
