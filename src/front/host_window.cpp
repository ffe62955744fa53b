// host_window.cpp: the machine in an SDL window. It
//  - shows the shown page in the largest 4:3 rectangle of a resizable window
//    (letterboxed), scaled nearest-neighbour by whole factors and filtered the rest of
//    the way, presented when its pixels changed, at most ~60 Hz, converting only the
//    rows that changed;
//  - maps the host mouse back to 640x350 and hides the host cursor over the picture;
//  - turns text input into code page 737 bytes and other keys into PC scan codes;
//    Alt+Enter toggles full screen, F12 writes the shown screen as talven-NNNN.png;
//    Ctrl+P writes the circuit's drawing as NAME.pdf beside it, Ctrl+T the last run's
//    timing chart as NAME-chart.pdf (print_command.h), and the program says what was
//    done in its message box;
//  - sounds the beep as a 0.1 s tone of 800 Hz, or not at all without a sound device;
//  - sleeps between polls that find nothing new, unless a simulation run is busy;
//    paces a busy run whose picture has stayed the same for 100 ms;
//  - turns closing the window and SIGINT into a close request, SIGTERM and SIGHUP into
//    an end request, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z into undo and redo requests, and
//    Ctrl+S, Ctrl+O, Ctrl+N and Ctrl+Q into requests for the File commands, F5 into the
//    request for the last check again; F1 opens the guide with xdg-open;
//  - gives the window the program's icon, compiled in;
//  - turns a file dropped on the window (a circuit, a check) into an open request, and
//    shows the title the program sets;
//  - without a display, says why on standard error and reads the terminal as the
//    keyboard (the text screen already reaches standard output).
#include "front/host_window.h"
#include "front/changed_rows.h"
#include "front/pacing.h"
#include "front/window_icon.h"
#include "platform/console.h"
#include "platform/cp737.h"
#include "platform/dos.h"
#include "platform/feed.h"
#include "platform/host.h"
#include "platform/linux_path.h"
#include "platform/png_file.h"
#include "platform/steady_clock.h"
#include "platform/wall_clock.h"
#include "shell/print/print_command.h"
#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <semaphore.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

enum {
    ScreenW = 640,
    ScreenH = 350,
    PumpIntervalMs = 1, // events are taken at most this often while busy
    ToneRate = 22050,
    ToneSamples = ToneRate / 10, // 0.1 s
    ToneHz = 800,
};

// ---- state ----------------------------------------------------------------------------
static struct {
    SDL_Window *window;
    SDL_Renderer *renderer;
    SDL_Texture *texture; // the picture at its own size
    SDL_Texture *sharp;   // the picture scaled by whole factors (SharpTexture)
    int sharp_w, sharp_h;
    SDL_AudioDeviceID audio; // 0: no sound device, the beep is silent
    int16_t tone[ToneSamples];
    bool display;
    bool offscreen; // graphics in memory with no window: --export
    bool fullscreen;
    bool cursor_shown;

    uint64_t presented_version;         // ShownVersion() of the picture on the window
    uint8_t uploaded[ScreenH][ScreenW]; // the colour numbers the texture holds
    bool upload_all;                    // the texture's contents are not known: convert every row
    uint64_t seen_version;              // ShownVersion() at the latest poll
    bool stale;                         // the window needs drawing again whatever the version
    uint64_t pumped_ms;
    bool busy;            // a run is scanning (HostSetBusy)
    Pacing pacing;        // the batches of polls, the picture's pace and the quiet run's
    bool button_changed;  // the latest events changed a button: the program gets it alone
    uint16_t buttons;     // bit 0 left, bit 1 right
    int mouse_x, mouse_y; // in screen pixels

    // without a display
    char no_display[256]; // why, told once at the first poll: after the text screen's lines
    bool term_raw;
    bool term_ended; // standard input is at its end: Escape at every later poll
    termios term_saved;
    char utf8[8]; // an incomplete UTF-8 sequence from the terminal
    int utf8_length;
} host;

