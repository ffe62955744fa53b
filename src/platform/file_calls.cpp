// file_calls.cpp: the file system's calls as the C library makes them.
#include "platform/file_calls.h"
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// open takes its mode as a variadic argument, which a table entry cannot name.
static int OpenFile(const char *path, int flags, mode_t mode)
{
    return open(path, flags, mode);
}

const FileCalls SystemCalls = {
    stat,   lstat,   fstat,   OpenFile, read,  write, fsync,  close,   rename,
    unlink, opendir, readdir, closedir, mkdir, chdir, getcwd, statvfs, flock,
};

FileCalls Sys = SystemCalls;
