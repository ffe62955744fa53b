// voltage_tester.cpp: the circuit as a resistor network: points joined by shorts into
// nets, loads between nets, solved by node voltages with Eigen's sparse Cholesky.
#include "sim/voltage_tester.h"

#include <cmath>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

#include <Eigen/Sparse>

#include "circuit/circuit.h"
#include "circuit/faults.h"
#include "sim/scan.h"

// The tester draws a little current; a leak from every net to neutral, far above any
// load, gives a point that nothing feeds the neutral's potential, as a real panel's
// insulation does.
const double LoadOhms = 1.0, TesterOhms = 1e6, LeakOhms = 1e12;

namespace
{
struct Network {
    std::map<std::pair<uint16_t, uint16_t>, int> points;
    std::vector<int> parent; // shorts, as a union of points
    std::vector<std::pair<int, int>> loads;
};
} // namespace

static int PointAt(Network *n, uint16_t x, uint16_t y)
{
    auto [at, made] = n->points.try_emplace({x, y}, int(n->parent.size()));
    if (made)
        n->parent.push_back(at->second);
    return at->second;
}

static int NetOf(Network *n, int p)
{
    while (n->parent[size_t(p)] != p) {
        n->parent[size_t(p)] = n->parent[size_t(n->parent[size_t(p)])];
        p = n->parent[size_t(p)];
    }
    return p;
}

static void Short(Network *n, int a, int b)
{
    n->parent[size_t(NetOf(n, a))] = NetOf(n, b);
}

// The phase rail is node row 0; the neutral rail runs under the neutral row.
static void BuildNetwork(Network *n, int *phase, int *neutral)
{
    *phase = PointAt(n, 0, 0);
    *neutral = PointAt(n, 0, uint16_t(NeutralRow + 1));
    for (const Element *e = data_list; e != nullptr; e = e->Next) {
        uint16_t x = uint16_t(e->Posx + 1);
        int top = PointAt(n, x, uint16_t(e->Posy)), bottom = PointAt(n, x, uint16_t(e->Posy + 1));
        if (e->Downcon > e->Posy + 1)
            Short(n, bottom, PointAt(n, x, e->Downcon));
        if (IsLoadKind(e->OrigKind)) {
            if (!ElementBlocks(e))
                n->loads.push_back({top, bottom});
        } else if (!ElementBlocks(e)) {
            Short(n, top, bottom);
        }
    }
    for (const Node *d = Node_list; d != nullptr; d = d->Next) {
        int here = PointAt(n, d->x, d->y);
        if (d->downcon > d->y)
            Short(n, here, PointAt(n, d->x, d->downcon));
        if (WireFault(d) != Broken)
            Short(n, here, PointAt(n, d->Partner->x, d->Partner->y));
    }
    for (auto &[at, p] : n->points) {
        if (at.second == 0)
            Short(n, p, *phase);
        else if (at.second == NeutralRow + 1)
            Short(n, p, *neutral);
    }
}

int TesterReading(uint16_t ax, uint16_t ay, uint16_t bx, uint16_t by)
{
    // The probes' points first, so that one on a rail where nothing stands joins the rail.
    Network n;
    int probe_a = PointAt(&n, ax, ay), probe_b = PointAt(&n, bx, by);
    int phase, neutral;
    BuildNetwork(&n, &phase, &neutral);
    int a = NetOf(&n, probe_a), b = NetOf(&n, probe_b);
    phase = NetOf(&n, phase);
    neutral = NetOf(&n, neutral);
    // A short from phase to neutral blows the supply: nothing reads anywhere.
    if (a == b || phase == neutral)
        return 0;

    // Unknowns: every net but the two rails, whose potentials are fixed.
    std::vector<int> column(n.parent.size(), -1);
    int unknowns = 0;
    for (size_t p = 0; p < n.parent.size(); p++) {
        int net = NetOf(&n, int(p));
        if (net == int(p) && net != phase && net != neutral)
            column[p] = unknowns++;
    }
    std::vector<Eigen::Triplet<double>> g;
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(unknowns);
    auto conductance = [&](int p, int q, double siemens) {
        int i = column[size_t(p)], j = column[size_t(q)];
        double vp = p == phase ? SupplyVolts : 0, vq = q == phase ? SupplyVolts : 0;
        if (i >= 0) {
            g.emplace_back(i, i, siemens);
            if (j >= 0)
                g.emplace_back(i, j, -siemens);
            else
                rhs[i] += siemens * vq;
        }
        if (j >= 0) {
            g.emplace_back(j, j, siemens);
            if (i >= 0)
                g.emplace_back(j, i, -siemens);
            else
                rhs[j] += siemens * vp;
        }
    };
    for (auto [top, bottom] : n.loads) {
        int p = NetOf(&n, top), q = NetOf(&n, bottom);
        if (p != q)
            conductance(p, q, 1 / LoadOhms);
    }
    conductance(a, b, 1 / TesterOhms);
    for (size_t p = 0; p < column.size(); p++)
        if (column[p] >= 0)
            conductance(int(p), neutral, 1 / LeakOhms);

    Eigen::VectorXd volts = Eigen::VectorXd::Zero(unknowns);
    if (unknowns > 0) {
        Eigen::SparseMatrix<double> matrix(unknowns, unknowns);
        matrix.setFromTriplets(g.begin(), g.end());
        Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> solver(matrix);
        if (solver.info() != Eigen::Success)
            return 0;
        volts = solver.solve(rhs);
    }
    auto potential = [&](int net) {
        if (net == phase)
            return double(SupplyVolts);
        if (net == neutral)
            return 0.0;
        return volts[column[size_t(net)]];
    };
    return int(std::lround(std::fabs(potential(a) - potential(b))));
}
