// state_folder.cpp: the user's state folder from the environment, made on demand and
// locked with flock, which the system lets go when the process ends however it ends.
#include "platform/state_folder.h"
#include "platform/file_calls.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string UserRecoveryFolder()
{
    const char *state = getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return std::string(state) + "/talven/recovery";
    const char *home = getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state/talven/recovery";
    return "";
}

std::string AbsoluteFolder(const char *linux_path)
{
    if (linux_path[0] == '/')
        return linux_path;
    char cwd[PATH_MAX];
    if (!Sys.getcwd(cwd, sizeof cwd))
        return "";
    std::string dir = cwd;
    return dir == "/" ? dir + linux_path : dir + "/" + linux_path;
}

static bool Warned; // the folder's unfitness has been told

// What stands at the path: nothing, a folder fit to keep the user's work in, or anything
// else (a link, another user's folder, one that others may write to, no folder at all),
// where another user could plant or read what the program keeps.
enum Standing { Absent, Fit, Unfit };
static Standing LookAt(const char *linux_path)
{
    struct stat st;
    if (Sys.lstat(linux_path, &st) != 0)
        return errno == ENOENT ? Absent : Unfit;
    if (S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return Fit;
    if (!Warned)
        fprintf(stderr,
                "talven: %s is not a folder of this user's alone: no recovery copy is kept\n",
                linux_path);
    Warned = true;
    return Unfit;
}

bool StateFolderExists(const char *linux_path)
{
    struct stat st;
    return Sys.stat(linux_path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeUserFolders(const std::string &path)
{
    for (size_t at = 1; at <= path.size(); at++) {
        if (at < path.size() && path[at] != '/')
            continue;
        std::string part = path.substr(0, at);
        if (Sys.mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return LookAt(path.c_str()) == Fit;
}

bool TakeStateFolder(const char *linux_path)
{
    if (!linux_path[0] || !MakeUserFolders(linux_path))
        return false;
    std::string lock = std::string(linux_path) + "/lock";
    int fd = Sys.open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Held by the open descriptor, never closed: the lock lasts as long as the process.
    if (Sys.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        Sys.close(fd);
        return false;
    }
    return true;
}

void TellCopyUnread(const char *linux_path)
{
    fprintf(stderr,
            "talven: the recovery copy in %s cannot be read now: it is kept for the next "
            "start, and no copy is kept until then\n",
            linux_path);
}
