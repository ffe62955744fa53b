// feed.h: how a front end feeds the machine and reads what it shows.
#pragma once
#include "platform/host.h"
#include <cstdint>
#include <string>

// ---- in -------------------------------------------------------------------------------
void FeedMouse(int x, int y, uint16_t buttons); // the driver clamps to its ranges
void FeedKey(uint8_t byte);                     // a character key
void FeedExtendedKey(uint8_t scancode);         // a key with no character: 0, then the code
void FeedCloseRequest();                        // the user closed the window, or SIGINT
// Placement, wiring and a run end on a close request; the main loop takes it and asks
// (Exit's question). One that no call of CloseRequested looks at for CloseUnheededPolls
// polls is held up by a box or a menu: it ends the program at that poll as an end
// request does.
bool CloseRequested();
bool TakeCloseRequest(); // true once for each request: the main loop's
enum { CloseUnheededPolls = 16 };
// SIGTERM, SIGHUP: the program ends at the next poll, whatever has control, without a
// question: through DosHalt, whose exit procedures keep what must be kept.
void FeedEndRequest();
// Every poll of the machine (a mouse read, a key test or read): the front end's
// HostPoll, then an end that is due. With nothing pending, a compare either side of the
// host's poll; a poll the host handed out ahead, a compare and a decrement.
extern bool PollAttention; // an edit to refuse, a close or an end request, or the host, waits
// The host has something to do at its next poll that it could not do at this one (the
// page's turn for the browser, which a loop that never sleeps must first leave): the
// poll has more to do than ask the host until the host says it is done.
void FeedHostAttention(bool wanted);
// Polls the host has handed out ahead, which it need not see: each is made at its place
// as a decrement, with no call, and the poll after the last of them calls the host
// again. Only the host sets it, in HostPoll; one that hands out none sees every poll.
// Input comes in only when the host is called; a request fed between polls is still
// taken at the next poll, whose PollAttention is tested either way.
extern uint32_t PollsAhead;
// Moves whenever anything may have come in: a key, a change of the mouse or of its
// driver, a change of PollAttention. A loop that finds it where it was before a poll
// knows that the poll brought nothing, with one compare.
extern uint64_t PollNews;
// A poll while PollAttention holds: the edits fed at the latest poll refused, the poll as
// below, then an end that is due.
void PollAttended();
void PollAfterHost(); // an end that is due
inline void MachinePoll()
{
    if (PollAttention) [[unlikely]] {
        PollAttended();
        return;
    }
    // Laid out for a host that sees every poll, whose HostPoll the link may inline; a poll
    // handed out ahead still costs no call, only a jump there and back.
    if (PollsAhead) [[unlikely]] {
        PollsAhead--; // no host ran: nothing can have come due
        return;
    }
    HostPoll();
    if (PollAttention) [[unlikely]]
        PollAfterHost();
}
// A circuit to open, by a name in the program's form: from the command line, or a file
// dropped on the window (dropped). A later one replaces one not yet taken.
void FeedOpenRequest(const char *name, bool dropped);
// The main loop takes it at the start of a pass: false when none waits.
bool TakeOpenRequest(std::string *name, bool *dropped);
// Commands given from outside the picture, never keys. Undo and redo (the window's
// Ctrl+Z and Ctrl+Y, the replay's steps) are taken at once where an edit can happen: by
// the main loop, and by the placement and wiring modes between their clicks, before the
// next poll. One still there at the next poll came while a box, a menu or a run had
// control: it is refused with a beep, never kept for later. The File commands of the
// usual keys (Ctrl+S, Ctrl+O, Ctrl+N, Ctrl+Q) and F5's check wait, in the order given,
// until the main loop takes them at the start of a pass, one a pass.
enum CommandRequest {
    NoCommandRequest,
    UndoRequest,
    RedoRequest,
    SaveRequest,
    OpenRequest,
    NewRequest,
    ExitRequest,
    CheckAgainRequest, // F5: the last check again
};
void FeedCommandRequest(CommandRequest request);
CommandRequest TakeCommandRequest(); // the main loop's: NoCommandRequest when none waits
CommandRequest TakeEditRequest();    // undo or redo alone, for the modes
// What a command from outside the picture did (the window's Ctrl+P and Ctrl+T), for the
// program's message box: a later one replaces one not yet taken. The main loop takes it
// at the start of a pass; false when none waits.
void FeedNotice(const std::string &text);
bool TakeNotice(std::string *text);

// ---- out ------------------------------------------------------------------------------
// What the screen shows now: the visual page in a graphics mode, else the text
// screen drawn in 8x14 cells, light grey on black. 350 rows of 640 colour numbers.
const uint8_t *ShownPixels();
uint64_t ShownVersion(); // changes whenever what is shown may have changed

// The sixteen colours as RGB.
extern const uint8_t PaletteRgb[16][3];