// Signals of each kind come so far: SIGINT, a close; SIGTERM and SIGHUP, an end.
static volatile sig_atomic_t CloseSignals, EndSignals;
static bool CloseFed, EndFed; // the first of each kind has reached the program
static sem_t SignalWake;      // posted at each first signal of a kind

// ---- signals --------------------------------------------------------------------------
// The first SIGINT asks the program to close, the first SIGTERM or SIGHUP to end (the
// session is ending, and a close asked before it does not hold the end up); a second
// one of a kind ends it at once, the terminal put back first.
static void OnSignal(int number)
{
    volatile sig_atomic_t *count = number == SIGINT ? &CloseSignals : &EndSignals;
    if (*count == 0) {
        *count = 1;
        sem_post(&SignalWake);
        return;
    }
    if (host.term_raw)
        tcsetattr(STDIN_FILENO, TCSANOW, &host.term_saved);
    signal(number, SIG_DFL);
    raise(number);
}

// A window asleep until its next event takes a signal at once: a handler cannot reach
// SDL's queue, so this thread puts an event in it for each signal the handler tells of.
static int WakeOnSignals(void *)
{
    for (;;) {
        if (sem_wait(&SignalWake) != 0)
            continue;
        SDL_Event ev = {};
        ev.type = SDL_USEREVENT;
        SDL_PushEvent(&ev);
    }
}

