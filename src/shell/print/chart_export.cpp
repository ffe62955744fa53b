// chart_export.cpp: the last run's timing chart into a PDF, SVG or CSV file.
#include "shell/print/chart_export.h"
#include "files/whole_file.h"
#include "shell/print/circuit_export.h"
#include "shell/print/run_chart.h"
#include "sim/run_record.h"
#include <string>

bool AnyRunToChart()
{
    return LastRun.recorded;
}

bool ExportRunChart(const char *path, const char *file)
{
    if (!AnyRunToChart())
        return false;
    uint32_t now = RunChartNow();
    std::string ext = ExtensionOf(path), bytes;
    if (ext == ".csv")
        bytes = RunChartCsv();
    else if (ext == ".svg")
        PictureSvg(RunChart(file, now), 0, &bytes);
    else if (ext != ".pdf" || !PicturePdf(RunChart(file, now), &bytes))
        return false;
    return WriteWholeFile(path, bytes);
}
