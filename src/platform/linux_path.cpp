// linux_path.cpp: Linux paths turned into the program's form of names.
#include "platform/linux_path.h"
#include "platform/feed.h"
#include <cstdio>
#include <unistd.h>

std::string ProgramPath(const char *linux_path)
{
    std::string name = linux_path[0] == '/' ? "C:" : "";
    for (const char *p = linux_path; *p; p++)
        name += *p == '/' ? '\\' : *p;
    return name;
}

std::string ShortProgramPath(const char *linux_path, size_t max)
{
    std::string full = ProgramPath(linux_path);
    if (full.size() <= max)
        return full;
    std::string path = linux_path;
    size_t cut = path.rfind('/');
    if (cut == std::string::npos || path.size() - cut - 1 > max)
        return full;
    std::string dir = cut == 0 ? "/" : path.substr(0, cut);
    if (chdir(dir.c_str()) != 0)
        return full;
    return ProgramPath(path.c_str() + cut + 1);
}

void FeedOpenPath(const char *linux_path, size_t max)
{
    std::string name = ShortProgramPath(linux_path, max);
    if (name.size() > max)
        fprintf(stderr, "talven: %s: too long a name for Open, which takes %zu characters\n",
                linux_path, max);
    FeedOpenRequest(name.c_str());
}
