// file_calls.h: the system calls through which the platform reaches the file system,
// in one table. Nothing else in the program calls them; a test may put functions of
// its own in their place, to fail any one call as a faulty disk would.
#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

struct FileCalls {
    int (*stat)(const char *path, struct stat *st);
    int (*lstat)(const char *path, struct stat *st);
    int (*fstat)(int fd, struct stat *st);
    int (*open)(const char *path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void *buffer, size_t size);
    ssize_t (*write)(int fd, const void *buffer, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char *from, const char *to);
    int (*unlink)(const char *path);
    DIR *(*opendir)(const char *path);
    struct dirent *(*readdir)(DIR *dir);
    int (*closedir)(DIR *dir);
    int (*mkdir)(const char *path, mode_t mode);
    int (*chdir)(const char *path);
    char *(*getcwd)(char *buffer, size_t size);
    int (*statvfs)(const char *path, struct statvfs *fs);
    int (*flock)(int fd, int operation);
};

extern FileCalls Sys;               // what the platform calls
extern const FileCalls SystemCalls; // the C library's own, for putting back
