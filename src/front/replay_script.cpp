// replay_script.cpp: reading a replay script, and the step machine that feeds the
// machine from it at the program's polls. Besides the steps of the design notes,
// `close` closes the window: a close request, which then holds like any input, and
// `undo` and `redo` hand over the window's undo and redo the same way;
// `open FILE` is the user's way through File, Open, FILE and Enter; `drop PATH` drops
// the file at a Linux path on the window; and ${NAME} stands for a value given on the
// command line.
#include "front/replay_script.h"
#include "files/circuit_names.h"
#include "files/file_commands.h"
#include "files/window_title.h"
#include "platform/console.h"
#include "platform/cp737.h"
#include "platform/feed.h"
#include "platform/linux_path.h"
#include "platform/png_file.h"
#include "shell/menus.h"
#include "shell/print/chart_export.h"
#include "shell/print/circuit_export.h"
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

static const uint32_t Midnight = 8640000; // hundredths in a day
static const long IdleLimit = 100000;     // polls after the script has run out
static const long Big = 999999999;        // the largest number a script may write

// ---- state ------------------------------------------------------------------------
static struct {
    std::string name;
    std::vector<ReplayStep> steps;
    size_t next;     // the step to apply when holding reaches 0
    long hold;       // polls each input step holds
    long holding;    // polls still to pass before the next step
    long idle;       // polls since the script ran out
    uint32_t clock;  // the time of day
    uint64_t steady; // the same, days included: it only moves on
    int x, y;        // the pointer as the script last set it; the driver starts there too
    uint16_t buttons;
    std::string out;
    std::string title; // as the program last set it; the window starts as "Talven"
    std::string chart; // --chart: where the last run's chart goes at the end, or ""
} replay;

// ---- reading ----------------------------------------------------------------------
static const off_t MostScriptBytes = 16 << 20;

static bool CannotRead(const char *path, const char *why, std::string *error)
{
    *error = std::string(path) + ": cannot read: " + why;
    return false;
}

bool ReplayReadFile(const char *path, std::string *text, std::string *error)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer; what was opened
    // is then asked what it is.
    struct File {
        int fd;
        ~File()
        {
            if (fd >= 0)
                close(fd);
        }
    } file = {open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0)
        return CannotRead(path, strerror(errno), error);
    struct stat st;
    if (fstat(file.fd, &st) != 0)
        return CannotRead(path, strerror(errno), error);
    if (S_ISDIR(st.st_mode))
        return CannotRead(path, "it is a directory", error);
    if (!S_ISREG(st.st_mode))
        return CannotRead(path, "not a regular file", error);
    if (st.st_size > MostScriptBytes)
        return CannotRead(path, "larger than 16 MB", error);

    // The limit holds for what is read as well: the file may grow meanwhile.
    text->clear();
    char chunk[65536];
    for (;;) {
        ssize_t n = read(file.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return CannotRead(path, strerror(errno), error);
        if (n == 0)
            return true;
        if (text->size() + size_t(n) > size_t(MostScriptBytes))
            return CannotRead(path, "larger than 16 MB", error);
        text->append(chunk, size_t(n));
    }
}

// One line's words, the next one to take, and where to say what is wrong.
struct LineReader {
    std::vector<std::string> words;
    size_t at;
    std::string *error;
};

static bool Fail(LineReader *r, const std::string &what)
{
    *r->error = what;
    return false;
}

// A decimal integer, possibly negative, of at most nine digits.
static bool ParseLong(const std::string &word, long *value)
{
    size_t i = word[0] == '-' ? 1 : 0;
    if (word.size() == i || word.size() - i > 9)
        return false;
    for (size_t k = i; k < word.size(); k++)
        if (!isdigit(uint8_t(word[k])))
            return false;
    *value = strtol(word.c_str(), nullptr, 10);
    return true;
}

static bool Number(LineReader *r, const char *what, long min, long max, long *value)
{
    if (r->at == r->words.size())
        return Fail(r, std::string("missing ") + what);
    const std::string &word = r->words[r->at++];
    if (!ParseLong(word, value))
        return Fail(r, std::string(what) + " '" + word + "' is not a number");
    if (*value < min || *value > max)
        return Fail(r, std::string(what) + " " + word + " is not in " + std::to_string(min) + "-" +
                           std::to_string(max));
    return true;
}

