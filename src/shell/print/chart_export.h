// chart_export.h: the last run's timing chart into a file.
#pragma once

// Whether a run has been made since the program started, whose chart there is to draw.
bool AnyRunToChart();

// The chart into path (program form), PDF, SVG or CSV by its extension; file names the
// circuit in its title. False when no run has been recorded, for another extension, or
// when the file cannot be written, which leaves any file of that name as it was.
bool ExportRunChart(const char *path, const char *file);
