// main_loop.cpp: the one long-lived loop. Each pass polls the mouse once and, by
// pointer position, buttons and a few flags, hands control to one modal handler.
#include "shell/main_loop.h"
#include "circuit/circuit.h"
#include "editor/drawing_area.h"
#include "editor/placement.h"
#include "editor/undo_commands.h"
#include "editor/view.h"
#include "editor/wiring.h"
#include "files/file_commands.h"
#include "files/recovery_copy.h"
#include "files/window_title.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "shell/check_box.h"
#include "shell/check_command.h"
#include "shell/exercise_result.h"
#include "shell/menus.h"
#include "sim/run.h"
#include "sim/verification.h"
#include "ui/artwork.h"
#include "ui/dialogs.h"
#include "ui/palette.h"
#include "ui/pointer.h"

// The circuit was emptied at the start; its checks go with it.
static void ClearVerifyList()
{
    for (VerifyEntry &v : VerifyList) {
        v.name.len = 0;
        v.expected = 0;
    }
}

static void Prologue()
{
    ClearVerifyList();
    MouseSetXRange(0, 627); // the 10x5 arrow then always lies on the screen
    MouseSetYRange(0, 343);
    // Taken from a fixed spot of the empty drawing area, as black as the spot where
    // the driver starts the arrow: the first move puts it back there.
    PointerBackground = TakeImageBlock(10, 7);
    getimage(200, 150, 209, 156, PointerBackground);
    MouseButtons = MouseRead(&MouseX, &MouseY);
    putimage(MouseX, MouseY, PointerImage, XOR_PUT);
    MouseSetSpeed(8, 8);
}

void MainLoop()
{
    Prologue();
    // A circuit named on the command line waits for the answer: after Yes it is not opened.
    std::string passed_over;
    bool passed_over_dropped;
    if (OfferRecovery())
        TakeOpenRequest(&passed_over, &passed_over_dropped);
    DrawingAreaWork = KeepRecoveryCopy;
    for (;;) {
        // Closing the window: the File menu's Exit, with its question.
        if (TakeCloseRequest())
            ExitCommand();
        KeepRecoveryCopy();
        std::string name;
        bool dropped;
        if (TakeOpenRequest(&name, &dropped)) {
            if (dropped && IsCheckFileName(name.c_str()))
                CheckCommand(name.c_str());
            else
                OpenNamedCommand(name.c_str(), dropped);
        }
        RunRequestedCheck();
        // The File keys wait here while a dialog, a menu, a mode or a run has control;
        // undo and redo are taken here too when the latest poll was a mode's last.
        switch (TakeCommandRequest()) {
        case NoCommandRequest:
            break;
        case UndoRequest:
            UndoCommand();
            break;
        case RedoRequest:
            RedoCommand();
            break;
        case SaveRequest:
            SaveCommand();
            break;
        case OpenRequest:
            OpenCommand();
            break;
        case NewRequest:
            NewCommand();
            break;
        case CheckAgainRequest:
            CheckAgainCommand();
            break;
        case ExitRequest:
            ExitCommand(); // returns only when the changes are kept: the pass goes on
            break;
        }
        std::string notice;
        if (TakeNotice(&notice))
            Message(notice.c_str());
        UpdateWindowTitle();
        // Each row reads the mouse state as it is now: a handler of an earlier row
        // may have polled and changed it.
        TrackPointer(); // 1
        CarryOutEdits(nullptr);
        if (MouseY < 8 && MouseButtons == 1 && !MenuOpen) // 2
            HandleMenuBar();
        if (MouseX < 70 && MouseButtons == 1 && !MenuOpen) // 3
            PaletteClick();
        if (ClickLatch && MouseButtons == 0) // 4
            ClickLatch = false;
        if (MouseX > 100 && MouseY > 29 && MouseY < 334 && // 5
            CurrentToolImage == WiringToolImage)
            WiringMode();
        if (ToolSelected && MouseButtons == 0 && !ClickLatch && MouseX > 100 && // 6
            MouseY > 29 && MouseY < 334 && !MenuOpen)
            PlacementMode();
        if (SimRequested) { // 7
            KeepRecoveryCopyNow();
            ConBeep();
            RunSimulation();
            WriteExerciseResult();
        }
        ScrollButtons(false); // 8-11: page left, right, down, up
        // Both buttons end the program: unsaved work is offered to Save first, as Exit
        // does, and a Save asked for and not made goes back to the drawing.
        if (MouseButtons == 3 && ChangesMayGo())
            break;
    }
    EndRecovery();
}

bool ArrowRestingPlace(int *x, int *y)
{
    if (MenuOpen || WiringPickPending())
        return false;
    *x = 480;
    *y = 0;
    return true;
}