static void CatchSignals()
{
    sem_init(&SignalWake, 0, 0);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// ---- picture --------------------------------------------------------------------------
// The largest 4:3 rectangle centred in a w x h area.
static SDL_Rect PictureRect(int w, int h)
{
    SDL_Rect r;
    if (w * 3 > h * 4) {
        r.h = h;
        r.w = h * 4 / 3;
    } else {
        r.w = w;
        r.h = w * 3 / 4;
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

// Converts rows [top, bottom) of the picture into the texture; false when the texture
// could not be had. The texture is R, G, B, A bytes in memory, the layout OpenGL takes
// without converting it again.
static bool Upload(const uint8_t *pixels, int top, int bottom)
{
    SDL_Rect rows = {0, top, ScreenW, bottom - top};
    void *texels;
    int pitch;
    if (SDL_LockTexture(host.texture, &rows, &texels, &pitch) != 0)
        return false;
    uint32_t rgba[16];
    for (int c = 0; c < 16; c++)
        rgba[c] = 0xFF000000u | PaletteRgb[c][2] << 16 | PaletteRgb[c][1] << 8 | PaletteRgb[c][0];
    for (int y = top; y < bottom; y++) {
        uint32_t *row = (uint32_t *)((uint8_t *)texels + (y - top) * pitch);
        const uint8_t *from = pixels + y * ScreenW;
        for (int x = 0; x < ScreenW; x++)
            row[x] = rgba[from[x] & 15];
    }
    SDL_UnlockTexture(host.texture);
    memcpy(host.uploaded[top], pixels + top * ScreenW, size_t(bottom - top) * ScreenW);
    return true;
}

// The picture at a whole multiple of its size in each direction: the largest that fits
// the rectangle, or the picture's own size in a smaller one. Null when it cannot be had.
static SDL_Texture *SharpTexture(int w, int h)
{
    if (host.sharp && host.sharp_w == w && host.sharp_h == h)
        return host.sharp;
    if (host.sharp)
        SDL_DestroyTexture(host.sharp);
    host.sharp =
        SDL_CreateTexture(host.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    host.sharp_w = w;
    host.sharp_h = h;
    if (host.sharp)
        SDL_SetTextureScaleMode(host.sharp, SDL_ScaleModeLinear);
    return host.sharp;
}

// Draws the picture into dest: nearest-neighbour by whole factors, then the rest of the way
// filtered, so that every stroke of a line or letter is as wide as any other on the window.
static void DrawPicture(SDL_Rect dest)
{
    int w = ScreenW * SDL_max(1, dest.w / ScreenW);
    int h = ScreenH * SDL_max(1, dest.h / ScreenH);
    SDL_Texture *sharp = w == dest.w && h == dest.h ? nullptr : SharpTexture(w, h);
    if (sharp && SDL_SetRenderTarget(host.renderer, sharp) == 0) {
        SDL_RenderCopy(host.renderer, host.texture, nullptr, nullptr);
        SDL_SetRenderTarget(host.renderer, nullptr);
        SDL_RenderCopy(host.renderer, sharp, nullptr, &dest);
        return;
    }
    SDL_RenderCopy(host.renderer, host.texture, nullptr, &dest);
}

// Brings the window up to date with the shown picture. A run redraws much of the screen
// all the time, mostly with the same pixels: rows that did not change are not converted
// again, and when none did and the window needs no drawing, nothing is presented.
static void Present(double now)
{
    PictureChecked(host.pacing, now);
    host.presented_version = ShownVersion();
    const uint8_t *pixels = ShownPixels();
    int top = 0, bottom = ScreenH;
    if (!host.upload_all)
        ChangedRows(host.uploaded, pixels, &top, &bottom);
    if (top == bottom && !host.stale)
        return;
    if (top < bottom)
        PictureChanged(host.pacing, now);
    if (top < bottom && Upload(pixels, top, bottom))
        host.upload_all = false;
    int w, h;
    SDL_GetRendererOutputSize(host.renderer, &w, &h);
    SDL_SetRenderDrawColor(host.renderer, 0, 0, 0, 255);
    SDL_RenderClear(host.renderer);
    DrawPicture(PictureRect(w, h));
    SDL_RenderPresent(host.renderer);
    host.stale = false;
}

// Presents a changed picture unless the last look at one was too recent. Returns the
// milliseconds until a pending picture is due: 0 when none is pending.
static uint64_t PresentIfDue(uint64_t now)
{
    bool pending = ShownVersion() != host.presented_version || host.stale;
    return uint64_t(PresentIfDue(host.pacing, double(now), pending, Present));
}

static void WriteScreenshot()
{
    char name[32];
    for (int n = 1; n <= 9999; n++) {
        snprintf(name, sizeof name, "talven-%04d.png", n);
        if (access(name, F_OK) != 0) {
            WriteScreenPng(name, ShownPixels());
            return;
        }
    }
}

// ---- mouse ----------------------------------------------------------------------------
// Window coordinates to screen pixels; outside the picture they stick to its edge.
static void MapMouse(int wx, int wy)
{
    int w, h;
    SDL_GetWindowSize(host.window, &w, &h);
    SDL_Rect r = PictureRect(w, h);
    bool inside = wx >= r.x && wx < r.x + r.w && wy >= r.y && wy < r.y + r.h;
    if (inside == host.cursor_shown) {
        SDL_ShowCursor(inside ? SDL_DISABLE : SDL_ENABLE);
        host.cursor_shown = !inside;
    }
    int x = r.w > 0 ? (wx - r.x) * ScreenW / r.w : 0;
    int y = r.h > 0 ? (wy - r.y) * ScreenH / r.h : 0;
    host.mouse_x = SDL_clamp(x, 0, ScreenW - 1);
    host.mouse_y = SDL_clamp(y, 0, ScreenH - 1);
}

static uint16_t ButtonBit(uint8_t button)
{
    if (button == SDL_BUTTON_LEFT)
        return 1;
    if (button == SDL_BUTTON_RIGHT)
        return 2;
    return 0;
}

// ---- the guide ------------------------------------------------------------------------
// The guide as HTML: installed beside the program's share folder, or, in the build tree,
// next to the program.
static bool FindGuide(char *path, size_t size)
{
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return false;
    exe[n] = 0;
    char *slash = strrchr(exe, '/');
    if (!slash)
        return false;
    *slash = 0;
    const char *places[] = {"/../share/doc/talven/talven.html", "/guide/talven.html"};
    for (const char *place : places) {
        snprintf(path, size, "%s%s", exe, place);
        if (access(path, R_OK) == 0)
            return true;
    }
    return false;
}

// The desktop's browser shows the guide; the program does not wait for it.
static void OpenGuide()
{
    char path[4200];
    if (!FindGuide(path, sizeof path)) {
        HostBeep();
        return;
    }
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
        // the guides opened before, long done
    }
    char *argv[] = {(char *)"xdg-open", path, nullptr};
    pid_t pid;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ) != 0)
        HostBeep();
    posix_spawn_file_actions_destroy(&actions);
}

// ---- keyboard -------------------------------------------------------------------------
struct KeyCode {
    SDL_Scancode key;
    uint8_t code;
};
static const KeyCode ExtendedKeys[] = {
    {SDL_SCANCODE_UP, 72},     {SDL_SCANCODE_DOWN, 80},     {SDL_SCANCODE_LEFT, 75},
    {SDL_SCANCODE_RIGHT, 77},  {SDL_SCANCODE_HOME, 71},     {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_PAGEUP, 73}, {SDL_SCANCODE_PAGEDOWN, 81}, {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83}, {SDL_SCANCODE_F11, 133},
};
// With Num Lock on the keypad types digits, which come as text.
static const KeyCode KeypadKeys[] = {
    {SDL_SCANCODE_KP_8, 72},      {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_6, 77},      {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_9, 73},      {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
};

// The PC scan code of a key with no character; 0 for keys the program never gets.
static uint8_t ScanCode(SDL_Scancode key, bool num_lock)
{
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10)
        return uint8_t(59 + (key - SDL_SCANCODE_F1));
    for (const KeyCode &k : ExtendedKeys)
        if (k.key == key)
            return k.code;
    if (!num_lock)
        for (const KeyCode &k : KeypadKeys)
            if (k.key == key)
                return k.code;
    return 0;
}

static void KeyDown(const SDL_KeyboardEvent &key)
{
    SDL_Keycode sym = key.keysym.sym;
    bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (enter && (key.keysym.mod & KMOD_ALT)) {
        if (!key.repeat) {
            host.fullscreen = !host.fullscreen;
            SDL_SetWindowFullscreen(host.window,
                                    host.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        return;
    }
    if (sym == SDLK_F12) {
        if (!key.repeat)
            WriteScreenshot();
        return;
    }
    // Ctrl+P draws the circuit and Ctrl+T charts the last run as F12 takes the screen:
    // at once, even during a run, and no key for the program, which says what was done.
    if ((key.keysym.mod & KMOD_CTRL) && (sym == SDLK_p || sym == SDLK_t)) {
        if (!key.repeat)
            FeedNotice(sym == SDLK_p ? PrintCircuitBeside() : ChartRunBeside());
        return;
    }
    // Undo and redo are commands, not keys: the keyboard buffer never sees them, and
    // the text input of a held Ctrl carries no character.
    if ((key.keysym.mod & KMOD_CTRL) && (sym == SDLK_z || sym == SDLK_y)) {
        bool redo = sym == SDLK_y || (key.keysym.mod & KMOD_SHIFT);
        FeedCommandRequest(redo ? RedoRequest : UndoRequest);
        return;
    }
    // The File commands of the usual keys are commands too.
    if ((key.keysym.mod & KMOD_CTRL) && !(key.keysym.mod & (KMOD_ALT | KMOD_SHIFT))) {
        CommandRequest request = sym == SDLK_s   ? SaveRequest
                                 : sym == SDLK_o ? OpenRequest
                                 : sym == SDLK_n ? NewRequest
                                 : sym == SDLK_q ? ExitRequest
                                                 : NoCommandRequest;
        if (request != NoCommandRequest) {
            if (!key.repeat)
                FeedCommandRequest(request);
            return;
        }
    }
    // F5 is a command, as the File keys are: the last check again.
    if (sym == SDLK_F5) {
        if (!key.repeat)
            FeedCommandRequest(CheckAgainRequest);
        return;
    }
    // The guide changes nothing in the program: it opens at once, whatever has control.
    if (sym == SDLK_F1) {
        if (!key.repeat)
            OpenGuide();
        return;
    }
    if (enter)
        FeedKey(13);
    else if (sym == SDLK_BACKSPACE)
        FeedKey(8);
    else if (sym == SDLK_ESCAPE)
        FeedKey(27);
    else if (sym == SDLK_TAB)
        FeedKey(9);
    else if (uint8_t code = ScanCode(key.keysym.scancode, key.keysym.mod & KMOD_NUM))
        FeedExtendedKey(code);
}

static void FeedUtf8(const char *text)
{
    char bytes[64];
    Utf8ToCp737(text, bytes, sizeof bytes);
    for (const char *p = bytes; *p; p++)
        FeedKey(uint8_t(*p));
}

// ---- dropped files -------------------------------------------------------------------
// A dropped file waits for the main loop as a close request does; the program opens it
// when it is a circuit.
static void DropFile(const char *path)
{
    FeedDroppedPath(path);
}

// ---- events ---------------------------------------------------------------------------
// Takes the waiting events; true when there was any. A button change ends the batch, so
// that a press and its release never reach the driver between two polls of the program.
static bool PumpEvents()
{
    bool fresh = false;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        fresh = true;
        switch (ev.type) {
        case SDL_QUIT:
            FeedCloseRequest();
            break;
        case SDL_WINDOWEVENT:
            host.stale = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            host.upload_all = true;
            host.stale = true;
            break;
        case SDL_DROPFILE:
            DropFile(ev.drop.file);
            SDL_free(ev.drop.file);
            break;
        case SDL_KEYDOWN:
            KeyDown(ev.key);
            break;
        case SDL_TEXTINPUT:
            FeedUtf8(ev.text.text);
            break;
        case SDL_MOUSEMOTION:
            MapMouse(ev.motion.x, ev.motion.y);
            FeedMouse(host.mouse_x, host.mouse_y, host.buttons);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            uint16_t bit = ButtonBit(ev.button.button);
            uint16_t buttons =
                ev.type == SDL_MOUSEBUTTONDOWN ? host.buttons | bit : host.buttons & ~bit;
            MapMouse(ev.button.x, ev.button.y);
            FeedMouse(host.mouse_x, host.mouse_y, buttons);
            if (buttons != host.buttons) {
                host.buttons = buttons;
                host.button_changed = true;
                return true;
            }
            break;
        }
        }
    }
    return fresh;
}

// ---- terminal (no display) ----------------------------------------------------------
static void NoteNoDisplay()
{
    const char *x = getenv("DISPLAY"), *wayland = getenv("WAYLAND_DISPLAY");
    const char *why = "the display cannot be opened";
    if (!(x && *x) && !(wayland && *wayland))
        why = "no display: DISPLAY and WAYLAND_DISPLAY are unset";
    snprintf(host.no_display, sizeof host.no_display,
             "talven: %s; talven-replay runs the program without one", why);
}

static void TellNoDisplay()
{
    if (!host.no_display[0])
        return;
    fflush(stdout);
    fprintf(stderr, "%s\n", host.no_display);
    host.no_display[0] = 0;
}

static void TakeTerminal()
{
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &host.term_saved) != 0)
        return;
    termios raw = host.term_saved;
    raw.c_lflag &= ~(ICANON | ECHO); // keys one by one, unechoed; Ctrl+C still signals
    raw.c_iflag &= ~(ICRNL | IXON);  // Enter comes as 13
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0)
        host.term_raw = true;
}

