// exit_listing.cpp: both circuit lists written out on the text screen once the
// main loop has ended, with pauses for Enter.
#include "shell/exit_listing.h"
#include "circuit/circuit.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/feed.h"
#include "platform/host.h"
#include "shell/main_loop.h"

static void WaitForEnter()
{
    // Closing the window at the listing ends the program: the main loop is over, and
    // nothing is left to save.
    HostKeyboardWait(HostTextWait);
    while (!ConKeyPressed())
        if (CloseRequested())
            DosHalt(0);
    char line[256];
    ConReadLine(line, sizeof line);
    HostKeyboardWait(HostNoKeyWait);
}

static void WriteHyphens(int n)
{
    char line[64];
    for (int i = 0; i < n; i++)
        line[i] = '-';
    line[n] = '\0';
    ConWriteLn(line);
}

static void WriteElement(const Element &e)
{
    char name[4] = {};
    for (int i = 0; i < e.Name.len && i < 3; i++)
        name[i] = e.Name.ch[i];
    WriteGreek("Στοιχείο ");
    ConWriteLn(name);

    ConWrite("Posx:");
    ConWriteInt(e.Posx);
    ConWrite("     Posy:");
    ConWriteInt(e.Posy);
    WriteGreek(e.nn == 1 ? "   l^.nn=Στοιχείο" : "   l^.nn=Κόμβος");
    ConWriteLn("");

    ConWrite("Upcon:");
    ConWriteInt(e.Upcon);
    ConWrite("    Downcon:");
    ConWriteInt(e.Downcon);
    ConWriteLn("");
    WriteHyphens(62);
}

static void WriteNode(const Node &n)
{
    ConWrite("Node x:");
    ConWriteInt(n.x);
    ConWrite("    Node y:");
    ConWriteInt(n.y);
    WriteGreek(n.nn == 1 ? "    l^.nn=Στοιχείο" : "    l^.nn=Κόμβος");
    ConWriteLn("");

    ConWriteInt(n.Partner->x);
    ConWrite("  ");
    ConWriteInt(n.Partner->y);
    ConWrite("     downcon:");
    ConWriteInt(n.downcon);
    ConWriteLn("");
    WriteHyphens(63);
}

void ExitListing()
{
    ConClearScreen();
    if (data_list == nullptr)
        ConWriteLn("data_list=nil");
    int count = 0;
    for (const Element *e = data_list; e != nullptr; e = e->Next) {
        WriteElement(*e);
        // One pause after the sixth element, however long the list goes on.
        if (++count == 6)
            WaitForEnter();
    }
    WaitForEnter();

    if (Node_list == nullptr)
        ConWriteLn("Node_list=nil");
    for (const Node *n = Node_list; n != nullptr; n = n->Next) {
        WriteNode(*n);
        WaitForEnter();
    }
}