static bool Colour(LineReader *r, int *colour)
{
    long c;
    if (!Number(r, "colour", 0, 15, &c))
        return false;
    *colour = int(c);
    return true;
}

// A pixel of the screen: numbers beyond it are "off the screen" rather than range errors.
static bool Point(LineReader *r, long *x, long *y)
{
    if (!Number(r, "x", -Big, Big, x) || !Number(r, "y", -Big, Big, y))
        return false;
    if (*x < 0 || *x > 639 || *y < 0 || *y > 349)
        return Fail(r, "(" + std::to_string(*x) + "," + std::to_string(*y) + ") is off the screen");
    return true;
}

// Seconds with decimals; hundredths are kept, finer digits dropped.
static bool Seconds(LineReader *r, long *hundredths)
{
    if (r->at == r->words.size())
        return Fail(r, "missing seconds");
    const std::string &word = r->words[r->at++];
    size_t dot = word.find('.');
    std::string whole = word.substr(0, dot);
    std::string part = dot == std::string::npos ? "" : word.substr(dot + 1);
    bool digits = !whole.empty() && whole.size() <= 7;
    for (char c : whole + part)
        digits = digits && isdigit(uint8_t(c));
    if (!digits || (dot != std::string::npos && part.empty()))
        return Fail(r, "seconds '" + word + "' is not a number");
    part = (part + "00").substr(0, 2);
    *hundredths = strtol(whole.c_str(), nullptr, 10) * 100 + strtol(part.c_str(), nullptr, 10);
    return true;
}

// A key name, or a byte as a decimal number, appended to the bytes it puts in the buffer.
static bool Key(LineReader *r, std::string *bytes)
{
    static const struct {
        const char *name;
        uint8_t byte, scancode; // byte 0: an extended key with that scan code
    } keys[] = {
        {"Enter", 13, 0}, {"Esc", 27, 0},  {"Backspace", 8, 0}, {"Tab", 9, 0},    {"Space", 32, 0},
        {"Up", 0, 72},    {"Down", 0, 80}, {"Left", 0, 75},     {"Right", 0, 77}, {"F1", 0, 59},
        {"F2", 0, 60},    {"F3", 0, 61},   {"F4", 0, 62},       {"F5", 0, 63},    {"F6", 0, 64},
        {"F7", 0, 65},    {"F8", 0, 66},   {"F9", 0, 67},       {"F10", 0, 68},   {"F11", 0, 133},
        {"F12", 0, 134},
    };
    const std::string &word = r->words[r->at];
    for (const auto &k : keys)
        if (strcasecmp(word.c_str(), k.name) == 0) {
            r->at++;
            *bytes += char(k.byte);
            if (k.byte == 0)
                *bytes += char(k.scancode);
            return true;
        }
    long byte;
    if (!ParseLong(word, &byte))
        return Fail(r, "unknown key '" + word + "'");
    if (!Number(r, "key", 0, 255, &byte))
        return false;
    *bytes += char(byte);
    return true;
}

static ReplayStep Step(ReplayStepKind kind, int line)
{
    ReplayStep s{};
    s.kind = kind;
    s.line = line;
    return s;
}

// `open FILE` is a macro for what a user does: File, Open chosen on the menus where the
// menu table puts them, then FILE typed and Enter; each step holds as any other.
struct MenuStep {
    ReplayStepKind kind;
    long a, b;
};

// A name the dialog cannot type is opened as the command line opens one.
static void OpenSteps(const std::string &file, int line, std::vector<ReplayStep> *steps)
{
    if (!DialogCanType(file.c_str())) {
        ReplayStep named = Step(StepOpenPath, line);
        named.bytes = file;
        steps->push_back(named);
        return;
    }
    MenuItemPlace open;
    FindMenuItem(OpenCommand, &open); // the File menu holds it
    const MenuStep menu_steps[] = {
        {StepMove, open.x, open.title_y}, // "File" on the menu bar
        {StepPress, 1, 0},                // the left button down on it opens its box
        {StepMove, open.x, open.item_y},  // "Open"
        {StepRelease, 0, 0},              // let go there: the file name dialog
    };
    for (const MenuStep &m : menu_steps) {
        ReplayStep s = Step(m.kind, line);
        s.a = m.a, s.b = m.b;
        steps->push_back(s);
    }
    ReplayStep name = Step(StepKeys, line);
    name.bytes = Utf8ToCp737(file);
    steps->push_back(name);
    ReplayStep enter = Step(StepKeys, line);
    enter.bytes = "\r";
    steps->push_back(enter);
}

