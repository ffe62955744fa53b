// host_web.cpp: the machine in a web page (with web/page.js). It
//  - puts the shown page into <canvas id="screen"> (640x350, scaled to 4:3 by the page's
//    style with sharp pixels): one putImageData of the rows that changed, at most ~60
//    times a second, only when something changed;
//  - maps the pointer from CSS pixels to 640x350; a press starts on the canvas, a
//    release counts anywhere; a finger's taps, long presses and drags come from page.js,
//    which asks where a menu title is, and so does the text of its field for a touch
//    screen's keyboard; once a finger lets go the arrow rests where it covers nothing;
//  - takes the page's Undo and Redo buttons, and names the node file an uploaded
//    circuit lacks;
//  - turns keys into code page 737 bytes and PC scan codes (host_web_input.cpp), and
//    leaves the browser's own shortcuts to it; Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z undo and
//    redo, Ctrl+S and Ctrl+O save and open, F1 opens the guide, Alt+Enter toggles full
//    screen, F12 downloads the screen as a PNG, Ctrl+P and Ctrl+T print the circuit and
//    download the run's chart (web_pictures.cpp); Tab is the page's unless a field is open;
//  - sounds the beep as a 0.1 s tone of 800 Hz through Web Audio;
//  - gives the browser its turn at every poll that finds nothing new, sleeping until an
//    event comes or a while has passed, and every 16 ms while busy (at the poll after); paces a
//    busy run whose picture has stayed the same for 100 ms as the window does; the program's own
//    blocking loops stay as they are (Asyncify);
//  - keeps the program's directory, /state with the recovery copy and the settings
//    folder (~/.config, with the page's two checkboxes in its file) in IndexedDB:
//    every fsync, the end of each step of a Save or a copy, waits until they are stored;
//  - opens a .cir dropped on the canvas, runs a .check put or dropped there, shows the
//    program's title as the page's, and tells the page about unsaved changes so that
//    leaving it asks first.
#include "front/host_web.h"
#include "files/circuit_names.h"
#include "front/changed_rows.h"
#include "front/host_web_input.h"
#include "front/pacing.h"
#include "front/web_pictures.h"
#include "platform/cp737.h"
#include "platform/feed.h"
#include "platform/host.h"
#include "platform/linux_path.h"
#include "platform/steady_clock.h"
#include "platform/wall_clock.h"
#include "shell/check_box.h"
#include "shell/main_loop.h"
#include "shell/menus.h"
#include "shell/settings.h"
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <string>

enum {
    ScreenW = 640,
    ScreenH = 350,
    QuietMostMs = 50, // longest sleep of a paced run, whose timers may change the picture
};
constexpr double YieldIntervalMs = 16; // longest stretch without the browser's turn

// ---- the page's side ------------------------------------------------------------------
// Sleeps up to ms (0: only lets the browser run its waiting tasks); an event wakes it.
EM_JS(void, WebWait, (int ms),
      { Asyncify.handleSleep(function(wakeUp) { Module.talvenSleep(ms, wakeUp); }); });
// The events queued by the callbacks wake the sleep once their handler is over.
EM_JS(void, WebWake, (), { Module.talvenWakeSoon(); });
// Stores the directory in IndexedDB; 1 when it is stored.
EM_JS(int, WebStore, (),
      { return Asyncify.handleSleep(function(wakeUp) { Module.talvenStore(wakeUp); }); });
EM_JS(void, WebPresent, (const uint32_t *rgba, int top, int bottom),
      { Module.talvenPresent(rgba, top, bottom); });
EM_JS(void, WebBeep, (), { Module.talvenBeep(); });
EM_JS(void, WebSetTitle, (const char *utf8), { Module.talvenTitle(UTF8ToString(utf8)); });
EM_JS(void, WebSetCircuit, (const char *file, const char *nodes, int unsaved),
      { Module.talvenCircuit(UTF8ToString(file), UTF8ToString(nodes), unsaved != 0); });
EM_JS(void, WebScreenshot, (), { Module.talvenScreenshot(); });
EM_JS(void, WebFullScreen, (), { Module.talvenFullScreen(); });
EM_JS(void, WebOpenGuide, (), { Module.talvenGuide(); });
// What the program waits for from the keyboard (HostKeyWait): the page's text field takes
// the focus while it is typed text, and a tap stands for a key while it is any key.
EM_JS(void, WebKeyboard, (int wait), { Module.talvenKeyboard(wait); });
// The page's checkboxes as the settings file left them.
EM_JS(void, WebShowSettings, (int live_marks, int momentary),
      { Module.talvenSettings(live_marks != 0, momentary != 0); });
