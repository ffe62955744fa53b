// run_chart.h: the last run as a timing chart: one row for each name, grouped (buttons
// and switches, then coils and timers, then loads), each a step line high while closed
// or energised, against a time axis in seconds from the run's start, with each timer's
// set time marked from where it started; and the same changes as CSV.
#pragma once
#include "shell/print/picture.h"
#include <string>

// now: hundredths since the run's start, the chart's end for a run in progress. One A4
// landscape page.
Picture RunChart(const char *file, uint32_t now);
// Where its time axis ends: a tenth past the last change, rounded up to the axis's next
// mark (1, 2 or 5 times a power of ten); with no change, past the run's end or now; at
// least a second from the start.
uint32_t RunChartAxisEnd(uint32_t now);
// "time_s,name,kind,state", then every named element's state as the kept record
// begins, then one line a change; UTF-8.
std::string RunChartCsv();
// Where the chart ends: the run's end, or, for a run going on, now by the clock.
uint32_t RunChartNow();
