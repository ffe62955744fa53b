// menus.cpp: the menu bar: a box dropped under a title while the button is held on
// it, the item under the arrow highlighted, and the chosen command run on release.
#include "shell/menus.h"
#include "editor/neutral_shift.h"
#include "editor/view.h"
#include "files/file_commands.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "sim/damage_creator.h"
#include "sim/run.h"
#include "sim/verification.h"
#include "sim/verification_dialog.h"
#include "ui/artwork.h"
#include "ui/dialogs.h"
#include "ui/info_dialogs.h"
#include "ui/main_screen.h"
#include "ui/pointer.h"

// ---- state ----------------------------------------------------------------------------
uint8_t OpenMenu = 10;
bool MenuOpen;
int16_t MenuBox[4];

enum { NoMenu = 10, AboutMenu = 0 };

struct MenuItem {
    const char *text;
    int x, y;
    void (*command)();
};

struct Menu {
    int title_lo, title_hi; // the title's hit range, strict: title_lo < x < title_hi
    int x1, y1, x2, y2;     // the box, saved and filled
    int outline_y1;         // the outline may start above the box
    void *const *highlight; // made at start-up, so reached through its variable
    int row_width;          // of the saved row under the highlighted item
    int items;
    MenuItem item[4];
};

// The Simulation item only asks: the main loop starts the run once the menu has closed.
static void RequestSimulation()
{
    SimRequested = true;
}

// Every command is wired here by its item.
// clang-format off
static const Menu Menus[5] = {
    {-1, 36, 0, 10, 60, 36, 10, &HighlightImage59, 0, 1,
     {{"About", 9, 20, AboutBox}}},
    {58, 90, 58, 10, 148, 71, 10, &HighlightImage90, 91, 4,
     {{"Open", 64, 18, OpenCommand},
      {"New", 64, 30, NewCommand},
      {"Save", 64, 42, SaveCommand},
      {"Exit", 64, 54, ExitCommand}}},
    {108, 136, 108, 10, 168, 44, 10, &HighlightImage59, 59, 2,
     {{"Refresh", 111, 18, Refresh},
      {"Shift N", 111, 30, ShiftNeutral}}},
    {168, 245, 168, 11, 300, 55, 10, &HighlightImage131, 131, 3,
     {{"Simulation", 173, 18, RequestSimulation},
      {"Verification", 173, 30, EditVerification},
      {"Damage creator", 173, 42, DamageCreator}}},
    {278, 361, 278, 11, 409, 55, 10, &HighlightImage131, 131, 3,
     {{"Memory", 283, 18, MemoryBox},
      {"Directories", 283, 30, DirectoryDialog},
      {"Verify list", 283, 42, ShowVerifyList}}},
};
// clang-format on

static struct {
    SavedRect under_box; // the screen under the open box
    SavedRect row;       // the screen under the highlighted item
} menus;

// ---- the box --------------------------------------------------------------------------
// Drops the box of menu m; false (after a beep) when its screen cannot be kept.
static bool OpenBox(int m)
{
    const Menu &menu = Menus[m];
    if (!SaveUnderPanel(&menus.under_box, menu.x1, menu.y1, menu.x2, menu.y2, SaveArrowHidden))
        return false;
    setfillstyle(SOLID_FILL, BLUE);
    bar(menu.x1, menu.y1, menu.x2, menu.y2);
    setcolor(LIGHTCYAN);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    rectangle(menu.x1, menu.outline_y1, menu.x2, menu.y2);
    setcolor(WHITE);
    for (int i = 0; i < menu.items; i++)
        outtextxy(menu.item[i].x, menu.item[i].y, menu.item[i].text);
    ShowPointer();
    MenuBox[0] = int16_t(menu.x1);
    MenuBox[1] = int16_t(menu.y1);
    MenuBox[2] = int16_t(menu.x2);
    MenuBox[3] = int16_t(menu.y2);
    return true;
}

static void CloseBox()
{
    RestoreUnderPanel(&menus.under_box);
    MenuOpen = false;
    if (menus.row.block) {
        DosFreeMem(menus.row.block);
        menus.row.block = nullptr;
    }
}

