// info_dialogs.cpp: three small boxes of the About and Miscellaneous menus: the
// About box, the memory sizes box and the directory dialog.
#include "ui/info_dialogs.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "ui/dialogs.h"
#include "ui/pointer.h"
#include <cctype>
#include <cstdio>

// ---- pieces ---------------------------------------------------------------------------
static void LargeTriplex()
{
    setusercharsize(1, 2, 1, 3);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
}

static void SmallTriplex()
{
    setusercharsize(1, 3, 1, 3);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
}

// A byte count as whole kilobytes; one that cannot be read counts as none.
static long long Kilobytes(int64_t bytes)
{
    return bytes < 0 ? 0 : (long long)(bytes / 1024);
}

// ---- About ----------------------------------------------------------------------------
void AboutBox()
{
    SavedRect saved;
    if (!OpenPanel(&saved, 220, 100, 420, 250, SaveWithArrow))
        return;
    DrawButton(305, 223, 335, 237, 313, 227, "OK");
    setcolor(RED);
    LargeTriplex();
    outtextxy(300, 110, "About");
    outtextxy(256, 130, "TALVEN  Ver 1.00");
    SmallTriplex();
    outtextxy(250, 150, "Relay and contactor circuits");
    outtextxy(240, 170, "drawn as ladder diagrams,");
    outtextxy(240, 185, "simulated with live potential.");
    outtextxy(240, 200, "Written in C++ for Linux.");
    ShowPointer();

    uint8_t key = 0;
    for (;;) {
        if (ConKeyPressed())
            key = ConReadKey();
        TrackPointer();
        if (LeftClickIn(305, 223, 335, 237) || key == 13)
            break;
    }
    RestoreUnderPanel(&saved); // the small triplex size stays selected
}

// ---- memory sizes ---------------------------------------------------------------------
void MemoryBox()
{
    long long free_memory = Kilobytes(int64_t(DosMemAvail()));
    SavedRect saved;
    if (!OpenPanel(&saved, 250, 100, 450, 220, SaveArrowHidden))
        return;
    DrawButton(337, 205, 363, 215, 343, 207, "Ok");
    setcolor(RED);
    outtextxy(300, 110, "Memory Sizes");
    SmallTriplex();
    char text[64];
    snprintf(text, sizeof text, "Free memory : %lld Kb", free_memory);
    outtextxy(255, 130, text);
    snprintf(text, sizeof text, "Free disk space : %lld Kb", Kilobytes(DosDiskFree(3)));
    outtextxy(255, 150, text);
    snprintf(text, sizeof text, "Total disk space : %lld Kb", Kilobytes(DosDiskSize(3)));
    outtextxy(255, 170, text);
    ShowPointer();
    WaitForButtonOrEnter(337, 205, 363, 215);
    RestoreUnderPanel(&saved); // the small triplex size stays selected
}

// ---- directories ----------------------------------------------------------------------
// A leading "X:" selects drive X; the rest, drive included, becomes the directory.
// False when the drive or the directory is refused; a drive change stays made.
static bool ChangeDirectory(const char *text)
{
    if (text[0] != 0 && text[1] == ':') {
        if (!isalpha(uint8_t(text[0])) || !DosSetDrive(toupper(uint8_t(text[0])) - 'A' + 1))
            return false;
        if (text[2] == 0)
            return true;
    }
    return DosChDir(text);
}

void DirectoryDialog()
{
    SavedRect saved;
    if (!OpenPanel(&saved, 200, 90, 500, 170, SaveWithArrow))
        return;
    // Where the name frame has them, so that ReadFileName serves this box unchanged.
    DrawButton(250, 153, 310, 165, 274, 156, "Ok");
    DrawButton(390, 153, 450, 165, 397, 156, "Cancel");
    char path[256];
    if (!DosGetDir(3, path, sizeof path))
        snprintf(path, sizeof path, "C:\\");
    setcolor(RED);
    outtextxy(320, 95, "Directories");
    outtextxy(210, 105, "Directory is");
    // A long path is cut at the panel's edge: nothing may land outside the saved screen.
    setviewport(201, 91, 499, 169, 1);
    outtextxy(210 - 201, 117 - 91, path);
    setviewport(0, 0, 639, 349, 1);
    outtextxy(208, 130, "Name:");
    ShowPointer();

    PString name;
    bool accepted = ReadFileName(&name, 30);
    RestoreUnderPanel(&saved);
    if (accepted && !ChangeDirectory(PStringC(name)))
        Message("Invalid Specification");
}