// The name of an `open` line, from the rest of the line after the word: up to a "#"
// that follows a space or a tab, which starts a comment, without the blanks around it;
// or, to hold such a "#" or blanks at its ends, the text between two double quotes.
static bool OpenName(const std::string &rest, std::string *file, std::string *what)
{
    size_t from = rest.find_first_not_of(" \t");
    if (from != std::string::npos && rest[from] == '"') {
        size_t close = rest.find('"', from + 1);
        if (close == std::string::npos) {
            *what = "open's name has no closing '\"'";
            return false;
        }
        size_t after = rest.find_first_not_of(" \t", close + 1);
        if (after != std::string::npos && (rest[after] != '#' || after == close + 1)) {
            *what = "unexpected '" + rest.substr(after) + "' after the name";
            return false;
        }
        *file = rest.substr(from + 1, close - from - 1);
    } else if (from != std::string::npos) {
        // The first character follows the space after the word.
        size_t end = rest.size();
        for (size_t i = from; i < end; i++)
            if (rest[i] == '#' && (i == from || rest[i - 1] == ' ' || rest[i - 1] == '\t'))
                end = i;
        if (end > from)
            *file = rest.substr(from, rest.find_last_not_of(" \t", end - 1) + 1 - from);
    }
    if (file->empty()) {
        *what = "open needs a file name";
        return false;
    }
    return true;
}

// One line with its first word taken apart; the steps it makes are appended.
static bool ParseWords(LineReader *r, int line, std::vector<ReplayStep> *steps)
{
    const std::string word = r->words[r->at++];
    ReplayStep s = Step(StepWait, line);
    if (word == "move" || word == "click") {
        if (!Number(r, "x", -Big, Big, &s.a) || !Number(r, "y", -Big, Big, &s.b))
            return false;
        s.kind = StepMove;
        if (word == "move") {
            steps->push_back(s);
        } else {
            long button = 1;
            if (r->at < r->words.size() && r->words[r->at] == "right") {
                button = 2;
                r->at++;
            }
            steps->push_back(s);
            ReplayStep press = Step(StepPress, line);
            press.a = button;
            steps->push_back(press);
            steps->push_back(Step(StepRelease, line));
        }
    } else if (word == "press") {
        if (r->at == r->words.size())
            return Fail(r, "press needs left, right or both");
        const std::string &which = r->words[r->at++];
        s.kind = StepPress;
        s.a = which == "left" ? 1 : which == "right" ? 2 : which == "both" ? 3 : 0;
        if (s.a == 0)
            return Fail(r, "unknown button '" + which + "'");
        steps->push_back(s);
    } else if (word == "type") {
        return Fail(r, "type needs text");
    } else if (word == "release") {
        steps->push_back(Step(StepRelease, line));
    } else if (word == "close") {
        steps->push_back(Step(StepClose, line));
    } else if (word == "undo" || word == "redo") {
        steps->push_back(Step(word == "undo" ? StepUndo : StepRedo, line));
    } else if (word == "open") {
        return Fail(r, "open needs a file name");
    } else if (word == "drop") {
        if (r->at == r->words.size())
            return Fail(r, "drop needs a file");
        s.kind = StepDrop;
        s.bytes = r->words[r->at++];
        steps->push_back(s);
    } else if (word == "key") {
        s.kind = StepKeys;
        if (r->at == r->words.size())
            return Fail(r, "key needs a key name");
        while (r->at < r->words.size())
            if (!Key(r, &s.bytes))
                return false;
        steps->push_back(s);
    } else if (word == "wait" || word == "hold") {
        s.kind = word == "wait" ? StepWait : StepHold;
        if (!Number(r, "polls", 0, Big, &s.a))
            return false;
        steps->push_back(s);
    } else if (word == "advance") {
        s.kind = StepAdvance;
        if (!Seconds(r, &s.a))
            return false;
        steps->push_back(s);
    } else if (word == "shot" || word == "export" || word == "chart") {
        s.kind = word == "shot" ? StepShot : word == "export" ? StepExport : StepChart;
        if (r->at == r->words.size())
            return Fail(r, word + " needs a file name");
        const std::string ext = ExtensionOf(r->words[r->at].c_str());
        if (s.kind == StepExport && (ext.empty() || ext == ".csv"))
            return Fail(r, "export writes .pdf, .svg or .png");
        if (s.kind == StepChart && (ext.empty() || ext == ".png"))
            return Fail(r, "chart writes .pdf, .svg or .csv");
        s.bytes = r->words[r->at++];
        steps->push_back(s);
    } else if (word == "expect") {
        const std::string what = r->at < r->words.size() ? r->words[r->at++] : "";
        if (what == "pixel") {
            s.kind = StepPixel;
            if (!Point(r, &s.a, &s.b) || !Colour(r, &s.colour))
                return false;
        } else if (what == "count") {
            s.kind = StepCount;
            if (!Point(r, &s.a, &s.b) || !Point(r, &s.c, &s.d) || !Colour(r, &s.colour) ||
                !Number(r, "min", 0, 640 * 350, &s.min) || !Number(r, "max", 0, 640 * 350, &s.max))
                return false;
            if (s.a > s.c || s.b > s.d)
                return Fail(r, "the rectangle's corners are out of order");
            if (s.min > s.max)
                return Fail(r, "min is above max");
        } else if (what == "title") {
            // The rest of the line, its words one space apart.
            s.kind = StepTitle;
            for (; r->at < r->words.size(); r->at++)
                s.bytes += (s.bytes.empty() ? "" : " ") + r->words[r->at];
            if (s.bytes.empty())
                return Fail(r, "expect title needs text");
        } else {
            return Fail(r, "expect needs pixel, count or title");
        }
        steps->push_back(s);
    } else {
        return Fail(r, "unknown step '" + word + "'");
    }
    if (r->at < r->words.size())
        return Fail(r, "unexpected '" + r->words[r->at] + "'");
    return true;
}

