// feed.cpp: the front ends' way into the machine (mouse, keys, requests) and
// out of it (what the screen shows, and its colours).
#include "platform/feed.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/mouse.h"
#include <algorithm>
#include <deque>
#include <string>

const uint8_t PaletteRgb[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// ---- state ------------------------------------------------------------------------
static struct {
    bool close_requested;
    int close_unheeded; // polls since the pending close request was last looked at
    bool end_requested;
    bool open_requested;
    std::string open_name;
    bool open_dropped;
    std::deque<CommandRequest> edits;    // undo and redo fed at the latest poll
    std::deque<CommandRequest> commands; // the File keys not yet taken, oldest first
    std::string notice;                  // "" when none waits
    uint8_t text_pixels[350][640];       // the text screen as drawn at text_version
    uint64_t text_version;
    bool text_drawn;
    bool host_attention; // FeedHostAttention
} feed;
bool PollAttention;
uint32_t PollsAhead;
uint64_t PollNews;

// Whether a poll has more to do than ask the host: kept after every change of its cause.
static void MarkAttention()
{
    PollAttention =
        !feed.edits.empty() || feed.close_requested || feed.end_requested || feed.host_attention;
    PollNews++;
}

// ---- in ---------------------------------------------------------------------------
void FeedMouse(int x, int y, uint16_t buttons)
{
    MouseFeed(x, y, buttons);
}
void FeedKey(uint8_t byte)
{
    ConBufferKey(byte);
}

void FeedExtendedKey(uint8_t scancode)
{
    ConBufferKey(0);
    ConBufferKey(scancode);
}

void FeedCloseRequest()
{
    feed.close_requested = true;
    MarkAttention();
}

bool CloseRequested()
{
    feed.close_unheeded = 0;
    return feed.close_requested;
}

bool TakeCloseRequest()
{
    bool requested = CloseRequested();
    feed.close_requested = false;
    MarkAttention();
    return requested;
}

void FeedHostAttention(bool wanted)
{
    feed.host_attention = wanted;
    MarkAttention();
}

void FeedEndRequest()
{
    feed.end_requested = true;
    MarkAttention();
}

void PollAttended()
{
    if (!feed.edits.empty()) {
        feed.edits.clear();
        ConBeep();
    }
    MarkAttention();
    if (PollsAhead)
        PollsAhead--;
    else
        HostPoll();
    if (PollAttention)
        PollAfterHost();
}

void PollAfterHost()
{
    if (feed.close_requested && ++feed.close_unheeded > CloseUnheededPolls)
        feed.end_requested = true;
    if (!feed.end_requested)
        return;
    feed.end_requested = false; // an exit procedure that polls does not end it again
    feed.close_requested = false;
    MarkAttention();
    DosHalt(0);
}

void FeedOpenRequest(const char *name, bool dropped)
{
    feed.open_requested = true;
    feed.open_name = name;
    feed.open_dropped = dropped;
}

bool TakeOpenRequest(std::string *name, bool *dropped)
{
    if (!feed.open_requested)
        return false;
    feed.open_requested = false;
    *name = feed.open_name;
    *dropped = feed.open_dropped;
    return true;
}

void FeedCommandRequest(CommandRequest request)
{
    bool edit = request == UndoRequest || request == RedoRequest;
    (edit ? feed.edits : feed.commands).push_back(request);
    MarkAttention();
}

CommandRequest TakeEditRequest()
{
    if (feed.edits.empty())
        return NoCommandRequest;
    CommandRequest request = feed.edits.front();
    feed.edits.pop_front();
    MarkAttention();
    return request;
}

CommandRequest TakeCommandRequest()
{
    CommandRequest edit = TakeEditRequest();
    if (edit != NoCommandRequest)
        return edit;
    if (feed.commands.empty())
        return NoCommandRequest;
    CommandRequest request = feed.commands.front();
    feed.commands.pop_front();
    return request;
}

void FeedNotice(const std::string &text)
{
    feed.notice = text;
}

bool TakeNotice(std::string *text)
{
    if (feed.notice.empty())
        return false;
    text->swap(feed.notice);
    feed.notice.clear();
    return true;
}

// ---- out --------------------------------------------------------------------------
static void DrawTextScreen()
{
    const uint8_t *cells = ConScreenCells();
    for (int row = 0; row < 25; row++)
        for (int column = 0; column < 80; column++) {
            const uint8_t *glyph = Vga14Font[cells[row * 80 + column]];
            for (int y = 0; y < 14; y++)
                for (int x = 0; x < 8; x++)
                    feed.text_pixels[row * 14 + y][column * 8 + x] =
                        glyph[y] & (0x80 >> x) ? LIGHTGRAY : BLACK;
        }
}

const uint8_t *ShownPixels()
{
    if (GraphActive())
        return GraphPage(GraphVisualPage());
    if (!feed.text_drawn || feed.text_version != ConScreenVersion()) {
        DrawTextScreen();
        feed.text_version = ConScreenVersion();
        feed.text_drawn = true;
    }
    return &feed.text_pixels[0][0];
}

uint64_t ShownVersion()
{
    // Both counters only grow, so their sum moves when either does; the top bit tells
    // the two screens apart in case a mode change alone changes what is shown.
    uint64_t sum = GraphShownVersion() + ConScreenVersion();
    return GraphActive() ? sum : sum | 1ull << 63;
}