EM_JS(void, WebRunEnded, (double start_ms, double polls),
      { Module.talvenRunEnded(start_ms, polls); });
// Mounts the program's directory and /state from IndexedDB, puts in the example circuits
// the directory lacks and makes it the current directory.
EM_JS(void, WebLoadFiles, (),
      { Asyncify.handleSleep(function(wakeUp) { Module.talvenLoadFiles(wakeUp); }); });

// ---- state ----------------------------------------------------------------------------
struct Event {
    enum Kind { Mouse, Key, Extended, Command, Open, Check, Setting, Rest } kind;
    int x, y;
    uint16_t buttons;
    bool alone; // a touch's step: the program gets it alone, as a button change
    uint8_t code;
    CommandRequest command;
    std::string name;
};

static struct {
    std::deque<Event> events; // from the callbacks, taken in order by the polls
    uint16_t buttons;         // as the latest callback left them: bit 0 left, bit 1 right
    uint16_t buttons_fed;     // as the latest event fed to the driver left them

    uint64_t presented_version;              // ShownVersion() of the picture on the canvas
    uint8_t uploaded[ScreenH][ScreenW];      // the colour numbers the canvas holds
    uint32_t rgba[ScreenH][ScreenW];         // the canvas's pixels, R G B A in memory
    bool upload_all = true;                  // nothing is on the canvas yet
    double yielded_ms;                       // when the browser last had its turn
    uint64_t seen_version;                   // ShownVersion() at the latest poll
    bool busy;                               // a run is scanning (HostSetBusy)
    double busy_since_ms;                    // when it began
    uint64_t busy_since_polls;               // polls before it began
    std::string circuit_file, circuit_nodes; // as the program last told them (HostSetCircuit)
    HostKeyWait key_wait;                    // what the program waits for from the keyboard
    Pacing pacing; // the batches of polls, the picture's pace and the quiet run's
    bool button_changed;
    bool turn_owed;        // a busy poll left the browser's turn to the next poll
    double turn_owed_ms;   // and the sleep it would have taken
    bool settings_changed; // by a checkbox of the page: the settings file is to be stored
} host;

static void Queue(Event event)
{
    host.events.push_back(std::move(event));
    WebWake();
}

// ---- picture --------------------------------------------------------------------------
// Brings the canvas up to date with the shown picture: only rows that changed are
// converted and put, and when none did, nothing is.
static void Present(double now)
{
    PictureChecked(host.pacing, now);
    host.presented_version = ShownVersion();
    const uint8_t *pixels = ShownPixels();
    int top = 0, bottom = ScreenH;
    if (!host.upload_all)
        ChangedRows(host.uploaded, pixels, &top, &bottom);
    if (top == bottom)
        return;
    PictureChanged(host.pacing, now);
    uint32_t colours[16];
    for (int c = 0; c < 16; c++)
        colours[c] =
            0xFF000000u | PaletteRgb[c][2] << 16 | PaletteRgb[c][1] << 8 | PaletteRgb[c][0];
    for (int y = top; y < bottom; y++)
        for (int x = 0; x < ScreenW; x++)
            host.rgba[y][x] = colours[pixels[y * ScreenW + x] & 15];
    memcpy(host.uploaded[top], pixels + top * ScreenW, size_t(bottom - top) * ScreenW);
    host.upload_all = false;
    WebPresent(&host.rgba[0][0], top, bottom);
}

// Presents a changed picture unless the last look at one was too recent. Returns the
// milliseconds until a pending picture is due: 0 when none is pending.
static int PresentIfDue(double now)
{
    bool pending = ShownVersion() != host.presented_version || host.upload_all;
    double due_in = PresentIfDue(host.pacing, now, pending, Present);
    return due_in ? int(due_in) + 1 : 0;
}

// ---- callbacks ------------------------------------------------------------------------
// The canvas as shown: left, top, width, height in CSS pixels of the viewport.
EM_JS(void, WebCanvasRect, (double *rect), {
    var r = Module.canvas.getBoundingClientRect();
    HEAPF64.set([ r.left, r.top, r.width, r.height ], rect >> 3);
});