static bool NameCharacter(char c)
{
    return isalnum(uint8_t(c)) || c == '_';
}

bool ReplayParseVariable(const char *text, ReplayVariables *variables)
{
    const char *equals = strchr(text, '=');
    if (equals == nullptr || equals == text)
        return false;
    std::string name(text, equals);
    for (char c : name)
        if (!NameCharacter(c))
            return false;
    variables->push_back({name, equals + 1});
    return true;
}

// Every ${NAME} of the line by its value, in one pass: values are not read again.
static bool Substitute(std::string *line, const ReplayVariables &variables, std::string *what)
{
    std::string out;
    size_t at = 0;
    for (size_t dollar; (dollar = line->find("${", at)) != std::string::npos;) {
        size_t close = line->find('}', dollar + 2);
        if (close == std::string::npos) {
            *what = "'${' without '}'";
            return false;
        }
        std::string name = line->substr(dollar + 2, close - dollar - 2);
        const std::string *value = nullptr;
        for (const auto &v : variables)
            if (v.first == name)
                value = &v.second; // the last one given wins
        if (value == nullptr) {
            *what = "${" + name + "} is not set (--set ";
            what->append(name).append("=...)");
            return false;
        }
        out += line->substr(at, dollar - at) + *value;
        at = close + 1;
    }
    *line = out + line->substr(at);
    return true;
}

bool ReplayParse(const char *name, const std::string &text, std::vector<ReplayStep> *steps,
                 std::string *error, const ReplayVariables &variables)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); number++) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::string what;
        // Names and texts go on as C strings: one cut at a zero byte is not the one written.
        if (line.find('\0') != std::string::npos)
            what = "a zero byte, which no text holds";
        if (!what.empty() || !Substitute(&line, variables, &what)) {
            *error = std::string(name) + ":" + std::to_string(number) + ": " + what;
            return false;
        }
        start = line.find_first_not_of(" \t");
        if (start == std::string::npos)
            continue; // a line that was nothing but an empty value
        // The text to type is the whole rest of the line, "#" and all.
        if (line.compare(start, 5, "open ") == 0) {
            std::string file;
            if (OpenName(line.substr(start + 5), &file, &what)) {
                OpenSteps(file, number, steps);
                continue;
            }
        } else if (line.compare(start, 5, "type ") == 0) {
            ReplayStep s = Step(StepKeys, number);
            s.bytes = Utf8ToCp737(line.substr(start + 5));
            if (s.bytes.empty()) {
                what = "type needs text";
            } else {
                steps->push_back(s);
                continue;
            }
        } else {
            LineReader r{{}, 0, &what};
            std::istringstream words(line.substr(0, line.find('#')));
            for (std::string w; words >> w;)
                r.words.push_back(w);
            // Blanks other than spaces and tabs (a form feed, a vertical tab) make no step.
            if (r.words.empty() || ParseWords(&r, number, steps))
                continue;
        }
        *error = std::string(name) + ":" + std::to_string(number) + ": " + what;
        return false;
    }
    return true;
}

