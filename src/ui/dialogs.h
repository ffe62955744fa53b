// dialogs.h: the small modal pieces every dialog is made of.
#pragma once
#include <cstdint>

struct PString {  // a text of up to 255 code page 737 bytes
    uint8_t len;
    char ch[255];
};

void ShowMessage(const char *text);  // caller hides the pointer before, puts it after
// Edits text (emptied first): name mode (upper case, name set) or number mode.
void ReadField(PString *text, uint16_t max, bool name_mode);
// Edits text (emptied first) inside the name frame; true for an accepted non-empty name.
bool ReadFileName(PString *text, uint8_t max);
void DrawNameFrame();
bool AskSaveChanges();  // true for Yes

// A rectangle of the screen kept in a heap block while a dialog covers it.
struct SavedRect {
    int x, y;
    void *block;  // null when no block could be had
};
SavedRect SaveRect(int x1, int y1, int x2, int y2);
void RestoreRect(SavedRect *saved);  // puts it back and releases the block

// Text helpers: a PString to a C string and back.
void PStringSet(PString *s, const char *text);
const char *PStringC(const PString &s);  // valid until the next call
