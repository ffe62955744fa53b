// dialogs.cpp: the small modal pieces every dialog is made of: the message box, the
// two text fields, the name frame and the save-changes question.
#include "ui/dialogs.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "ui/artwork.h"
#include "ui/pointer.h"
#include <cstring>

// ---- state ----------------------------------------------------------------------------
static struct {
    char text[256]; // PStringC's answer
} dialogs;

// ---- saved screens --------------------------------------------------------------------
SavedRect SaveRect(int x1, int y1, int x2, int y2)
{
    SavedRect saved = {x1, y1, DosGetMem(imagesize(x1, y1, x2, y2))};
    if (saved.block)
        getimage(x1, y1, x2, y2, saved.block);
    return saved;
}

void RestoreRect(SavedRect *saved)
{
    if (!saved->block)
        return;
    putimage(saved->x, saved->y, saved->block, COPY_PUT);
    DosFreeMem(saved->block);
    saved->block = nullptr;
}

// ---- texts ----------------------------------------------------------------------------
void PStringSet(PString *s, const char *text)
{
    size_t n = strlen(text);
    s->len = uint8_t(n > 255 ? 255 : n);
    memcpy(s->ch, text, s->len);
}

const char *PStringC(const PString &s)
{
    memcpy(dialogs.text, s.ch, s.len);
    dialogs.text[s.len] = 0;
    return dialogs.text;
}

// ---- clicks, keys and the one-button wait ---------------------------------------------
bool LeftClickIn(int x1, int y1, int x2, int y2)
{
    return MouseButtons == 1 && x1 < MouseX && MouseX < x2 && y1 < MouseY && MouseY < y2;
}

uint8_t ReadCharKey()
{
    uint8_t key = ConReadKey();
    if (key == 0 && ConKeyPressed())
        ConReadKey();
    return key;
}

void WaitForButtonOrEnter(int x1, int y1, int x2, int y2)
{
    uint8_t key = 0;
    for (;;) {
        TrackPointer();
        if (ConKeyPressed())
            key = ReadCharKey();
        if (LeftClickIn(x1, y1, x2, y2) || key == 13)
            return;
    }
}