static void QueuePointer(double client_x, double client_y, uint16_t buttons, bool alone)
{
    double r[4];
    WebCanvasRect(r);
    Event ev = {Event::Mouse, 0, 0, buttons, alone, 0, NoCommandRequest, {}};
    WebPointer(client_x - r[0], client_y - r[1], r[2], r[3], &ev.x, &ev.y);
    Queue(std::move(ev));
}

static void QueueMouse(const EmscriptenMouseEvent *e, uint16_t buttons)
{
    QueuePointer(e->clientX, e->clientY, buttons, false);
}

static EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent *e, void *)
{
    uint16_t bit = WebButtonBit(e->button);
    if (!bit)
        return EM_FALSE;
    host.buttons |= bit;
    QueueMouse(e, host.buttons);
    return EM_TRUE;
}

static EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent *e, void *)
{
    uint16_t bit = WebButtonBit(e->button);
    if (!(host.buttons & bit))
        return EM_FALSE; // a press that began off the canvas
    host.buttons &= uint16_t(~bit);
    QueueMouse(e, host.buttons);
    return EM_TRUE;
}

static EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent *e, void *)
{
    QueueMouse(e, host.buttons);
    return EM_FALSE;
}

static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent *e, void *)
{
    WebKey key =
        WebKeyFor(e->key, {bool(e->ctrlKey), bool(e->altKey), bool(e->shiftKey), bool(e->metaKey)});
    Event ev = {Event::Key, 0, 0, 0, false, 0, NoCommandRequest, {}};
    switch (key.kind) {
    case WebKeyIgnored:
        return EM_FALSE;
    case WebKeyBytes:
        // Tab moves between the page's controls, except while a box of the program wants
        // typed text.
        if (key.bytes[0] == 9 && host.key_wait != HostTextWait)
            return EM_FALSE;
        for (const char *p = key.bytes; *p; p++) {
            ev.code = uint8_t(*p);
            Queue(ev);
        }
        return EM_TRUE;
    case WebKeyExtended:
        ev.kind = Event::Extended;
        ev.code = key.code;
        Queue(ev);
        return EM_TRUE;
    case WebKeyUndo:
    case WebKeyRedo:
        ev.kind = Event::Command;
        ev.command = key.kind == WebKeyUndo ? UndoRequest : RedoRequest;
        Queue(ev);
        return EM_TRUE;
    case WebKeyScreenshot:
        if (!e->repeat) {
            Present(emscripten_get_now());
            WebScreenshot();
        }
        return EM_TRUE;
    case WebKeyFullScreen:
        if (!e->repeat)
            WebFullScreen();
        return EM_TRUE;
    case WebKeyPrint:
    case WebKeyChart:
        if (!e->repeat)
            WebPictureKey(key.kind == WebKeyPrint);
        return EM_TRUE;
    case WebKeySave:
    case WebKeyOpen:
        ev.kind = Event::Command;
        ev.command = key.kind == WebKeySave ? SaveRequest : OpenRequest;
        if (!e->repeat)
            Queue(ev);
        return EM_TRUE;
    case WebKeyGuide:
        if (!e->repeat)
            WebOpenGuide(); // in the key's own handler: a new tab needs the user's gesture
        return EM_TRUE;
    }
    return EM_FALSE;
}

// A circuit's element file dropped on the canvas, already written into the current
// directory by the page: it waits for the main loop as the window's dropped file does.
extern "C" EMSCRIPTEN_KEEPALIVE void WebDropped(const char *name)
{
    Queue({Event::Open, 0, 0, 0, false, 0, NoCommandRequest, name});
}

// A check put into the current directory by the page: it runs once control is back in
// the main loop, after a circuit dropped with it is opened.
extern "C" EMSCRIPTEN_KEEPALIVE void WebCheck(const char *name)
{
    Queue({Event::Check, 0, 0, 0, false, 0, NoCommandRequest, name});
}

// A checkbox of the page: a setting (settings.h) by its name, on or off. It is kept in
// the settings file at the next poll, as the program's other file changes are.
extern "C" EMSCRIPTEN_KEEPALIVE void WebSetting(const char *name, int on)
{
    Queue({Event::Setting, on, 0, 0, false, 0, NoCommandRequest, name});
}

