// dialogs.h: the small modal pieces every dialog is made of.
#pragma once
#include <cstdint>

struct PString { // a text of up to 255 code page 737 bytes
    uint8_t len;
    char ch[255];
};

void ShowMessage(const char *text); // caller hides the pointer before, puts it after
void Message(const char *text);     // ShowMessage where the arrow is shown: hidden around it
// The field of the data dialogs, at x = 305 on the row and with the OK button of its mode
// (edits text, emptied first): name mode (upper case, name set) or number mode.
void ReadField(PString *text, uint16_t max, bool name_mode);
// Edits text (emptied first) inside the name frame; true for an accepted non-empty name.
bool ReadFileName(PString *text, uint8_t max);
void DrawNameFrame();
bool AskSaveChanges(); // true for Yes; buttons held as it opens must be let go first
// The save-changes question's box and buttons with another question: true for Yes.
bool AskYesNo(const char *question);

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
void DrawButton(int x1, int y1, int x2, int y2, int caption_x, int caption_y, const char *caption);

// A rectangle of the screen kept in a heap block while a dialog covers it.
struct SavedRect {
    int x, y;
    void *block; // null when no block could be had
};
SavedRect SaveRect(int x1, int y1, int x2, int y2);
void RestoreRect(SavedRect *saved); // puts it back and releases the block

// Where the arrow is while a dialog saves the screen under its panel.
enum ArrowAtSave {
    SaveWithArrow,   // shown: saved with the screen (and put back with it), then hidden
    SaveArrowHidden, // hidden first, and shown again when refused
    SaveCallerHid,   // hidden by the caller, and left so
};
// The opening of every dialog that covers the screen. False, after a beep, when no block
// could be had: the dialog is refused and draws nothing. On true the arrow is hidden.
bool SaveUnderPanel(SavedRect *saved, int x1, int y1, int x2, int y2, ArrowAtSave arrow);
// SaveUnderPanel, then DrawPanel: the screen saved reaches one pixel past the panel on
// each side, as its thick outline does.
bool OpenPanel(SavedRect *saved, int x1, int y1, int x2, int y2, ArrowAtSave arrow);
void RestoreUnderPanel(SavedRect *saved); // with the arrow hidden, shown again after

// ---- text fields ----------------------------------------------------------------------
// The characters a field takes besides digits: letters, none, or those of a path.
enum KeySet { NameSet, NumberSet, FileNameSet };

struct TextField {
    PString *text;
    unsigned max; // characters it holds; one more rings
    int x, y;     // the first cell; cell i starts 8 i further right, the caret after the text
    KeySet keys;
    bool capitals;   // letters go in as capitals
    bool hide_arrow; // each key is drawn with the arrow hidden, for an arrow over the field
};

enum FieldKeyResult { KeyTyped, KeyEnter, KeyEscape, KeyRefused };

void StartField(const TextField &f); // empties the text; the caret in the first cell
// One key, drawn in the current colour: Backspace takes the last character back, a
// character of the set goes in, or rings when the field is full; in a file name "/" is
// the separator "\". Enter, Escape and keys
// outside the set change nothing; the answer says which it was.
FieldKeyResult TypeInField(const TextField &f, uint8_t key);

struct FieldButton {
    int x1, y1, x2, y2; // bounds exclusive
};
// What ends a field's own wait besides Enter.
struct FieldEnds {
    const FieldButton *buttons; // a left click strictly inside one of them
    int count;
    bool escape; // Escape ends it; else Escape is dropped
    // The buttons are looked at before a key is read: a key still waiting when one is
    // clicked stays unread, and an Enter ends the wait at the next poll.
    bool clicks_first;
    bool raw_keys; // an extended key is read as two keys, its 0 and then its code
};
struct FieldEnd {
    int button;  // the index of the button clicked, -1 for none
    uint8_t key; // 13 or 27 when a key ended it, else 0
};
// Polls and types into the field until an end; the caret stays.
FieldEnd ReadTextField(const TextField &f, const FieldEnds &ends);

// A PString as a C string.
const char *PStringC(const PString &s); // valid until the next call
