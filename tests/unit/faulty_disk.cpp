// faulty_disk.cpp: a table of file calls that counts, fails on request and notes the
// names it changes.
#include "faulty_disk.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/file_calls.h"

static struct {
    long made[FaultKinds];
    FaultKind kind;
    long nth;
    bool rest;
    bool carried_out; // the failing call is made all the same
    std::set<std::string> changed;
} disk;

const char *FaultName(FaultKind kind)
{
    static const char *const names[] = {"stat",   "open",   "read",  "write", "fsync",
                                        "rename", "unlink", "close", "any"};
    // The names follow the order of FaultKind, and kind must be below FaultKinds.
    return names[kind];
}

// Counts a call of `kind`; true when it is to fail.
static bool Fails(FaultKind kind)
{
    long n = ++disk.made[kind];
    long any = ++disk.made[FaultAny];
    // Chooses the count to hold against nth; 0 means this call is not aimed at. For FaultWrite,
    // nth 2, the second write fails; the third (at 3) fails only with rest.
    long at = disk.kind == FaultAny ? any : disk.kind == kind ? n : 0;
    if (disk.nth == 0 || at == 0 || at < disk.nth || (at > disk.nth && !disk.rest))
        return false;
    errno = EIO;
    return true;
}

static int Stat(const char *path, struct stat *st)
{
    return Fails(FaultStat) ? -1 : SystemCalls.stat(path, st);
}

static int Lstat(const char *path, struct stat *st)
{
    return Fails(FaultStat) ? -1 : SystemCalls.lstat(path, st);
}

static int Fstat(int fd, struct stat *st)
{
    return Fails(FaultStat) ? -1 : SystemCalls.fstat(fd, st);
}

static int Open(const char *path, int flags, mode_t mode)
{
    if (Fails(FaultOpen))
        return -1;
    // A read-only open sets none of these flags and is not noted.
    if ((flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0)
        disk.changed.insert(path);
    return SystemCalls.open(path, flags, mode);
}

static ssize_t Read(int fd, void *buffer, size_t size)
{
    return Fails(FaultRead) ? -1 : SystemCalls.read(fd, buffer, size);
}

static ssize_t Write(int fd, const void *buffer, size_t size)
{
    return Fails(FaultWrite) ? -1 : SystemCalls.write(fd, buffer, size);
}

static int Fsync(int)
{
    return Fails(FaultFsync) ? -1 : 0;
}

static int Close(int fd)
{
    // The descriptor is closed even when failure is reported, and errno is set again because the
    // real close may have changed it.
    bool fails = Fails(FaultClose);
    int r = SystemCalls.close(fd);
    if (fails)
        errno = EIO;
    return fails ? -1 : r;
}

// A call that fails but is carried out: made, and answered with EIO.
static int Answered(bool fails, int made)
{
    if (!fails)
        return made;
    errno = EIO;
    return -1;
}

static int Rename(const char *from, const char *to)
{
    bool fails = Fails(FaultRename);
    if (fails && !disk.carried_out)
        return -1;
    disk.changed.insert(from);
    disk.changed.insert(to);
    return Answered(fails, SystemCalls.rename(from, to));
}

static int Unlink(const char *path)
{
    bool fails = Fails(FaultUnlink);
    if (fails && !disk.carried_out)
        return -1;
    disk.changed.insert(path);
    return Answered(fails, SystemCalls.unlink(path));
}

static DIR *Opendir(const char *path)
{
    return Fails(FaultOpen) ? nullptr : SystemCalls.opendir(path);
}

static struct dirent *Readdir(DIR *dir)
{
    // Null also marks the directory's end; only the EIO in errno tells the two apart.
    return Fails(FaultRead) ? nullptr : SystemCalls.readdir(dir);
}

static int Closedir(DIR *dir)
{
    bool fails = Fails(FaultClose);
    int r = SystemCalls.closedir(dir);
    if (fails)
        errno = EIO;
    return fails ? -1 : r;
}

static int Mkdir(const char *path, mode_t mode)
{
    if (Fails(FaultOpen))
        return -1;
    disk.changed.insert(path);
    return SystemCalls.mkdir(path, mode);
}

void FailCalls(FaultKind kind, long nth, bool rest)
{
    disk.kind = kind;
    disk.nth = nth;
    disk.rest = rest;
    disk.carried_out = false;
    for (long &n : disk.made)
        n = 0;
    disk.changed.clear();
    Sys = SystemCalls;
    Sys.stat = Stat;
    Sys.lstat = Lstat;
    Sys.fstat = Fstat;
    Sys.open = Open;
    Sys.read = Read;
    Sys.write = Write;
    Sys.fsync = Fsync;
    Sys.close = Close;
    Sys.rename = Rename;
    Sys.unlink = Unlink;
    Sys.opendir = Opendir;
    Sys.readdir = Readdir;
    Sys.closedir = Closedir;
    Sys.mkdir = Mkdir;
}

void FailCallCarriedOut(FaultKind kind, long nth)
{
    FailCalls(kind, nth, false);
    disk.carried_out = true;
}

void HealCalls()
{
    Sys = SystemCalls;
}

long CallsMade(FaultKind kind)
{
    return disk.made[kind];
}

const std::set<std::string> &NamesChanged()
{
    return disk.changed;
}