// A step of a finger on the canvas (page.js tells taps, long presses and drags apart):
// the pointer at a place of the viewport with these buttons. Each step reaches the
// program alone, so that the pointer is seen where it went before a button goes down.
extern "C" EMSCRIPTEN_KEEPALIVE void WebTouch(double client_x, double client_y, int buttons)
{
    QueuePointer(client_x, client_y, uint16_t(buttons), true);
}

// A finger has let go of the canvas: once the program has taken its steps, the arrow
// goes where it covers nothing, unless it would close a menu box by leaving it.
extern "C" EMSCRIPTEN_KEEPALIVE void WebFingerLifted()
{
    Queue({Event::Rest, 0, 0, 0, true, 0, NoCommandRequest, {}});
}

// Whether a finger at a place of the viewport is on a menu title, where moving drags
// into the menu.
extern "C" EMSCRIPTEN_KEEPALIVE int WebOnMenuTitle(double client_x, double client_y)
{
    double r[4];
    WebCanvasRect(r);
    int x, y;
    WebPointer(client_x - r[0], client_y - r[1], r[2], r[3], &x, &y);
    return OnMenuTitle(x, y);
}

// The page's Undo and Redo buttons, as Ctrl+Z and Ctrl+Y.
extern "C" EMSCRIPTEN_KEEPALIVE void WebHistoryButton(int redo)
{
    Queue({Event::Command, 0, 0, 0, false, 0, redo ? RedoRequest : UndoRequest, {}});
}

// For a file the page has just put into the current directory: the node file a circuit
// would open without ("" for none), for the page to say so.
extern "C" EMSCRIPTEN_KEEPALIVE const char *WebMissingNodeFile(const char *name)
{
    static std::string missing;
    missing = MissingNodeFile(name);
    return missing.c_str();
}

// Text from the page's own text field, which a touch screen's keyboard types into: each
// character is a key.
extern "C" EMSCRIPTEN_KEEPALIVE void WebTyped(const char *utf8)
{
    char bytes[256];
    Utf8ToCp737(utf8, bytes, sizeof bytes);
    Event ev = {Event::Key, 0, 0, 0, false, 0, NoCommandRequest, {}};
    for (const char *p = bytes; *p; p++) {
        ev.code = uint8_t(*p);
        Queue(ev);
    }
}

// ---- events ---------------------------------------------------------------------------
// Takes the waiting events; true when there was any. A button change ends the batch, so
// that a press and its release never reach the driver between two polls of the program.
static bool PumpEvents()
{
    bool fresh = false;
    while (!host.events.empty()) {
        Event ev = std::move(host.events.front());
        host.events.pop_front();
        fresh = true;
        switch (ev.kind) {
        case Event::Mouse: {
            bool changed = ev.buttons != host.buttons_fed;
            host.buttons_fed = ev.buttons;
            FeedMouse(ev.x, ev.y, ev.buttons);
            if (changed || ev.alone) {
                host.button_changed = true;
                return true;
            }
            break;
        }
        case Event::Key:
            FeedKey(ev.code);
            break;
        case Event::Extended:
            FeedExtendedKey(ev.code);
            break;
        case Event::Command:
            FeedCommandRequest(ev.command);
            break;
        case Event::Open:
            FeedDroppedPath(ev.name.c_str());
            break;
        case Event::Check:
            CheckWhenReady(ProgramPath(ev.name.c_str()).c_str());
            break;
        case Event::Setting:
            host.settings_changed |= SetSetting(ev.name.c_str(), ev.x != 0);
            break;
        case Event::Rest: {
            int x, y;
            if (ArrowRestingPlace(&x, &y)) {
                FeedMouse(x, y, host.buttons_fed);
                return true;
            }
            break;
        }
        }
    }
    return fresh;
}

// ---- files ----------------------------------------------------------------------------
// Every change of the program's files ends with an fsync (dos.cpp). This one takes the C
// library's place, which has nothing to do for the page's files in memory: it stores the
// directory in IndexedDB and returns once it is there, so a Save waits for it.
extern "C" int fsync(int)
{
    if (WebStore())
        return 0;
    errno = EIO;
    return -1;
}

// ---- host.h ---------------------------------------------------------------------------
// The browser's turn: the settings stored if they changed, the picture presented, then
// a sleep of up to ms.
static void GiveTurn(double now, double ms)
{
    if (host.settings_changed) {
        host.settings_changed = false;
        SaveUserSettings();
    }
    Present(now);
    WebWait(int(std::ceil(ms)));
    host.yielded_ms = emscripten_get_now();
}

