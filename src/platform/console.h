// console.h: the keyboard and the text screen. Text is code page 737 bytes inside
// the program; whatever is written to the text screen also goes to standard
// output as UTF-8, and each beep as the byte 7 (BEL).
#pragma once
#include <cstdint>
#include <string>

// ---- keyboard -------------------------------------------------------------------
// Every key is kept in the buffer, none lost. A key with no character comes as 0
// and then its PC scan code.
bool ConKeyPressed(); // a poll: a key is waiting
// What a key test finds after its poll, without one: the keys in the buffer.
extern uint32_t ConKeysWaiting;
inline bool ConKeyWaiting()
{
    return ConKeysWaiting != 0;
}
uint8_t ConReadKey(); // a poll per wait: waits for a key and takes it
// Reads up to Enter with echo (Backspace takes back a character, extended keys are
// dropped); buf holds max bytes, the text and its terminating 0. Returns the length.
int ConReadLine(char *buf, int max);

// ---- text screen ------------------------------------------------------------------
void ConClearScreen();
// Code page 737 bytes; of the control bytes only the line end acts, the others and
// 127 show as '?', so that no text can command the terminal.
void ConWrite(const char *text);
void ConWriteLn(const char *text); // the text and a line end
void ConWriteInt(long value);
// A UTF-8 text of the source onto the text screen in code page 737: the Greek texts
// of start-up and of the exit listing.
void WriteGreek(const char *utf8);
void ConBeep(); // writes BEL (7): the front end sounds it
// A text as the screen shows it: names come from files and command lines, and a
// terminal would obey a control byte (ESC c resets it), so those and DEL become '?'.
// For every message that shows a name or an argument, on standard error too.
std::string ConPrintable(const std::string &text);

// For the front ends: the 80x25 cells, and a change counter bumped by every write.
const uint8_t *ConScreenCells(); // 25 rows of 80 code page 737 bytes
uint64_t ConScreenVersion();     // the change counter
void ConBufferKey(uint8_t byte); // feed.cpp: a byte into the keyboard buffer
