// main.cpp: talven [FILE], the program in a window; with FILE, the circuit is opened
// after the title screen as File, Open opens it.
#include "files/recovery_copy.h"
#include "front/host_window.h"
#include "front/info_option.h"
#include "platform/feed.h"
#include "platform/linux_path.h"
#include "platform/state_folder.h"
#include "shell/startup.h"
#include <cstdio>

static const char UsageText[] =
    "usage: talven [FILE]\n"
    "Draws and simulates relay and contactor circuits in a window.\n"
    "FILE, a circuit such as dol.cir or /home/ana/dol.cir, is opened after the title screen.\n"
    "  --help     this text\n"
    "  --version  the program's version\n";

int main(int argc, char **argv)
{
    const char *file = nullptr;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (PrintInfoOption(arg, UsageText, "talven"))
            return 0;
        if ((arg[0] == '-' && arg[1] != 0) || file != nullptr) {
            fprintf(stderr, "talven: %s %s\n%s", file ? "one file only, not" : "unknown option",
                    arg, UsageText);
            return 2;
        }
        file = arg;
    }
    // Open takes 31 characters: a longer path is reached from its own directory.
    if (file != nullptr)
        FeedOpenPath(file, 31);
    KeepRecoveryIn(UserRecoveryFolder().c_str());
    HostWindowStart();
    TalvenMain();
}
