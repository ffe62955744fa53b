// wide_scan.cpp: the screen and circuit of the simulation benchmarks; see wide_scan.h.
#include "wide_scan.h"
#include "circuit/circuit.h"
#include "circuit/traversal.h"
#include "scan_anchor.h"

#include "editor/view.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "sim/run.h"
#include "ui/artwork.h"
#include "ui/pointer.h"
#include <cstddef>

static void BuildWideCircuit()
{
    ClearCircuit();
    NeutralRow = 7;
    for (int c = 0; c < 64; c++) {
        for (int r = 0; r < 7; r++)
            StoreElement("", c, r, 0, ContactNC); // each touches the one below
        StoreElement("L", c, 7, 0, Lamp);
    }
    for (int c = 1; c < 64; c++)
        AddConnection(c, 3, c + 1, 3);
}

void OpenWideScan()
{
    registerbgidriver(&EgaVgaDriver);
    int driver = VGA, mode = VGAMED;
    initgraph(&driver, &mode, "");
    setactivepage(1);
    setvisualpage(1);
    BuildArtwork();
    SetKindTables();
    PointerBackground = TakeImageBlock(10, 7);
    BuildWideCircuit();
    // As the editor leaves it: the circuit drawn, the pointer parked bottom right and
    // shown, so that the run's first HidePointer puts back what was under it.
    FeedMouse(630, 345, 0);
    MouseButtons = MouseRead(&MouseX, &MouseY);
    ShowPointer();
    Refresh();
}

void RunWideScan()
{
    FeedMouse(630, 345, 0); // where the window's own mouse may have moved it
    TrackPointer();
    SimRequested = true;
    RunSimulation();
}

static_assert(offsetof(Element, Driver) == sizeof(void *) + 24 &&
                  offsetof(Node, nn) == 2 * sizeof(void *) + 9,
              "as scan_anchor.c has them");

long RunWideAnchor(long items)
{
    PrepareTraversal();
    LinkContacts();
    long sum = ScanAnchor(data_list, Node_list, items);
    ResetRunState();
    return sum;
}

void CloseWideScan()
{
    ClearCircuit();
    closegraph();
}