static void GiveBackTerminal()
{
    if (host.term_raw)
        tcsetattr(STDIN_FILENO, TCSANOW, &host.term_saved);
    host.term_raw = false;
}

// Length of the part of s that ends on a whole UTF-8 character.
static int WholeUtf8(const char *s, int n)
{
    for (int back = 1; back <= 3 && back <= n; back++) {
        uint8_t c = uint8_t(s[n - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead
        int need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return need > back ? n - back : n;
    }
    return n;
}

// Waits up to timeout ms for terminal input and feeds what came; true when a key came.
static bool ReadTerminal(int timeout)
{
    if (host.term_ended) {
        FeedKey(27);
        return true;
    }
    pollfd in = {STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, timeout) <= 0)
        return false;
    char buf[256];
    memcpy(buf, host.utf8, host.utf8_length);
    ssize_t got = (in.revents & POLLNVAL) ? 0
                                          : read(STDIN_FILENO, buf + host.utf8_length,
                                                 sizeof buf - 1 - host.utf8_length);
    if (got <= 0) {
        host.term_ended = true;
        FeedKey(27);
        return true;
    }
    int n = host.utf8_length + int(got);
    int whole = WholeUtf8(buf, n);
    host.utf8_length = n - whole;
    memcpy(host.utf8, buf + whole, host.utf8_length);
    for (int i = 0; i < whole; i++) {
        if (buf[i] == '\n' && !host.term_raw)
            buf[i] = 13; // a line end from a file or pipe is Enter
        else if (buf[i] == 127)
            buf[i] = 8; // the terminal's Backspace
        else if (buf[i] == 0)
            buf[i] = ' '; // cannot pass through the text conversion
    }
    buf[whole] = 0;
    FeedUtf8(buf);
    return true;
}

// ---- sound ----------------------------------------------------------------------------
static void OpenSound()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec want = {};
    want.freq = ToneRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    host.audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (host.audio == 0)
        return;
    // A square wave like a PC speaker's, faded in and out over 2 ms against clicks.
    const int fade = ToneRate / 500;
    for (int i = 0; i < ToneSamples; i++) {
        int edge = SDL_min(i, ToneSamples - 1 - i);
        int level = 4000 * SDL_min(edge, fade) / fade;
        host.tone[i] = int16_t((i * 2 * ToneHz / ToneRate) % 2 ? -level : level);
    }
    SDL_PauseAudioDevice(host.audio, 0);
}

