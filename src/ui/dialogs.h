// dialogs.h: the small modal pieces every dialog is made of.
#pragma once
#include <cstdint>

struct PString { // a text of up to 255 code page 737 bytes
    uint8_t len;
    char ch[255];
};

void ShowMessage(const char *text); // caller hides the pointer before, puts it after
// Edits text (emptied first): name mode (upper case, name set) or number mode.
void ReadField(PString *text, uint16_t max, bool name_mode);
// Edits text (emptied first) inside the name frame; true for an accepted non-empty name.
bool ReadFileName(PString *text, uint8_t max);
void DrawNameFrame();
bool AskSaveChanges(); // true for Yes; buttons held as it opens must be let go first

// ---- pieces for the boxes built on these ----------------------------------------------
// A left click at the latest poll: the left button alone (with the right one held too
// it is no click), strictly inside the rectangle.
bool LeftClickIn(int x1, int y1, int x2, int y2);
// One key as its character byte. A key without one (0, then its code) comes back as 0
// with its code dropped, so that a cursor key never types a letter.
uint8_t ReadCharKey();
// The wait of a box with one button: polls until a left click falls strictly inside
// the button or Enter is read; other keys are read and dropped.
void WaitForButtonOrEnter(int x1, int y1, int x2, int y2);

// A light-grey panel outlined in blue with thick lines; a solid blue button with its
// white caption in the default font (white stays the colour).
void DrawPanel(int x1, int y1, int x2, int y2);
void DrawButton(int x1, int y1, int x2, int y2, int caption_x, int caption_y,
                const char *caption);

// A rectangle of the screen kept in a heap block while a dialog covers it.
struct SavedRect {
    int x, y;
    void *block; // null when no block could be had
};
SavedRect SaveRect(int x1, int y1, int x2, int y2);
void RestoreRect(SavedRect *saved); // puts it back and releases the block

// Text helpers: a PString to a C string and back.
void PStringSet(PString *s, const char *text);
const char *PStringC(const PString &s); // valid until the next call
