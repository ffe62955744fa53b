// run_chart.cpp: the last run as a timing chart and as CSV, from its record.
#include "shell/print/run_chart.h"
#include "platform/cp737.h"
#include "platform/dos.h"
#include "shell/print/text_formats.h"
#include "sim/run_record.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

// Draws and lists what LastRun holds. RunChart fixes the time axis first, then goes down the page
// group by group, replaying the whole list of changes for each track, and sets the page's height
// last, when the rows are known. RunChartCsv writes the same record as text, and RunChartNow gives
// the end time that RunChart takes as now. Times are in hundredths of a second, but timer delays
// in whole seconds.
enum {
    ChartWidth = 800,
    NamesLeft = 16,
    PlotLeft = 190,
    PlotRight = 780,
    ChartTop = 36,
    RowHeight = 26,
    HeadingHeight = 16,
    High = 6, // a row's line while closed or energised, from the row's top
    Low = 20, // and while not
    Grid = 224,
    TimerMark = 120,
};

constexpr double A4Width = 842, A4Height = 595; // points

// Indexed by group number, so the titles must keep the order from GroupSwitches to GroupLoads.
static const char *const GroupTitles[] = {"Buttons and switches", "Coils and timers", "Loads"};

static std::string NameText(const PString3 &name)
{
    return std::string(name.ch, name.len < 3 ? name.len : 3);
}

// A round step between axis marks: 1, 2 or 5 times a power of ten seconds, so that the
// span takes at most ten of them.
static uint32_t AxisStep(uint32_t span)
{
    uint32_t step = 1; // hundredths
    // For a span of 3500, 35 seconds, the tries go 1, 2, 5, 10 and on up to 500, the first whose
    // tenfold reaches it: a mark every 5 seconds.
    for (;;)
        for (uint32_t k : {1u, 2u, 5u})
            if (span <= 10 * step * k)
                return step * k;
            else if (k == 5)
                step *= 10;
}

static std::string Seconds(uint32_t hundredths)
{
    char text[24];
    if (hundredths % 100 == 0)
        snprintf(text, sizeof text, "%u", hundredths / 100);
    else
        snprintf(text, sizeof text, "%u.%02u", hundredths / 100, hundredths % 100);
    return text;
}

namespace
{
struct Axis {
    uint32_t from, to; // hundredths
    int X(uint32_t t) const
    {
        // Times outside the axis land on its ends. From 0 to 1000, time 500 gives 190 + 500 * 590
        // / 1000 = 485. The product needs 64 bits: a day's 8640000 hundredths times 590 does not
        // fit in 32.
        t = std::clamp(t, from, to);
        return PlotLeft +
               int(int64_t(t - from) * (PlotRight - PlotLeft) / std::max<uint32_t>(1, to - from));
    }
};
} // namespace

// The step line of one track: high while closed or energised.
static void StepLine(PicturePage *s, const Axis &a, uint16_t track, int top)
{
    uint8_t state = LastRun.tracks[track].first_state;
    int x = a.X(a.from);
    for (size_t i = 0; i < RecordedChanges(); i++) {
        const RecordChange &c = RecordedChange(i);
        // The list mixes all tracks. A timer's start is no level of the line, and a repeated state
        // needs no edge.
        if (c.track != track || c.state == StateTimerStarted || c.state == state)
            continue;
        int cx = a.X(c.time);
        int y = top + (state ? High : Low);
        // The old level runs up to the change, then an upright 16 pixels tall joins both levels,
        // from top + 6 to top + 21. Changes must come in time order, since AddBox drops a box
        // without width.
        AddBox(s, x, y, cx - x + 1, 2);
        AddBox(s, cx, top + High, 2, Low - High + 2);
        x = cx;
        state = c.state;
    }
    AddBox(s, x, top + (state ? High : Low), a.X(a.to) - x + 1, 2);
}

// From where a timer started to where its time was set to run out: a grey bar with a
// mark at its end, and the time above the mark.
static void TimerMarks(PicturePage *s, const Axis &a, uint16_t track, int top)
{
    int delay = std::max<int>(0, LastRun.tracks[track].delay);
    for (size_t i = 0; i < RecordedChanges(); i++) {
        const RecordChange &c = RecordedChange(i);
        if (c.track != track || c.state != StateTimerStarted)
            continue;
        // A delay of 5 started at 250 is due at 750. Only starts are looked at, so the bar keeps
        // its full length even if the timer changes state earlier. One due past the axis stops at
        // the edge, without mark or time.
        uint32_t due = c.time + uint32_t(delay) * 100;
        int x1 = a.X(c.time), x2 = a.X(due);
        AddBox(s, x1, top + (High + Low) / 2, x2 - x1 + 1, 1, TimerMark);
        if (due <= a.to) {
            AddBox(s, x2, top + 2, 1, Low + 2 - 2, TimerMark);
            AddText8(s, x2 + 3, top - 2, (std::to_string(delay) + "s").c_str(), TimerMark);
        }
    }
}