// ---- start ----------------------------------------------------------------------------
static void SetIcon()
{
    SDL_Surface *icon =
        SDL_CreateRGBSurfaceWithFormatFrom((void *)WindowIcon, WindowIconSize, WindowIconSize, 32,
                                           WindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon)
        return;
    SDL_SetWindowIcon(host.window, icon);
    SDL_FreeSurface(icon);
}

static bool OpenWindow()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    // SDL falls back on drivers that show nothing; only asked for by name do they count.
    const char *asked = SDL_getenv("SDL_VIDEODRIVER");
    const char *driver = SDL_GetCurrentVideoDriver();
    bool invisible =
        !strcmp(driver, "offscreen") || !strcmp(driver, "dummy") || !strcmp(driver, "evdev");
    if (invisible && !(asked && *asked)) {
        SDL_Quit();
        return false;
    }
    // The largest whole multiple of 640x480 that fits the desktop with room to spare.
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (640 * (scale + 1) <= usable.w * 9 / 10 && 480 * (scale + 1) <= usable.h * 9 / 10)
            scale++;
    host.window = SDL_CreateWindow("Talven", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   640 * scale, 480 * scale, SDL_WINDOW_RESIZABLE);
    if (host.window)
        host.renderer = SDL_CreateRenderer(host.window, -1, 0);
    if (host.renderer)
        host.texture = SDL_CreateTexture(host.renderer, SDL_PIXELFORMAT_ABGR8888,
                                         SDL_TEXTUREACCESS_STREAMING, ScreenW, ScreenH);
    if (host.texture)
        SDL_SetTextureScaleMode(host.texture, SDL_ScaleModeNearest);
    if (!host.texture) {
        if (host.renderer)
            SDL_DestroyRenderer(host.renderer);
        if (host.window)
            SDL_DestroyWindow(host.window);
        host.renderer = nullptr;
        host.window = nullptr;
        SDL_Quit();
        return false;
    }
    SetIcon();
    host.cursor_shown = true;
    host.stale = true;
    host.upload_all = true;
    SDL_StartTextInput();
    return true;
}