// The last poll of each batch: out of line. The others, which a run makes millions of
// times a second, are handed out ahead: a decrement each in the machine's poll, with no
// call. A hand-out ends where this poll must come: at the batch's end, or at a cut. A
// busy run's polls may come from a stretch of the run that never sleeps (the page's build
// leaves it out of the sleeping machinery): such a poll gives the browser its turn at the
// next poll instead, which the stretch leaves for as it does for any poll with more to
// do, and the batch goes on after it. The events are taken at the same polls as without
// the wait.
[[gnu::noinline]] static void PollHost()
{
    if (host.turn_owed) {
        host.turn_owed = false;
        FeedHostAttention(false);
        GiveTurn(emscripten_get_now(), host.turn_owed_ms);
        if (ResumeBatch(host.pacing))
            return;
    }
    bool busy = host.busy;
    NextBatch(host.pacing, PagePacing, busy);
    double now = emscripten_get_now();
    uint64_t version = ShownVersion();
    bool events = PumpEvents();
    bool fresh = events || version != host.seen_version;
    host.seen_version = version;
    if (fresh)
        SomethingNew(host.pacing, now);
    if (host.button_changed) {
        // The next events wait until the program has surely seen this button change.
        host.button_changed = false;
        HoldBatch(host.pacing);
    }
    if (busy || fresh) {
        double pause = QuietPause(host.pacing, PagePacing, now, busy, events, QuietMostMs);
        if (pause <= 0 && now - host.yielded_ms < YieldIntervalMs && !host.settings_changed)
            return;
        if (busy) {
            host.turn_owed = true;
            host.turn_owed_ms = pause;
            CutBatch(host.pacing);
            FeedHostAttention(true);
            return;
        }
        GiveTurn(now, pause);
    } else {
        // Nothing new: sleep until an event comes, the pending picture is due, or a while.
        int wait = PresentIfDue(now);
        WebWait(wait ? wait : int(IdleWait(host.pacing, PagePacing, now)));
        host.yielded_ms = emscripten_get_now();
    }
}

void HostPoll()
{
    PollHost();
    PollsAhead = uint32_t(HandOutBatch(host.pacing));
}

void HostPresent()
{
    PresentIfDue(emscripten_get_now());
}

void HostBeep()
{
    WebBeep();
}

uint32_t HostClockHundredths()
{
    return WallClockHundredths();
}
uint64_t HostSteadyHundredths()
{
    return SteadyClockHundredths();
}

bool HostHasDisplay()
{
    return true;
}

bool HostHasMouse()
{
    return true;
}

void HostSetTitle(const char *utf8)
{
    WebSetTitle(utf8);
}

// The page names the circuit's files for download, and asks before leaving unsaved changes.
void HostSetCircuit(const char *file, const char *nodes, bool unsaved)
{
    host.circuit_file = file;
    host.circuit_nodes = nodes;
    WebSetCircuit(file, nodes, unsaved);
}

// Each busy spell is a measure on the page's performance timeline, with its polls (two
// an item scanned), for the browser's developer tools.
void HostSetBusy(bool busy)
{
    uint64_t polls = PollsMade(host.pacing) - PollsAhead; // those handed out count as made
    if (busy && !host.busy) {
        RunBegins(host.pacing);
        host.busy_since_ms = emscripten_get_now();
        host.busy_since_polls = polls;
    } else if (!busy && host.busy) {
        WebRunEnded(host.busy_since_ms, double(polls - host.busy_since_polls));
    }
    host.busy = busy;
}

void HostKeyboardWait(HostKeyWait wait)
{
    host.key_wait = wait;
    WebKeyboard(wait);
}

void HostEnd(int)
{
    Present(emscripten_get_now()); // the listing stays on the canvas
    // Nothing is left to lose: leaving the page asks nothing.
    WebSetCircuit(host.circuit_file.c_str(), host.circuit_nodes.c_str(), false);
}

// ---- start ----------------------------------------------------------------------------
void HostWebStart()
{
    WebLoadFiles();
    LoadUserSettings();
    WebShowSettings(SettingOn("live-marks"), SettingOn("momentary"));
    const char *screen = "#screen";
    emscripten_set_mousedown_callback(screen, nullptr, false, OnMouseDown);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, OnMouseUp);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false,
                                      OnMouseMove);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false, OnKeyDown);
    host.yielded_ms = emscripten_get_now();
}
