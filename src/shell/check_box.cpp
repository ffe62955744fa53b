// check_box.cpp: the check's box: a panel of the program's style holding the report of
// a check on the drawing in memory, its lines wrapped to the box and scrolled by the
// cursor keys or the two arrows when they do not fit; Ok, Enter or Escape closes it.
#include "shell/check_box.h"
#include "editor/view.h"
#include "files/window_title.h"
#include "platform/console.h"
#include "platform/cp737.h"
#include "platform/feed.h"
#include "platform/graph.h"
#include "shell/check_command.h"
#include "sim/check_run.h"
#include "ui/dialogs.h"
#include "ui/pointer.h"
#include <string>
#include <vector>

// ---- state ------------------------------------------------------------------------------
static struct {
    std::string last; // the last check file, program form; empty for none
    bool due;         // CheckWhenReady named it and the main loop has not run it yet
} checks;

// The box: (90,40)-(550,310); report rows from y 70, 11 apart; Ok and the two arrows on
// the bottom row.
enum { BoxRows = 19, RowChars = 55 };

// ---- helpers ----------------------------------------------------------------------------
static std::string LastPart(const std::string &path)
{
    size_t cut = path.find_last_of("\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A line cut at spaces into rows of the box; the rows after the first indented.
static void Wrap(const std::string &line, std::vector<std::string> *rows)
{
    std::string rest = line;
    std::string indent;
    while (indent.size() + rest.size() > RowChars) {
        size_t room = RowChars - indent.size();
        size_t cut = rest.rfind(' ', room);
        if (cut == std::string::npos || cut == 0)
            cut = room;
        rows->push_back(indent + rest.substr(0, cut));
        rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
        indent = "  ";
    }
    rows->push_back(indent + rest);
}

static void DrawRows(const std::vector<std::string> &rows, size_t top)
{
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    bar(96, 66, 544, 66 + 11 * BoxRows);
    setcolor(BLUE);
    for (size_t i = 0; i < BoxRows && top + i < rows.size(); i++)
        outtextxy(100, int(70 + 11 * i), rows[top + i].c_str());
}

static void ShowReport(const std::string &title, const std::vector<std::string> &rows)
{
    SavedRect saved;
    if (!OpenPanel(&saved, 90, 40, 550, 310, SaveArrowHidden))
        return;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(RED);
    outtextxy(320 - 4 * int(title.size()), 50, title.c_str());
    DrawButton(300, 292, 340, 304, 312, 295, "Ok");
    bool scrolls = rows.size() > BoxRows;
    if (scrolls) {
        DrawButton(470, 292, 500, 304, 477, 295, "Up");
        DrawButton(510, 292, 540, 304, 517, 295, "Dn");
    }
    size_t top = 0, most = scrolls ? rows.size() - BoxRows : 0;
    DrawRows(rows, top);
    ShowPointer();
    for (;;) {
        TrackPointer();
        int step = 0;
        if (ConKeyPressed()) {
            uint8_t key = ConReadKey();
            if (key == 13 || key == 27)
                break;
            if (key == 0) {
                uint8_t code = ConReadKey();
                step = code == 72   ? -1
                       : code == 80 ? 1
                       : code == 73 ? -BoxRows
                       : code == 81 ? BoxRows
                                    : 0;
            }
        }
        if (LeftClickIn(300, 292, 340, 304))
            break;
        if (scrolls && LeftClickIn(470, 292, 500, 304))
            step = -1;
        if (scrolls && LeftClickIn(510, 292, 540, 304))
            step = 1;
        size_t moved = step < 0 ? (top > size_t(-step) ? top + step : 0)
                                : (top + step < most ? top + step : most);
        if (moved != top) {
            top = moved;
            HidePointer();
            DrawRows(rows, top);
            ShowPointer();
        }
        // A click scrolls once; the button is let go before the next.
        while (step != 0 && (MouseButtons & 1) && !CloseRequested())
            TrackPointer();
    }
    HidePointer();
    RestoreUnderPanel(&saved);
}

// ---- operations -------------------------------------------------------------------------
void CheckCommand(const char *file)
{
    checks.last = file;
    CheckScript check;
    int line;
    std::string error;
    // File names are the disk's, in UTF-8; the box writes code page 737.
    std::string name = Utf8ToCp737(LastPart(file));
    std::vector<std::string> rows;
    if (!ReadCheckFile(file, &check, &line, &error)) {
        Wrap(name + (line ? ":" + std::to_string(line) : "") + ": " + error, &rows);
        ShowReport("Check", rows);
        return;
    }
    CheckVerdict v = RunCheck(check, 16);
    Wrap(name, &rows);
    rows.push_back("");
    Wrap(Utf8ToCp737(*TitleFileName() ? CircuitWho(TitleFileName()) : "circuit") + ": " +
             VerdictText(v),
         &rows);
    ShowReport(check.title.empty() ? "Check" : check.title, rows);
    Refresh(); // the run's preparation may have split wires at their nodes, as a run does
}

void CheckAgainCommand()
{
    if (checks.last.empty()) {
        ConBeep();
        return;
    }
    std::string file = checks.last;
    CheckCommand(file.c_str());
}

void CheckWhenReady(const char *file)
{
    checks.last = file;
    checks.due = true;
}

void RunRequestedCheck()
{
    if (!checks.due)
        return;
    checks.due = false;
    CheckAgainCommand();
}