uint32_t RunChartAxisEnd(uint32_t now)
{
    uint32_t from = LastRun.kept_from, last = std::max(LastRun.end, now);
    if (RecordedChanges() > 0)
        last = std::max(from, RecordedChange(RecordedChanges() - 1).time);
    uint32_t span = std::max<uint32_t>(100, (last - from) + (last - from + 9) / 10);
    uint32_t step = AxisStep(span);
    return from + (span + step - 1) / step * step;
}

Picture RunChart(const char *file, uint32_t now)
{
    Axis a{LastRun.kept_from, RunChartAxisEnd(now)};
    uint32_t step = AxisStep(a.to - a.from);

    Picture picture;
    picture.title = std::string("Run of ") + (*file ? file : "unsaved");
    picture.pages.push_back({ChartWidth, 0, A4Width / int(ChartWidth), A4Width, A4Height, {}, {}});
    PicturePage *s = &picture.pages.back();
    BeginGroup(s, "title", "");
    std::string head = std::string("Talven  ") + (*file ? file : "unsaved") + "  run of " +
                       Seconds(LastRun.end - LastRun.kept_from) + " s" +
                       (LastRun.in_progress ? ", going on" : "");
    AddText8(s, NamesLeft, 12, head.c_str());

    int y = ChartTop;
    for (int g = GroupSwitches; g <= GroupLoads; g++) {
        bool any = false;
        for (size_t t = 0; t < LastRun.tracks.size(); t++) {
            if (LastRun.tracks[t].group != g)
                continue;
            if (!any) {
                BeginGroup(s, "heading", GroupTitles[g]);
                AddText8(s, NamesLeft, y + 4, GroupTitles[g], 96);
                y += HeadingHeight;
                any = true;
            }
            BeginGroup(s, "row", NameText(LastRun.tracks[t].name));
            AddText8(s, NamesLeft + 8, y + Low - 8, NameText(LastRun.tracks[t].name).c_str());
            AddBox(s, PlotLeft, y + Low + 1, PlotRight - PlotLeft + 1, 1, Grid);
            if (LastRun.tracks[t].group == GroupCoils && IsTimerKind(LastRun.tracks[t].kind))
                TimerMarks(s, a, uint16_t(t), y);
            StepLine(s, a, uint16_t(t), y);
            y += RowHeight;
        }
    }

    // The time axis, with a faint line up through the rows at each mark.
    BeginGroup(s, "axis", "");
    int axis_y = y + 6;
    AddBox(s, PlotLeft, axis_y, PlotRight - PlotLeft + 1, 1);
    for (uint32_t t = a.from; t <= a.to; t += step) {
        int x = a.X(t);
        AddBox(s, x, ChartTop, 1, axis_y - ChartTop, Grid);
        AddBox(s, x, axis_y, 1, 5);
        std::string label = Seconds(t);
        AddText8(s, x - 4 * int(label.size()), axis_y + 8, label.c_str());
    }
    AddText8(s, PlotRight - 8 * 9, axis_y + 20, "seconds");
    // On A4 landscape; a chart of many rows is made smaller to fit the sheet.
    s->height = std::max(axis_y + 36, int(A4Height / s->points_per_pixel));
    s->points_per_pixel = std::min(s->points_per_pixel, A4Height / s->height);
    return picture;
}

// ---- CSV ------------------------------------------------------------------------------------
static void CsvLine(std::string *out, uint32_t time, const RecordTrack &t, int state)
{
    *out += Seconds(time).find('.') == std::string::npos ? Seconds(time) + ".00" : Seconds(time);
    *out += "," + CsvField(Cp737ToUtf8(NameText(t.name))) + "," + KindName(t.kind) + "," +
            std::to_string(state) + "\n";
}

std::string RunChartCsv()
{
    std::string out = "time_s,name,kind,state\n";
    for (const RecordTrack &t : LastRun.tracks)
        CsvLine(&out, LastRun.kept_from, t, t.first_state);
    for (size_t i = 0; i < RecordedChanges(); i++) {
        const RecordChange &c = RecordedChange(i);
        // Unlike in StepLine, a repeated state is kept here; only timer starts are left out.
        if (c.state != StateTimerStarted)
            CsvLine(&out, c.time, LastRun.tracks[c.track], c.state);
    }
    return out;
}

// ---- the end of a run going on ---------------------------------------------------------------
uint32_t RunChartNow()
{
    if (!LastRun.in_progress)
        return LastRun.end;
    uint8_t h, m, sec, c;
    DosGetTime(&h, &m, &sec, &c);
    uint32_t now = ((h * 60u + m) * 60u + sec) * 100u + c;
    uint32_t start = LastRun.start_clock % 8640000u;
    // A day has 8640000 hundredths. Adding one before the subtraction carries the difference over
    // midnight: start 8639000 and now 1000 give 2000, 20 seconds.
    uint32_t since = (now + 8640000u - start) % 8640000u;
    // After a full day since begins again at 0, so the recorded end serves as the lower limit.
    return std::max(since, LastRun.end);
}
