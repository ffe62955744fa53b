// web_main.cpp: the program in a web page; the page (web/index.html) starts it.
#include "front/host_web.h"
#include "shell/startup.h"

int main()
{
    HostWebStart();
    TalvenMain();
}
