// dialogs.cpp: the small modal pieces every dialog is made of: the saved screen under a
// panel, the message box, the text field and the two fields built on it, the name frame
// and the save-changes question.
#include "ui/dialogs.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "ui/artwork.h"
#include "ui/pointer.h"
#include <cstring>

// ---- state ----------------------------------------------------------------------------
static struct {
    char text[256]; // PStringC's answer
} dialogs;

// ---- saved screens and panels ---------------------------------------------------------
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

bool SaveUnderPanel(SavedRect *saved, int x1, int y1, int x2, int y2, ArrowAtSave arrow)
{
    if (arrow == SaveArrowHidden)
        HidePointer();
    *saved = SaveRect(x1, y1, x2, y2);
    if (!saved->block) {
        if (arrow == SaveArrowHidden)
            ShowPointer();
        ConBeep();
        return false;
    }
    if (arrow == SaveWithArrow)
        HidePointer();
    return true;
}

bool OpenPanel(SavedRect *saved, int x1, int y1, int x2, int y2, ArrowAtSave arrow)
{
    if (!SaveUnderPanel(saved, x1 - 1, y1 - 1, x2 + 1, y2 + 1, arrow))
        return false;
    DrawPanel(x1, y1, x2, y2);
    return true;
}

void RestoreUnderPanel(SavedRect *saved)
{
    HidePointer();
    RestoreRect(saved);
    ShowPointer();
}

// ---- texts ----------------------------------------------------------------------------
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

void DrawButton(int x1, int y1, int x2, int y2, int caption_x, int caption_y, const char *caption)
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
    SavedRect saved;
    if (!SaveUnderPanel(&saved, 249, 99, 451, 151, SaveCallerHid))
        return;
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

void Message(const char *text)
{
    HidePointer();
    ShowMessage(text);
    ShowPointer();
}

// ---- text fields ----------------------------------------------------------------------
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

static void PutAt(const TextField &f, int pos, const char *s)
{
    outtextxy(f.x + 8 * pos, f.y, s);
}

static void EraseCell(const TextField &f, int pos)
{
    putimage(f.x + 8 * pos, f.y, EraseBlock, COPY_PUT);
}

void StartField(const TextField &f)
{
    f.text->len = 0;
    PutAt(f, 0, "_");
}

FieldKeyResult TypeInField(const TextField &f, uint8_t key)
{
    // A path typed as on Linux: "/" goes in as the separator "\\".
    if (f.keys == FileNameSet && key == '/')
        key = '\\';
    if (!InKeySet(f.keys, key))
        return KeyRefused;
    if (key == 13)
        return KeyEnter;
    if (key == 27)
        return KeyEscape;
    if (f.capitals && key >= 'a' && key <= 'z')
        key = uint8_t(key - 'a' + 'A');
    if (f.hide_arrow)
        HidePointer();
    PString *t = f.text;
    if (key == 8 && t->len > 0) {
        t->len--;
        EraseCell(f, t->len);
        EraseCell(f, t->len + 1);
        PutAt(f, t->len, "_");
    } else if (t->len >= f.max) {
        ConBeep();
    } else if (key != 8) {
        char ch[2] = {char(key), 0};
        EraseCell(f, t->len);
        PutAt(f, t->len, ch);
        PutAt(f, t->len + 1, "_");
        t->ch[t->len++] = char(key);
    }
    if (f.hide_arrow)
        ShowPointer();
    return KeyTyped;
}

static int ClickedButton(const FieldEnds &ends)
{
    for (int i = 0; i < ends.count; i++) {
        const FieldButton &b = ends.buttons[i];
        if (LeftClickIn(b.x1, b.y1, b.x2, b.y2))
            return i;
    }
    return -1;
}

FieldEnd ReadTextField(const TextField &f, const FieldEnds &ends)
{
    HostKeyboardWait(HostTextWait);
    FieldEnd end = {-1, 0};
    for (;;) {
        TrackPointer();
        end.button = ClickedButton(ends);
        if (ends.clicks_first && (end.button >= 0 || end.key != 0))
            break;
        if (ConKeyPressed()) {
            uint8_t key = ends.raw_keys ? ConReadKey() : ReadCharKey();
            FieldKeyResult r = TypeInField(f, key);
            if (r == KeyEnter || (r == KeyEscape && ends.escape))
                end.key = key;
        }
        if (!ends.clicks_first && (end.button >= 0 || end.key != 0))
            break;
    }
    HostKeyboardWait(HostNoKeyWait);
    return end;
}

// The accepting regions belong to the mode: the OK buttons of the two data dialogs.
static const FieldButton NameOk = {310, 178, 340, 190}, NumberOk = {310, 182, 340, 192};

void ReadField(PString *text, uint16_t max, bool name_mode)
{
    // A text holds 255 bytes whatever the caller allows; past that the bell rings.
    unsigned most = max < 255u ? max : 255u;
    KeySet keys = name_mode ? NameSet : NumberSet;
    TextField f = {text, most, 305, name_mode ? 160 : 172, keys, true, false};
    setcolor(RED);
    StartField(f);
    ReadTextField(f, {name_mode ? &NameOk : &NumberOk, 1, true, false, false});
    EraseCell(f, text->len);
    HidePointer();
    setcolor(WHITE);
}

// Ok and Cancel, where the name frame has them.
static const FieldButton NameFrameButtons[] = {{250, 153, 310, 165}, {390, 153, 450, 165}};

bool ReadFileName(PString *text, uint8_t max)
{
    TextField f = {text, max, 248, 130, FileNameSet, false, false};
    StartField(f);
    FieldEnd end = ReadTextField(f, {NameFrameButtons, 2, true, false, false});
    // The caret stays; the caller restores the screen.
    return end.button != 1 && end.key != 27 && text->len > 0;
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

bool AskSaveChanges()
{
    return AskYesNo("File has been modified. Save?");
}

// Yes or No by mouse alone; the keyboard is not read. Nothing is saved: every caller
// clears or leaves the screen afterwards.
bool AskYesNo(const char *question)
{
    HidePointer();
    DrawPanel(250, 100, 500, 150);
    DrawButton(310, 130, 340, 142, 314, 133, "Yes");
    DrawButton(410, 130, 440, 142, 418, 133, "No");
    setcolor(RED);
    outtextxy(260, 110, question);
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
