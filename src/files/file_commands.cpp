// file_commands.cpp: the File menu's commands, Open, New, Save and Exit: their name
// dialogs, the save-changes question and the view drawn afresh after a circuit
// arrives or goes.
#include "files/file_commands.h"
#include "circuit/circuit.h"
#include "circuit/empty_circuit.h"
#include "circuit/history.h"
#include "editor/view.h"
#include "files/circuit_file.h"
#include "files/circuit_names.h"
#include "files/circuit_read.h"
#include "files/fault_file.h"
#include "files/recovery_copy.h"
#include "files/window_title.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/dialogs.h"
#include "ui/main_screen.h"
#include "ui/pointer.h"
#include <string>

// ---- the name dialog ------------------------------------------------------------------
// The frame with its title, over a saved rectangle; false (after a beep) when the
// screen under it cannot be kept.
static bool OpenNameDialog(SavedRect *saved, int title_x, const char *title)
{
    if (!SaveUnderPanel(saved, 199, 99, 501, 171, SaveWithArrow))
        return false;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    DrawNameFrame();
    outtextxy(title_x, 110, title); // in the red the frame leaves
    ShowPointer();
    return true;
}

// ---- the drawing area -----------------------------------------------------------------
static void ThickWhiteLine(int y)
{
    setcolor(WHITE);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(80, y, 628, y);
}

static void Label(int x, int y, int colour, const char *text)
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(colour);
    outtextxy(x, y, text);
}

// A circuit just read, on the first page: the phase rail, then the neutral rail or,
// when the loads stand below the view, the marks that say the circuit goes on.
static void DrawReadCircuit()
{
    HidePointer();
    WipeRect(80, 11, 628, 338);
    ThickWhiteLine(28);
    Label(86, 17, LIGHTRED, "R");
    if (NeutralRow > 7) {
        WipeRect(80, 318, 628, 339);
        DrawBottomMarks();
    } else {
        ThickWhiteLine(319);
        Label(86, 325, RED, "N");
    }
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setcolor(WHITE);
    // The redraw hides the pointer itself, so it goes back over the new rails first.
    ShowPointer();
    RedrawCircuit(false);
}

// ---- commands -------------------------------------------------------------------------
// Save's dialog and writing; true when the circuit files now hold the circuit.
static bool SaveAsked()
{
    if (data_list == nullptr) {
        Message("No circuit to save");
        return false;
    }
    SavedRect saved;
    if (!OpenNameDialog(&saved, 290, "Save File"))
        return false;
    PString name;
    bool accepted = ReadFileName(&name, 30);
    bool written = accepted && WriteCircuit(PStringC(name));
    if (written) {
        CircuitSaved = 1;
        CircuitWasSaved();
        TitleFileNamed(PStringC(name), true);
    }
    RestoreUnderPanel(&saved);
    // The old files are still whole, and the changes still unsaved.
    if (accepted && !written)
        Message("I/O error occured");
    UpdateWindowTitle();
    return written;
}

void SaveCommand()
{
    SaveAsked();
}

bool ChangesMayGo()
{
    if (!CircuitUnsaved() || !AskSaveChanges())
        return true;
    HidePointer();
    if (SaveAsked())
        return true;
    // Asked to keep the drawing and not saved: it stays as it was, under the question.
    RedrawRestored();
    return false;
}

// Open's reading and its answers, for a name typed in its dialog (saved: the screen
// under the dialog) or given from outside the picture (saved: nullptr).
static void OpenNamed(const char *name, SavedRect *saved)
{
    // A copy: the Save that New may run uses the dialogs' text buffer too.
    std::string copy = name;
    const char *typed = copy.c_str();
    const char *message = nullptr;
    switch (ReadCircuit(typed, NewCommand, &message)) {
    case Kept:
        // The view has been drawn afresh over the dialog.
        if (saved)
            DosFreeMem(saved->block);
        return;
    case NotOpened:
    case BadFormat:
        if (saved)
            RestoreUnderPanel(saved);
        Message(message);
        return;
    case NodesFailed:
        // The drawing lacks the wires its files hold: saving it as it stands is a change;
        // its faults may stand on them, and are not read.
        CircuitSaved = 0;
        StartHistory();
        TitleFileNamed(typed, false);
        Message(message);
        if (saved)
            RestoreUnderPanel(saved);
        // What the dialog covered is the old picture: draw the elements that came.
        DrawReadCircuit();
        return;
    case Loaded:
        // Not put back: the whole drawing area is cleared next.
        if (saved)
            DosFreeMem(saved->block);
        // The faults beside it make it an exercise; a circuit just read: its history
        // starts after.
        bool faults_read = ReadFaultsBeside(typed) != FaultsUnreadable;
        CircuitSaved = 1;
        StartHistory();
        TitleFileNamed(typed, false);
        DrawReadCircuit();
        if (!faults_read)
            Message("Fault file not readable");
        return;
    }
}

void OpenCommand()
{
    SavedRect saved;
    if (!OpenNameDialog(&saved, 310, "Open File"))
        return;
    PString name;
    if (ReadFileName(&name, 31))
        OpenNamed(PStringC(name), &saved);
    else
        RestoreUnderPanel(&saved);
    UpdateWindowTitle();
}

void OpenNamedCommand(const char *name, bool dropped)
{
    if (dropped && !IsElementFileName(name))
        return;
    OpenNamed(name, nullptr);
    UpdateWindowTitle();
}

void NewCommand()
{
    if (data_list == nullptr) {
        TitleFileCleared();
        StartHistory();
        UpdateWindowTitle();
        return;
    }
    if (!ChangesMayGo())
        return;
    // After the Save, which names the file it wrote: the circuit it names goes now.
    TitleFileCleared();
    EmptyCircuit();
    HidePointer();
    WipeRect(80, 11, 628, 338);
    DrawRails();
    ShowPointer();
    UpdateWindowTitle();
}

void ExitCommand()
{
    if (!ChangesMayGo())
        return;
    EndRecovery();
    closegraph();
    ConClearScreen();
    ConWriteLn("Thanks for using Talven.");
    DosHalt(0);
}
