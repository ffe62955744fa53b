// info_option.cpp: the two options every program of ours answers and then ends with.
#include "front/info_option.h"
#include <cstdio>
#include <cstring>

bool PrintInfoOption(const char *arg, const char *usage, const char *program)
{
    if (!strcmp(arg, "--help"))
        fputs(usage, stdout);
    else if (!strcmp(arg, "--version"))
        printf("%s %s\n", program, TALVEN_VERSION);
    else
        return false;
    return true;
}
