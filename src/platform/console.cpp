// console.cpp: the keyboard buffer and the 80x25 text screen, mirrored to standard
// output as UTF-8.
#include "platform/console.h"
#include "platform/cp737.h"
#include "platform/feed.h"
#include "platform/host.h"
#include <cstdio>
#include <cstring>
#include <deque>

// ---- state ------------------------------------------------------------------------
static struct {
    std::deque<uint8_t> keys; // bytes as typed; an extended key is 0 and its code
    uint8_t cells[25][80];    // code page 737 bytes
    int row, column;          // the cursor
    uint64_t version;         // bumped by every change of the cells or the cursor
    bool ready;               // the cells have been blanked once
} con;

static void Blank()
{
    memset(con.cells, ' ', sizeof con.cells);
    con.row = con.column = 0;
    con.ready = true;
}

// ---- keyboard ---------------------------------------------------------------------
uint32_t ConKeysWaiting; // con.keys.size(), kept as the buffer changes

void ConBufferKey(uint8_t byte)
{
    con.keys.push_back(byte);
    ConKeysWaiting = uint32_t(con.keys.size());
    PollNews++;
}

bool ConKeyPressed()
{
    MachinePoll();
    return ConKeyWaiting();
}

uint8_t ConReadKey()
{
    MachinePoll();
    while (con.keys.empty())
        MachinePoll();
    uint8_t key = con.keys.front();
    con.keys.pop_front();
    ConKeysWaiting = uint32_t(con.keys.size());
    return key;
}

// ---- text screen --------------------------------------------------------------------
static void Changed()
{
    con.version++;
    HostPresent();
}

static void NewLine()
{
    con.column = 0;
    if (con.row < 24) {
        con.row++;
        return;
    }
    memmove(con.cells[0], con.cells[1], 24 * 80);
    memset(con.cells[24], ' ', 80);
}

static void PutUtf8(uint32_t code)
{
    std::string out;
    AppendUtf8(&out, code);
    fwrite(out.data(), 1, out.size(), stdout);
}

static uint8_t Printable(uint8_t byte)
{
    return byte < 32 || byte == 127 ? '?' : byte;
}

std::string ConPrintable(const std::string &text)
{
    std::string shown = text;
    for (char &c : shown)
        c = char(Printable(uint8_t(c)));
    return shown;
}

// One byte onto the screen at the cursor, and out as UTF-8. The line end is the one
// control byte a text may hold (ConPrintable).
static void PutByte(uint8_t byte)
{
    if (byte == '\n') {
        NewLine();
        fputc('\n', stdout);
        return;
    }
    byte = Printable(byte);
    con.cells[con.row][con.column] = byte;
    if (++con.column == 80)
        NewLine(); // the line wraps on the screen; the output stream needs no break
    uint32_t code = Cp737ToUnicode(byte);
    PutUtf8(code != 0 ? code : '?');
}

static void Write(const char *text)
{
    if (!con.ready)
        Blank();
    for (const char *p = text; *p; p++)
        PutByte(uint8_t(*p));
    fflush(stdout);
    Changed();
}

// Backspace in a line being read: the character before the cursor goes, on the screen
// and on the terminal.
static void Rubout()
{
    if (con.column > 0)
        con.column--;
    con.cells[con.row][con.column] = ' ';
    fputs("\b \b", stdout);
    fflush(stdout);
    Changed();
}

void ConClearScreen()
{
    Blank();
    Changed();
}

void ConWrite(const char *text)
{
    Write(text);
}

void ConWriteLn(const char *text)
{
    Write(text);
    Write("\n");
}

void ConWriteInt(long value)
{
    char digits[24];
    snprintf(digits, sizeof digits, "%ld", value);
    Write(digits);
}

void WriteGreek(const char *utf8)
{
    char text[256];
    Utf8ToCp737(utf8, text, sizeof text);
    ConWrite(text);
}

void ConBeep()
{
    fputc(7, stdout);
    fflush(stdout);
    HostBeep();
}

int ConReadLine(char *buf, int max)
{
    int length = 0;
    for (;;) {
        uint8_t key = ConReadKey();
        if (key == 0) {
            ConReadKey(); // an extended key has no character to take
            continue;
        }
        if (key == 13) {
            Write("\n");
            break;
        }
        if (key == 8) {
            if (length > 0) {
                length--;
                Rubout();
            }
            continue;
        }
        if (length < max - 1) {
            buf[length++] = char(key);
            char echo[2] = {char(key), 0};
            Write(echo);
        }
    }
    if (max > 0)
        buf[length] = 0;
    return length;
}

const uint8_t *ConScreenCells()
{
    if (!con.ready)
        Blank();
    return &con.cells[0][0];
}

uint64_t ConScreenVersion()
{
    return con.version;
}
