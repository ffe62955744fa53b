// main.cpp: talven, the program in a window.
#include "platform/host_window.h"
#include "shell/startup.h"

int main()
{
    HostWindowStart();
    TalvenMain();
}
