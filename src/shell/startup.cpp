// startup.cpp: the program from its first step to its end: start values, graphics
// mode, title screen, artwork, main screen, the main loop and the listing after it.
#include "shell/startup.h"
#include "circuit/circuit.h"
#include "circuit/empty_circuit.h"
#include "editor/wiring.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "shell/exit_listing.h"
#include "shell/main_loop.h"
#include "shell/menus.h"
#include "sim/run.h"
#include "sim/verification.h"
#include "ui/artwork.h"
#include "ui/main_screen.h"
#include "ui/palette.h"
#include "ui/pointer.h"

// A font or the driver refused: the library's own text for why, and status 1.
static void RegistrationFailed(const char *what)
{
    ConClearScreen();
    WriteGreek(what);
    ConWriteLn(grapherrormsg(graphresult()));
    DosHalt(1);
}

static void SetStartValues()
{
    VerifyOk = false;
    VerifyActive = false;
    SetKindTables();
    SimRequested = false;
    CircuitSaved = 1;
    ToolSelected = false;
    MenuOpen = false;
    ClickLatch = false;
    EmptyCircuit();
}

static void RegisterFontsAndDriver()
{
    // Everything is held in the program, so no font or driver file is ever read.
    const StrokeFont *fonts[] = {&GothicFont, &SmallFont, &SansSerifFont, &TriplexFont};
    for (const StrokeFont *font : fonts)
        if (registerbgifont(font) < 0)
            RegistrationFailed("Σφάλμα εγκατάστασης οδηγού:");
    if (registerbgidriver(&EgaVgaDriver) < 0)
        RegistrationFailed("Σφάλμα εγκατάστασης οδηγού γραφικών:");
}

static void StartGraphics()
{
    int driver = VGA, mode = VGAMED;
    initgraph(&driver, &mode, "C:\\BGI"); // the driver is registered: the path is never read
    if (graphresult() == grOk)
        return;
    // Start-up then goes on regardless; the title's first drawing ends the program.
    WriteGreek(" Υπάρχει πρόβλημα με την συσκευή γραφικών");
    ConWriteLn("");
    WriteGreek("           ESC για συνέχεια");
    ConWriteLn("");
    for (;;) {
        if (CloseRequested())
            DosHalt(0);
        if (ConKeyPressed() && ConReadKey() == 27)
            break;
    }
}

static void DrawTitle()
{
    setvisualpage(0);
    setactivepage(0);
    setbkcolor(BLACK);
    cleardevice();

    setcolor(RED);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setusercharsize(4, 1, 2, 1);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    outtextxy(320, 120, "TALVEN");

    setusercharsize(1, 2, 1, 2);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    settextjustify(LEFT_TEXT, CENTER_TEXT);
    outtextxy(20, 320, "Relay and contactor circuits, drawn and simulated");

    setactivepage(1);
    cleardevice();
    setbkcolor(BLACK);
    setcolor(WHITE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

// A private black block that equals no tool's image: "no tool selected".
static void TakeStartBlocks()
{
    NoToolImage = TakeImageBlock(41, 37);
    getimage(0, 0, 40, 36, NoToolImage); // page 1 is clear: a valid image should it be put
    CurrentToolImage = NoToolImage;
    WiringScratch = TakeImageBlock(11, 11);
}

// The title stays until a key; mouse buttons do not end the wait, and the key
// (both bytes of one without a character) is taken so that nothing sees it later.
static void WaitForTitleKey()
{
    setactivepage(0);
    setcolor(WHITE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(200, 200, "< Press any key to continue >");
    HostKeyboardWait(HostAnyKeyWait);
    while (!ConKeyPressed()) {
        if (CloseRequested()) {
            closegraph();
            DosHalt(0);
        }
    }
    if (ConReadKey() == 0)
        ConReadKey();
    HostKeyboardWait(HostNoKeyWait);
}

void TalvenMain()
{
    MouseStartUp();
    SetStartValues();
    RegisterFontsAndDriver();
    StartGraphics();
    DrawTitle();
    TakeStartBlocks();
    BuildArtwork();
    WaitForTitleKey();
    DrawMainScreen();
    PalettePage = 255;
    NextPalettePage(); // 255 wraps round to page 0
    MainLoop();
    closegraph();
    ExitListing();
    DosHalt(0);
}
