// check_main.cpp: talven-check [--csv FILE] [--jobs N] [--depth N] CHECK PATH... checks
// every circuit that the paths name against CHECK by the names of its elements, with
// no screen, and reports one line per circuit in the order of the paths;
// talven-check --results [--csv FILE] PATH... lists a class's fault-finding results.
#include "files/circuit_names.h"
#include "files/whole_file.h"
#include "front/info_option.h"
#include "platform/console.h"
#include "platform/cp737.h"
#include "platform/linux_path.h"
#include "platform/side_by_side.h"
#include "shell/check_command.h"
#include "shell/result_list.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

static const char UsageText[] =
    "usage: talven-check [--csv FILE] [--jobs N] [--depth N] CHECK PATH...\n"
    "       talven-check --results [--csv FILE] PATH...\n"
    "Checks circuits against CHECK by the names of their elements; no display.\n"
    "PATH is a circuit's element file (.cir) or a folder of them.\n"
    "  --csv FILE   also write one row per circuit into FILE: file,result,line,step,detail\n"
    "  --jobs N     check N circuits side by side (the machine's processors)\n"
    "  --depth N    input changes a never step explores (16)\n"
    "  --results    list the fault-finding results (.res) the paths name, or a folder's\n"
    "  --help       this text\n"
    "  --version    the program's version\n"
    "Exit status: 0 every circuit passes, 1 one fails or cannot be checked, 2 usage or\n"
    "an error in CHECK.\n";

// ---- state ------------------------------------------------------------------------------
// What every job needs: the check, and the circuits as named on the command line and in
// the program's form.
static struct {
    CheckScript check;
    int depth = 16;
    std::vector<std::string> shown, files;
} job;

static int Usage(const char *why)
{
    fprintf(stderr, "talven-check: %s\n%s", ConPrintable(why).c_str(), UsageText);
    return 2;
}

static bool ParseCount(const char *text, int least, int most, int *value)
{
    char *end;
    long n = strtol(text, &end, 10);
    if (end == text || *end != 0 || n < least || n > most)
        return false;
    *value = int(n);
    return true;
}

// The host's name of a file found in a folder: the folder as given, then the name.
static std::string ShownName(const std::string &path, const std::string &file)
{
    size_t cut = file.rfind('\\');
    std::string name = cut == std::string::npos ? file : file.substr(cut + 1);
    return path.empty() || path.back() == '/' ? path + name : path + "/" + name;
}

// One circuit: its result as a digit, its report line (UTF-8), its sheet row. The name
// is the file's as the disk holds it; the rest is the program's text, in code page 737.
static std::string CheckOne(int i)
{
    CheckVerdict v = CheckCircuitFile(job.check, job.files[size_t(i)].c_str(), job.depth);
    std::string who = CircuitWho(job.files[size_t(i)].c_str());
    // Printable already: a name holding a 0 byte must not end the line at the job's seam.
    std::string line = ConPrintable(who + ": " + Cp737ToUtf8(VerdictText(v)));
    return std::string(1, char('0' + v.result)) + line + '\0' +
           CheckSheetRow(job.shown[size_t(i)], v);
}

// Each result file the paths name, one line each, and the sheet; 1 when one is none.
static int ListResults(const std::vector<const char *> &paths, const char *csv)
{
    if (paths.empty())
        return Usage("no result file or folder to list");
    std::string sheet = ResultSheetHeader();
    bool all = true;
    for (const char *path : paths) {
        std::vector<std::string> files;
        std::string program = ProgramPath(path);
        if (!FilesOf(program.c_str(), IsResultFileName, &files))
            files = {program};
        for (const std::string &f : files) {
            std::string shown = f == program ? path : ShownName(path, f);
            std::string who = f.substr(f.find_last_of("\\:") + 1);
            if (IsResultFileName(who.c_str()))
                who.resize(who.size() - 4);
            ExerciseScore score = ReadResultFile(f.c_str());
            all = all && score.whole;
            printf("%s\n", ConPrintable(ResultLine(who, score)).c_str());
            sheet += ResultSheetRow(shown, score);
        }
    }
    fflush(stdout);
    if (csv && !WriteWholeFile(ProgramPath(csv).c_str(), sheet)) {
        fprintf(stderr, "talven-check: %s cannot be written\n", ConPrintable(csv).c_str());
        return 1;
    }
    return all ? 0 : 1;
}