void HostWindowOffscreen()
{
    host.offscreen = true;
}

void HostWindowStart()
{
    CatchSignals();
    host.display = OpenWindow();
    if (host.display) {
        OpenSound();
        SDL_DetachThread(SDL_CreateThread(WakeOnSignals, "signal wake", nullptr));
    } else {
        NoteNoDisplay();
        TakeTerminal();
    }
}

// ---- host.h ---------------------------------------------------------------------------
// The last poll of each batch. The others, which a run makes millions of times a second,
// are handed out ahead: a decrement each in the machine's poll, with no call.
static void PollHost()
{
    bool busy = host.busy;
    NextBatch(host.pacing, WindowPacing, busy);
    if (CloseSignals && !CloseFed) {
        CloseFed = true;
        FeedCloseRequest();
    }
    if (EndSignals && !EndFed) {
        EndFed = true;
        FeedEndRequest();
    }
    if (!host.display) {
        TellNoDisplay();
        ReadTerminal(busy ? 0 : int(WindowPacing.idle_wait_ms));
        return;
    }
    uint64_t now = SDL_GetTicks64();
    if (busy && now - host.pumped_ms < PumpIntervalMs)
        return;
    host.pumped_ms = now;
    uint64_t version = ShownVersion();
    bool events = PumpEvents();
    bool fresh = events || version != host.seen_version;
    host.seen_version = version;
    if (fresh)
        SomethingNew(host.pacing, double(now));
    if (host.button_changed) {
        // The next events wait until the program has surely seen this button change.
        host.button_changed = false;
        HoldBatch(host.pacing);
    }
    uint64_t wait = PresentIfDue(now);
    // A quiet run sleeps no longer than until the pending picture is due.
    double idle = IdleWait(host.pacing, WindowPacing, double(now));
    double most = wait ? double(wait) : idle;
    if (double pause = QuietPause(host.pacing, WindowPacing, double(now), busy, events, most))
        SDL_WaitEventTimeout(nullptr, int(pause));
    if (busy || fresh)
        return;
    // Nothing new: sleep until an event comes, the pending picture is due, or a while.
    SDL_WaitEventTimeout(nullptr, wait ? int(wait) : int(idle));
}