// One or two digits.
static bool ClockField(const char **p, long *value)
{
    *value = 0;
    int digits = 0;
    for (; digits < 2 && isdigit(uint8_t(**p)); digits++, (*p)++)
        *value = *value * 10 + (**p - '0');
    return digits > 0;
}

bool ReplayParseClock(const char *text, uint32_t *hundredths)
{
    long h, m, s, c = 0;
    const char *p = text;
    if (!ClockField(&p, &h) || *p++ != ':' || !ClockField(&p, &m) || *p++ != ':' ||
        !ClockField(&p, &s))
        return false;
    if (*p == '.') {
        const char *decimals = ++p;
        if (!ClockField(&p, &c))
            return false;
        if (p - decimals == 1)
            c *= 10; // ".5" is half a second
    }
    if (*p != 0 || h > 23 || m > 59 || s > 59)
        return false;
    *hundredths = uint32_t(((h * 60 + m) * 60 + s) * 100 + c);
    return true;
}

// ---- the step machine -------------------------------------------------------------------
void ReplayStart(const char *name, const std::vector<ReplayStep> &steps, int hold, uint32_t clock,
                 const std::string &out_dir)
{
    replay.name = name;
    replay.steps = steps;
    replay.next = 0;
    replay.hold = hold;
    replay.holding = 0;
    replay.idle = 0;
    replay.clock = clock % Midnight;
    replay.steady = replay.clock;
    replay.x = 320;
    replay.y = 175;
    replay.buttons = 0;
    replay.out = out_dir;
    replay.title = "Talven";
}

void ReplaySetTitle(const char *utf8)
{
    replay.title = utf8;
}

uint32_t ReplayClock()
{
    return replay.clock;
}

uint64_t ReplaySteadyClock()
{
    return replay.steady;
}

static bool WriteChartAtEnd();

// A file the script asked for that could not be written ends the replay with status 2.
[[noreturn]] static void NotWritten(const ReplayStep &s, const std::string &path)
{
    WriteChartAtEnd();
    fflush(stdout);
    fprintf(stderr, "%s:%d: cannot write %s\n", ConPrintable(replay.name).c_str(), s.line,
            ConPrintable(path).c_str());
    exit(2);
}

[[noreturn]] static void ExpectFailed(const ReplayStep &s, const std::string &what)
{
    WriteChartAtEnd();
    fflush(stdout);
    fprintf(stderr, "%s:%d: expected %s\n", ConPrintable(replay.name).c_str(), s.line,
            ConPrintable(what).c_str());
    exit(4);
}

static void CheckPixel(const ReplayStep &s)
{
    int found = ShownPixels()[s.b * 640 + s.a];
    if (found != s.colour)
        ExpectFailed(s, "colour " + std::to_string(s.colour) + " at (" + std::to_string(s.a) + "," +
                            std::to_string(s.b) + "), found " + std::to_string(found));
}

static void CheckCount(const ReplayStep &s)
{
    const uint8_t *pixels = ShownPixels();
    long found = 0;
    for (long y = s.b; y <= s.d; y++)
        for (long x = s.a; x <= s.c; x++)
            found += pixels[y * 640 + x] == s.colour;
    if (found < s.min || found > s.max)
        ExpectFailed(s, std::to_string(s.min) + " to " + std::to_string(s.max) +
                            " pixels of colour " + std::to_string(s.colour) + " in (" +
                            std::to_string(s.a) + "," + std::to_string(s.b) + ")-(" +
                            std::to_string(s.c) + "," + std::to_string(s.d) + "), found " +
                            std::to_string(found));
}

static void CheckTitle(const ReplayStep &s)
{
    if (replay.title != s.bytes)
        ExpectFailed(s, "title \"" + s.bytes + "\", found \"" + replay.title + "\"");
}