int main(int argc, char **argv)
{
    const char *csv = nullptr, *check = nullptr;
    bool list_results = false;
    int jobs = MachineCores();
    std::vector<const char *> paths;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (PrintInfoOption(arg, UsageText, "talven-check"))
            return 0;
        bool takes_value =
            !strcmp(arg, "--csv") || !strcmp(arg, "--jobs") || !strcmp(arg, "--depth");
        if (takes_value && i + 1 == argc)
            return Usage((std::string(arg) + " needs a value").c_str());
        if (!strcmp(arg, "--csv")) {
            csv = argv[++i];
        } else if (!strcmp(arg, "--jobs")) {
            if (!ParseCount(argv[++i], 1, 1024, &jobs))
                return Usage("--jobs wants a number from 1 to 1024");
        } else if (!strcmp(arg, "--depth")) {
            if (!ParseCount(argv[++i], 0, 1000, &job.depth))
                return Usage("--depth wants a number from 0 to 1000");
        } else if (!strcmp(arg, "--results")) {
            list_results = true;
        } else if (arg[0] == '-' && arg[1] != 0) {
            return Usage((std::string("unknown option ") + arg).c_str());
        } else if (check == nullptr && !list_results) {
            check = arg;
        } else {
            paths.push_back(arg);
        }
    }
    // A path given before --results was taken for the check: it is a path all the same.
    if (list_results && check != nullptr)
        paths.insert(paths.begin(), check);
    if (list_results)
        return ListResults(paths, csv);
    if (check == nullptr)
        return Usage("no check");
    if (paths.empty())
        return Usage("no circuit or folder to check");

    int line;
    std::string error;
    if (!ReadCheckFile(ProgramPath(check).c_str(), &job.check, &line, &error)) {
        std::string where = line ? ":" + std::to_string(line) : "";
        fprintf(stderr, "%s%s: %s\n", ConPrintable(check).c_str(), where.c_str(),
                ConPrintable(error).c_str());
        return 2;
    }
    for (const char *path : paths) {
        std::vector<std::string> files;
        std::string program = ProgramPath(path);
        if (!CircuitFilesOf(program.c_str(), &files))
            files = {program}; // reported as the file it cannot read
        for (const std::string &f : files) {
            job.shown.push_back(f == program ? path : ShownName(path, f));
            job.files.push_back(f);
        }
    }

    int count = int(job.files.size());
    bool lost;
    std::vector<std::string> results = RunSideBySide(count, jobs, CheckOne, &lost);
    if (!job.check.title.empty())
        printf("%s\n", ConPrintable(Cp737ToUtf8(job.check.title)).c_str());
    int passed = 0;
    std::string sheet = CheckSheetHeader();
    for (int i = 0; i < count; i++) {
        const std::string &r = results[size_t(i)];
        if (r.empty()) {
            printf("%s: the check broke off\n", ConPrintable(job.shown[size_t(i)]).c_str());
            continue;
        }
        size_t cut = r.find('\0');
        passed += r[0] == '0' + CheckPass;
        printf("%s\n", r.substr(1, cut - 1).c_str());
        sheet += r.substr(cut + 1);
    }
    printf("%d of %d pass\n", passed, count);
    fflush(stdout);
    if (csv && !WriteWholeFile(ProgramPath(csv).c_str(), sheet)) {
        fprintf(stderr, "talven-check: %s cannot be written\n", ConPrintable(csv).c_str());
        return 1;
    }
    return passed == count && count > 0 ? 0 : 1;
}