static void RunCommand(const Menu &menu, int item)
{
    if (item >= 1 && item <= menu.items) // 0 and numbers past the last item run nothing
        menu.item[item - 1].command();
}

// ---- operations -----------------------------------------------------------------------
bool FindMenuItem(void (*command)(), MenuItemPlace *place)
{
    for (const Menu &menu : Menus)
        for (int i = 0; i < menu.items; i++) {
            if (menu.item[i].command != command)
                continue;
            // A few pixels into the item's text: inside its row, and straight above it
            // inside its title on the bar.
            *place = {menu.item[i].x + 6, 4, menu.item[i].y + 2};
            return true;
        }
    return false;
}

bool OnMenuTitle(int x, int y)
{
    if (y < 0 || y >= 8) // the main loop enters the bar above y = 8
        return false;
    for (const Menu &menu : Menus)
        if (menu.title_lo < x && x < menu.title_hi)
            return true;
    return false;
}

void HandleMenuBar()
{
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    ClearToolBox();
    do {
        OpenMenu = NoMenu;
        TrackPointer();
        if (MouseY > 9)
            return;
        if (MouseButtons == 0) {
            MenuOpen = false;
            return;
        }
        for (int m = 0; m < 5 && !MenuOpen; m++) {
            if (Menus[m].title_lo < int(MouseX) && int(MouseX) < Menus[m].title_hi) {
                if (!OpenBox(m)) {
                    // Refused: one beep for the press, not one for every poll.
                    while (MouseButtons != 0)
                        TrackPointer();
                    return;
                }
                OpenMenu = uint8_t(m);
                MenuOpen = true;
            }
        }
        if (OpenMenu != NoMenu)
            TrackMenu();
    } while (MenuBox[2] != 0);
}

void TrackMenu()
{
    const Menu &menu = Menus[OpenMenu];
    int x1 = MenuBox[0], y1 = MenuBox[1], x2 = MenuBox[2], y2 = MenuBox[3];
    int w = menu.row_width;
    if (w > 0) {
        menus.row = {x1 + 1, 0, DosGetMem(imagesize(0, 0, w - 1, 10))};
        if (!menus.row.block) {
            ConBeep();
            CloseBox();
            // One beep for the press: the bar would open the box again while it is held.
            while (MouseButtons != 0)
                TrackPointer();
            return;
        }
    }
    int highlighted = 0, chosen = 0;
    bool armed = false;
    for (;;) {
        TrackPointer();
        int x = MouseX, y = MouseY;
        if (y < y1)
            armed = false; // the box stays open over the bar
        if (x < x1 || x > x2 || y > y2) {
            CloseBox();
            return;
        }
        if (OpenMenu == AboutMenu) {
            // The item answers only inside this band, narrower than its box.
            bool on_item = 2 < x && x < 54 && 18 < y && y < 28;
            if (MouseButtons == 1 && on_item) {
                putimage(2, 18, *menu.highlight, OR_PUT);
                armed = true;
            }
            if (MouseButtons == 0 && y >= 28)
                armed = false;
            if (MouseButtons == 0 && on_item && armed) {
                CloseBox();
                RunCommand(menu, 1);
                return;
            }
            continue;
        }
        bool inside = x1 < x && x < x2 && y1 < y && y < y2;
        if (MouseButtons == 1 && inside) {
            armed = true;
            chosen = y / 12;
            if (chosen != highlighted && chosen >= 1 && chosen <= menu.items) {
                HidePointer();
                if (highlighted != 0)
                    putimage(x1 + 1, 12 * highlighted + 4, menus.row.block, COPY_PUT);
                getimage(x1 + 1, 12 * chosen + 4, x1 + w, 12 * chosen + 14, menus.row.block);
                putimage(x1 + 1, 12 * chosen + 4, *menu.highlight, OR_PUT);
                ShowPointer();
                highlighted = chosen;
            }
        }
        if (MouseButtons == 0 && inside && armed) {
            CloseBox();
            RunCommand(menu, chosen);
            return;
        }
    }
}