void HostPoll()
{
    PollHost();
    PollsAhead = uint32_t(HandOutBatch(host.pacing));
}

void HostPresent()
{
    if (host.display)
        PresentIfDue(SDL_GetTicks64());
}

void HostBeep()
{
    // Beeps pile up no further than half a second of sound; the program never waits.
    if (host.audio && SDL_GetQueuedAudioSize(host.audio) < ToneRate * sizeof(int16_t) / 2)
        SDL_QueueAudio(host.audio, host.tone, sizeof host.tone);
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
    return host.display || host.offscreen;
}

bool HostHasMouse()
{
    return host.display;
}

void HostSetTitle(const char *utf8)
{
    if (host.display)
        SDL_SetWindowTitle(host.window, utf8);
}

void HostSetCircuit(const char *, const char *, bool)
{
    // The title shows both; a close asks through the program's own Exit.
}

void HostSetBusy(bool busy)
{
    if (busy && !host.busy)
        RunBegins(host.pacing);
    host.busy = busy;
}

// Text input stays on throughout, not only for the fields: a run's q and the title's key
// come as text too.
void HostKeyboardWait(HostKeyWait) {}

void HostEnd(int)
{
    TellNoDisplay();
    GiveBackTerminal();
    if (!host.display)
        return;
    if (host.audio)
        SDL_CloseAudioDevice(host.audio);
    if (host.sharp)
        SDL_DestroyTexture(host.sharp);
    SDL_DestroyTexture(host.texture);
    SDL_DestroyRenderer(host.renderer);
    SDL_DestroyWindow(host.window);
    SDL_Quit();
    host.display = false;
    host.audio = 0;
}
