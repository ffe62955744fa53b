// damage_creator.cpp: the Damage creator mode, in which faults are put on the drawing's
// elements and wires and taken off again.
#include "sim/damage_creator.h"

#include "circuit/faults.h"
#include "circuit/history.h"
#include "editor/drawing_area.h"
#include "editor/view.h"
#include "platform/console.h"
#include "platform/feed.h"
#include "sim/fault_places.h"
#include "ui/dialogs.h"
#include "ui/palette.h"
#include "ui/pointer.h"

// One click on a place: its fault goes, or one that fits comes.
static void ClickOnPlace(const FaultPlace &place, uint8_t kind)
{
    if (FaultAt(place) != FaultNone) {
        ToggleFaultMark(place);
        BeginEdit();
        RemoveFault(place);
        RecordEdit();
        return;
    }
    if (Faults.count == MostFaults) {
        ConBeep();
        return;
    }
    FaultType chosen = AskFaultKind(place, kind, MouseX, MouseY);
    if (chosen == FaultNone)
        return;
    BeginEdit();
    AddFault(place, chosen);
    RecordEdit();
    ToggleFaultMark(place);
}

void DamageCreator()
{
    if (data_list == nullptr) {
        Message("No circuit in memory");
        return;
    }
    ToggleFaultMarks();
    bool latch = MouseButtons != 0; // the click that chose the item is no click here
    for (;;) {
        TrackPointer();
        // The faults placed so far are unsaved work, kept as the modes keep theirs.
        if (DrawingAreaWork)
            DrawingAreaWork();
        if (CloseRequested() || MouseButtons == 2)
            break;
        if (ConKeyPressed() && ReadCharKey() == 27)
            break;
        if (MouseButtons == 0) {
            latch = false;
            ClickLatch = false;
            continue;
        }
        if (MouseButtons != 1 || latch)
            continue;
        latch = true;
        // The arrows turn the page as in the main loop; the marks go off while they may.
        ToggleFaultMarks();
        bool turned = ScrollButtons(false);
        ToggleFaultMarks();
        if (turned)
            continue;
        FaultPlace place;
        uint8_t kind;
        if (PlaceUnderPointer(MouseX, MouseY, &place, &kind))
            ClickOnPlace(place, kind);
    }
    ToggleFaultMarks();
    // A right click that left the mode is not taken by the menu bar or a mode after it.
    do
        TrackPointer();
    while (MouseButtons != 0 && !CloseRequested());
}
