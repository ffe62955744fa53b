// web_main.cpp: the program in a web page; the page (web/index.html) starts it.
#include "files/recovery_copy.h"
#include "front/host_web.h"
#include "shell/startup.h"

int main()
{
    HostWebStart();
    KeepRecoveryIn("/state/recovery"); // kept in the browser's storage, as the directory is
    TalvenMain();
}
