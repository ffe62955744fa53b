// linux_path.cpp: Linux paths turned into the program's form of names.
#include "platform/linux_path.h"
#include "platform/feed.h"

std::string ProgramPath(const char *linux_path)
{
    std::string name = linux_path[0] == '/' ? "C:" : "";
    for (const char *p = linux_path; *p; p++)
        name += *p == '/' ? '\\' : *p;
    return name;
}

void FeedOpenPath(const char *linux_path)
{
    FeedOpenRequest(ProgramPath(linux_path).c_str(), false);
}

void FeedDroppedPath(const char *linux_path)
{
    FeedOpenRequest(ProgramPath(linux_path).c_str(), true);
}