// ---- drawing ---------------------------------------------------------------------------
void DrawPanel(int x1, int y1, int x2, int y2)
{
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(x1, y1, x2, y2);
    setcolor(BLUE);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    rectangle(x1, y1, x2, y2);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

void DrawButton(int x1, int y1, int x2, int y2, int caption_x, int caption_y,
                const char *caption)
{
    setfillstyle(SOLID_FILL, BLUE);
    bar(x1, y1, x2, y2);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(WHITE);
    outtextxy(caption_x, caption_y, caption);
}

// ---- message box ----------------------------------------------------------------------
void ShowMessage(const char *text)
{
    SavedRect saved = SaveRect(249, 99, 451, 151);
    if (!saved.block) {
        ConBeep();
        return;
    }
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(250, 100, 450, 150);
    setcolor(BLUE);
    rectangle(250, 100, 450, 150);
    DrawButton(335, 135, 365, 145, 344, 137, "Ok");
    // Centred on x = 350; a long message runs over the box's edges.
    setcolor(RED);
    outtextxy(350 - 4 * int(strlen(text)), 110, text);
    setcolor(WHITE);
    ShowPointer();

    WaitForButtonOrEnter(335, 135, 365, 145); // Ok
    HidePointer();
    RestoreRect(&saved);
    // The caller puts the arrow back over what was just restored.
    getimage(MouseX, MouseY, MouseX + 9, MouseY + 4, PointerBackground);
}

// ---- text fields ----------------------------------------------------------------------
enum KeySet { NameSet, NumberSet, FileNameSet };

static bool InKeySet(KeySet set, uint8_t key)
{
    if (key == 8 || key == 13 || key == 27 || (key >= '0' && key <= '9'))
        return true;
    bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    switch (set) {
    case NameSet:
        return letter;
    case NumberSet:
        return false;
    case FileNameSet:
        return letter || key == '.' || key == ':' || key == '\\';
    }
    return false;
}

// One field: where its cells are and which keys it takes. Characters and the caret
// are drawn in the current colour.
struct Field {
    PString *text;
    unsigned max;
    int x, y; // the first cell; cell i starts 8 i further right
};

static void PutAt(const Field &f, int pos, const char *s)
{
    outtextxy(f.x + 8 * pos, f.y, s);
}

static void EraseCell(const Field &f, int pos)
{
    putimage(f.x + 8 * pos, f.y, EraseBlock, COPY_PUT);
}

// Applies one key of the field's set other than Escape.
static void FieldKey(Field &f, uint8_t key)
{
    PString *t = f.text;
    if (key == 8 && t->len > 0) {
        t->len--;
        EraseCell(f, t->len);
        EraseCell(f, t->len + 1);
        PutAt(f, t->len, "_");
    } else if (t->len >= f.max && key != 13) {
        ConBeep();
    } else if (key != 13 && key != 8) {
        char ch[2] = {char(key), 0};
        EraseCell(f, t->len);
        PutAt(f, t->len, ch);
        PutAt(f, t->len + 1, "_");
        t->ch[t->len++] = char(key);
    }
}

void ReadField(PString *text, uint16_t max, bool name_mode)
{
    // The accepting regions belong to the mode: the OK buttons of the two data dialogs.
    int y = name_mode ? 160 : 172;
    int ay1 = name_mode ? 178 : 182, ay2 = name_mode ? 190 : 192;
    // A text holds 255 bytes whatever the caller allows; past that the bell rings.
    Field f = {text, max < 255u ? max : 255u, 305, y};
    text->len = 0;
    setcolor(RED);
    PutAt(f, 0, "_");
    for (;;) {
        TrackPointer();
        bool accepted = LeftClickIn(310, ay1, 340, ay2);
        uint8_t key = 0;
        if (ConKeyPressed()) {
            key = ReadCharKey();
            if (!InKeySet(name_mode ? NameSet : NumberSet, key))
                key = 0;
            if (key >= 'a' && key <= 'z')
                key = uint8_t(key - 'a' + 'A');
            if (key != 0 && key != 27)
                FieldKey(f, key);
        }
        if (key == 13 || key == 27 || accepted)
            break;
    }
    EraseCell(f, text->len);
    HidePointer();
    setcolor(WHITE);
}

bool ReadFileName(PString *text, uint8_t max)
{
    Field f = {text, max, 248, 130};
    text->len = 0;
    PutAt(f, 0, "_");
    bool ok = false, cancel = false;
    uint8_t key = 0;
    while (!ok && !cancel && key != 13 && key != 27) {
        TrackPointer();
        ok = LeftClickIn(250, 153, 310, 165);
        cancel = LeftClickIn(390, 153, 450, 165);
        if (ConKeyPressed()) {
            key = ReadCharKey();
            if (!InKeySet(FileNameSet, key))
                key = 0;
            if (key != 0 && key != 27)
                FieldKey(f, key);
        }
    }
    // The caret stays; the caller restores the screen.
    return !cancel && key != 27 && text->len > 0;
}

// ---- name frame and save question ------------------------------------------------------
void DrawNameFrame()
{
    DrawPanel(200, 100, 500, 170);
    DrawButton(250, 153, 310, 165, 274, 156, "Ok");
    DrawButton(390, 153, 450, 165, 397, 156, "Cancel");
    // Red stays for the caller's title and for ReadFileName.
    setcolor(RED);
    outtextxy(208, 130, "Name:");
}

// Yes or No by mouse alone; the keyboard is not read. Nothing is saved: every caller
// clears or leaves the screen afterwards.
bool AskSaveChanges()
{
    HidePointer();
    DrawPanel(250, 100, 500, 150);
    DrawButton(310, 130, 340, 142, 314, 133, "Yes");
    DrawButton(410, 130, 440, 142, 418, 133, "No");
    setcolor(RED);
    outtextxy(260, 110, "File has been modified. Save?");
    ShowPointer();
    // Buttons already down when the question comes (both of them end the program) are
    // no answer: let go one by one, they would leave the left one alone on a button.
    bool released = false;
    for (;;) {
        TrackPointer();
        released |= MouseButtons == 0;
        if (!released)
            continue;
        if (LeftClickIn(310, 130, 340, 142))
            return true;
        if (LeftClickIn(410, 130, 440, 142))
            return false;
    }
}