static void Shot(const ReplayStep &s)
{
    std::string path = replay.out + "/" + s.bytes;
    if (!WriteScreenPng(path.c_str(), ShownPixels()))
        NotWritten(s, path);
}

// The circuit in memory drawn as the window's Ctrl+P draws it, into any of the formats.
static void Export(const ReplayStep &s)
{
    std::string path = replay.out + "/" + s.bytes;
    if (!ExportCircuit(ProgramPath(path.c_str()).c_str(), TitleFileName()))
        NotWritten(s, path);
}

// The last run's chart, or that of the run going on.
static void Chart(const ReplayStep &s)
{
    std::string path = replay.out + "/" + s.bytes;
    if (!AnyRunToChart())
        fprintf(stderr, "%s:%d: no run to chart yet\n", ConPrintable(replay.name).c_str(), s.line);
    else if (!ExportRunChart(ProgramPath(path.c_str()).c_str(), TitleFileName()))
        NotWritten(s, path);
}

void ReplayPoll()
{
    for (;;) {
        if (replay.holding > 0) {
            replay.holding--;
            return;
        }
        if (replay.next == replay.steps.size()) {
            if (++replay.idle < IdleLimit)
                return;
            WriteChartAtEnd();
            fflush(stdout);
            fprintf(stderr, "%s: the script ran out and the program still runs %ld polls later\n",
                    ConPrintable(replay.name).c_str(), IdleLimit);
            exit(3);
        }
        const ReplayStep &s = replay.steps[replay.next++];
        switch (s.kind) {
        case StepMove:
            replay.x = int(s.a);
            replay.y = int(s.b);
            break;
        case StepPress:
            replay.buttons = uint16_t(s.a);
            break;
        case StepRelease:
            replay.buttons = 0;
            break;
        case StepClose:
            FeedCloseRequest();
            break;
        case StepUndo:
        case StepRedo:
            FeedCommandRequest(s.kind == StepUndo ? UndoRequest : RedoRequest);
            break;
        case StepDrop:
        case StepOpenPath:
            if (s.kind == StepDrop)
                FeedDroppedPath(s.bytes.c_str());
            else
                FeedOpenPath(s.bytes.c_str());
            replay.holding = replay.hold;
            return;
        case StepKeys:
            for (char byte : s.bytes)
                FeedKey(uint8_t(byte));
            replay.holding = replay.hold;
            return;
        case StepWait:
            replay.holding = s.a; // this poll is the first of them
            continue;
        case StepAdvance:
            replay.clock = uint32_t((replay.clock + s.a) % Midnight);
            replay.steady += uint64_t(s.a);
            continue;
        case StepHold:
            replay.hold = s.a;
            continue;
        case StepShot:
            Shot(s);
            continue;
        case StepPixel:
            CheckPixel(s);
            continue;
        case StepCount:
            CheckCount(s);
            continue;
        case StepTitle:
            CheckTitle(s);
            continue;
        case StepExport:
            Export(s);
            continue;
        case StepChart:
            Chart(s);
            continue;
        }
        FeedMouse(replay.x, replay.y, replay.buttons);
        replay.holding = replay.hold;
        return;
    }
}

void ReplayChartAtEnd(const std::string &path)
{
    replay.chart = path;
}

void ReplayEnd()
{
    if (replay.next < replay.steps.size())
        fprintf(stderr, "%s:%d: the program ended before this step\n",
                ConPrintable(replay.name).c_str(), replay.steps[replay.next].line);
    if (!WriteChartAtEnd())
        exit(2); // the program's output is out already
}

// However the replay ends: the program's end, a script run out, an expect failed. False
// when the chart could not be written.
static bool WriteChartAtEnd()
{
    if (replay.chart.empty())
        return true;
    if (!AnyRunToChart()) {
        fprintf(stderr, "%s: no run to chart in %s\n", ConPrintable(replay.name).c_str(),
                ConPrintable(replay.chart).c_str());
        return true;
    }
    if (ExportRunChart(ProgramPath(replay.chart.c_str()).c_str(), TitleFileName()))
        return true;
    fprintf(stderr, "%s: cannot write %s\n", ConPrintable(replay.name).c_str(),
            ConPrintable(replay.chart).c_str());
    return false;
}
