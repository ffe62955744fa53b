// web_main.cpp: the program in a web page; the page (web/index.html) starts it.
#include "files/recovery_copy.h"
#include "front/host_web.h"
#include "platform/state_folder.h"
#include "shell/startup.h"

int main()
{
    HostWebStart();
    // Kept in the browser's storage, as the directory is; /state is there only for the
    // page that holds it (web/page.js).
    if (StateFolderExists("/state"))
        KeepRecoveryIn("/state/recovery");
    TalvenMain();
}
