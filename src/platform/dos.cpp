// dos.cpp: the operating-system services on the host: time of day, memory, record
// files found as DOS finds them (whatever the case), drive C: as the root of the file
// system, interrupt vectors, exit procedures.
#include "platform/dos.h"
#include "platform/file_calls.h"
#include "platform/host.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

// ---- state ------------------------------------------------------------------------
static struct {
    const uint8_t *vectors[256];
    bool vectors_set; // the start values are given at first use, when the host is up
    std::vector<DosExitProc> exit_procs;
} dos;

// What the vectors name: the mouse driver's entry (a far jump, not a bare return
// from interrupt) and the return from interrupt that vector 73h starts with.
static const uint8_t MouseDriverEntry = 0xEA;
static const uint8_t ReturnFromInterrupt = 0xCF;

// ---- time -------------------------------------------------------------------------
void DosGetTime(uint8_t *hour, uint8_t *minute, uint8_t *second, uint8_t *hundredths)
{
    uint32_t t = HostClockHundredths() % 8640000;
    *hundredths = uint8_t(t % 100);
    *second = uint8_t(t / 100 % 60);
    *minute = uint8_t(t / 6000 % 60);
    *hour = uint8_t(t / 360000);
}

// ---- the user ---------------------------------------------------------------------
const char *DosLoginName()
{
    for (const char *name : {"LOGNAME", "USER"}) {
        const char *value = getenv(name);
        if (value != nullptr && *value != 0)
            return value;
    }
    return "";
}

// ---- memory -----------------------------------------------------------------------
void *DosGetMem(uint32_t size)
{
    return malloc(size ? size : 1);
}
void DosFreeMem(void *block)
{
    free(block);
}

// A small text file of the system's, whole; false when it cannot be read.
static bool ReadSystemText(const char *path, char *text, size_t cap)
{
    int fd = Sys.open(path, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ssize_t got = Sys.read(fd, text, cap - 1);
    Sys.close(fd);
    text[got > 0 ? got : 0] = 0;
    return got > 0;
}

// The number in such a file after `key`, or at its start when key is null.
static bool ReadSystemNumber(const char *path, const char *key, uint64_t *value)
{
    char text[4096];
    if (!ReadSystemText(path, text, sizeof text))
        return false;
    const char *at = key == nullptr ? text : strstr(text, key);
    if (at == nullptr)
        return false;
    at += key == nullptr ? 0 : strlen(key);
    char *end;
    unsigned long long v = strtoull(at, &end, 10);
    *value = v;
    return end != at;
}

// The memory group the process is in, as a line of /proc/self/cgroup names it: on the
// unified hierarchy "0::/PATH", on the first one "N:CONTROLLERS:/PATH" with "memory"
// among its controllers. Empty when there is none.
static std::string MemoryGroup(bool unified)
{
    char text[4096];
    if (!ReadSystemText("/proc/self/cgroup", text, sizeof text))
        return "";
    for (const char *line = text; *line != 0; line += strcspn(line, "\n"), line += *line != 0) {
        std::string entry(line, strcspn(line, "\n"));
        size_t first = entry.find(':'), second = entry.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        std::string controllers = "," + entry.substr(first + 1, second - first - 1) + ",";
        bool wanted = unified ? entry.compare(0, 3, "0::") == 0
                              : controllers.find(",memory,") != std::string::npos;
        if (wanted)
            return entry.substr(second + 1);
    }
    return "";
}

// What a group may still take: its limit less what it holds, on each level up to the
// root, since a group's limit holds for every group below it.
static uint64_t GroupRoom(const std::string &root, std::string group, const char *limit_file,
                          const char *usage_file)
{
    uint64_t room = UINT64_MAX, most, now;
    for (; group.size() > 1; group.resize(std::max<size_t>(group.rfind('/'), 1))) {
        std::string dir = root + group;
        // "max" reads as no number: no limit at this level.
        if (ReadSystemNumber((dir + limit_file).c_str(), nullptr, &most) &&
            ReadSystemNumber((dir + usage_file).c_str(), nullptr, &now))
            room = std::min(room, most > now ? most - now : 0);
    }
    return room;
}

uint64_t DosMemAvail()
{
    // The least of what the machine has free, what the process's group may still take
    // and what its address space may still grow by.
    uint64_t avail = UINT64_MAX, kb;
    if (ReadSystemNumber("/proc/meminfo", "MemAvailable:", &kb))
        avail = kb * 1024;
    else {
        long pages = sysconf(_SC_AVPHYS_PAGES), page_size = sysconf(_SC_PAGESIZE);
        if (pages > 0 && page_size > 0)
            avail = uint64_t(pages) * uint64_t(page_size);
    }
    avail = std::min(
        avail, GroupRoom("/sys/fs/cgroup", MemoryGroup(true), "/memory.max", "/memory.current"));
    avail = std::min(avail, GroupRoom("/sys/fs/cgroup/memory", MemoryGroup(false),
                                      "/memory.limit_in_bytes", "/memory.usage_in_bytes"));
    struct rlimit limit;
    uint64_t vm_kb;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        ReadSystemNumber("/proc/self/status", "VmSize:", &vm_kb)) {
        uint64_t used = vm_kb * 1024;
        avail = std::min(avail, uint64_t(limit.rlim_cur) > used ? limit.rlim_cur - used : 0);
    }
    return avail == UINT64_MAX ? 0 : avail;
}

// ---- paths ------------------------------------------------------------------------
static bool SameIgnoringCase(const char *a, const char *b)
{
    for (; *a && *b; a++, b++)
        if (tolower(uint8_t(*a)) != tolower(uint8_t(*b)))
            return false;
    return *a == *b;
}

// A missing file or directory: anything else means the disk could not say.
static bool Missing(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

// The entry of `dir` that `name` names without regard to case, the first in name order
// when several do; empty when none does. False when the directory cannot be read
// through, unless it is not there at all.
static bool EntryIgnoringCase(const std::string &dir, const std::string &name, std::string *found)
{
    found->clear();
    DIR *d = Sys.opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr)
        return Missing(errno);
    errno = 0;
    while (dirent *e = Sys.readdir(d)) {
        bool better = found->empty() || strcmp(e->d_name, found->c_str()) < 0;
        if (better && SameIgnoringCase(e->d_name, name.c_str()))
            *found = e->d_name;
        errno = 0;
    }
    bool read = errno == 0;
    Sys.closedir(d);
    return read;
}

// DOS names do not depend on case: each part of a host path that does not exist as
// typed becomes the entry that matches it without regard to case. The parts after one
// that matches nothing stay as typed. False when the disk cannot tell.
static bool ResolveCase(const std::string &path, std::string *out)
{
    std::string done;
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find('/', at);
        end = end == std::string::npos ? path.size() : end;
        std::string part = path.substr(at, end - at);
        struct stat st;
        bool plain = !part.empty() && part != "." && part != "..";
        if (plain && Sys.lstat((done + part).c_str(), &st) != 0) {
            if (!Missing(errno))
                return false;
            std::string found;
            if (!EntryIgnoringCase(done, part, &found))
                return false;
            if (found.empty()) {
                *out = done + path.substr(at);
                return true;
            }
            part = found;
        }
        done += part;
        if (end < path.size())
            done += '/';
        at = end + 1;
    }
    *out = done;
    return true;
}

enum PathFound { PathFine, PathOtherDrive, PathUntold };

// The program's name of a file or directory as the host's: "C:" is the root's drive,
// "\" the separator, case resolved.
static PathFound HostPath(const char *path, std::string *out)
{
    if (path[0] != 0 && path[1] == ':') {
        if (path[0] != 'C' && path[0] != 'c')
            return PathOtherDrive;
        path += 2;
        if (path[0] == 0)
            path = "."; // the drive alone: its current directory
    }
    std::string host = path;
    for (char &c : host)
        if (c == '\\')
            c = '/';
    return ResolveCase(host, out) ? PathFine : PathUntold;
}

static std::string DirectoryOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A directory's entries as they stand are on the disk. Some file systems cannot sync a
// directory and say so; theirs are as safe as they get.
static bool SyncDirectory(const std::string &dir)
{
    int fd = Sys.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = Sys.fsync(fd) == 0 || errno == EINVAL;
    return Sys.close(fd) == 0 && ok;
}

// Which failure a refused open is: a missing file in an existing directory, or a
// directory that is not there.
static DosFileError OpenError(int error, const std::string &path)
{
    struct stat st;
    switch (error) {
    case ENOENT:
        if (Sys.stat(DirectoryOf(path).c_str(), &st) == 0)
            return S_ISDIR(st.st_mode) ? DosFileNotFound : DosPathNotFound;
        return Missing(errno) ? DosPathNotFound : DosIoError;
    case ENOTDIR:
    case ENAMETOOLONG:
        return DosPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EEXIST:
    case ELOOP: // a link where none is taken
    case ENXIO: // a FIFO that nobody reads
        return DosAccessDenied;
    default:
        return DosIoError;
    }
}

// ---- files of fixed-size records --------------------------------------------------
struct DosLock {
    int fd;
    std::string host; // the file's name, removed as the lock goes
};

struct DosFile {
    int fd;
    std::string dir; // the host directory that holds it, for committing its name
    bool failed;     // a write went wrong: the file does not hold what was written
};

// Only regular files: opening a FIFO or a device must not wait, so the open does not
// block, and anything else is refused before the file is used.
static DosFile *Open(const char *path, int flags, DosFileError *error)
{
    std::string host;
    switch (HostPath(path, &host)) {
    case PathFine:
        break;
    case PathOtherDrive:
        *error = DosPathNotFound;
        return nullptr;
    case PathUntold:
        *error = DosIoError;
        return nullptr;
    }
    int fd = Sys.open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = OpenError(errno, host);
        return nullptr;
    }
    struct stat st = {};
    bool stat_ok = Sys.fstat(fd, &st) == 0;
    if (!stat_ok || !S_ISREG(st.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        *error = stat_ok && !S_ISREG(st.st_mode) ? DosAccessDenied : DosIoError;
        Sys.close(fd);
        // A file made new here is no one else's: it goes with the failure.
        if ((flags & O_EXCL) != 0)
            Sys.unlink(host.c_str());
        return nullptr;
    }
    *error = DosOk;
    return new DosFile{fd, DirectoryOf(host), false};
}

DosFile *DosOpenRead(const char *path, DosFileError *error, bool through_links)
{
    return Open(path, O_RDONLY | (through_links ? 0 : O_NOFOLLOW), error);
}

DosFile *DosCreateNew(const char *path, DosFileError *error)
{
    return Open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, error);
}

bool DosReadRecord(DosFile *file, void *record, int size)
{
    uint8_t *at = static_cast<uint8_t *>(record);
    for (size_t left = size_t(size); left > 0;) {
        ssize_t got = Sys.read(file->fd, at, left);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        left -= size_t(got);
    }
    return true;
}

bool DosWriteRecord(DosFile *file, const void *record, int size)
{
    const uint8_t *at = static_cast<const uint8_t *>(record);
    for (size_t left = size_t(size); left > 0 && !file->failed;) {
        ssize_t put = Sys.write(file->fd, at, left);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            file->failed = true;
        else {
            at += put;
            left -= size_t(put);
        }
    }
    return !file->failed;
}

int64_t DosFileSize(DosFile *file)
{
    struct stat st;
    return Sys.fstat(file->fd, &st) == 0 ? int64_t(st.st_size) : -1;
}

bool DosCommit(DosFile *file)
{
    return !file->failed && Sys.fsync(file->fd) == 0 && SyncDirectory(file->dir);
}

bool DosClose(DosFile *file)
{
    bool ok = Sys.close(file->fd) == 0 && !file->failed;
    delete file;
    return ok;
}

// What a host name is, a link not followed.
static DosPresence Presence(const std::string &host)
{
    struct stat st;
    if (Sys.lstat(host.c_str(), &st) != 0)
        return Missing(errno) ? DosAbsent : DosUnknown;
    return S_ISREG(st.st_mode) ? DosRegularFile : S_ISLNK(st.st_mode) ? DosLink : DosOtherFile;
}

DosPresence DosLookUp(const char *path)
{
    std::string host;
    switch (HostPath(path, &host)) {
    case PathFine:
        return Presence(host);
    case PathOtherDrive:
        return DosAbsent;
    case PathUntold:
        break;
    }
    return DosUnknown;
}

static bool Movable(DosPresence p)
{
    return p == DosRegularFile || p == DosLink;
}

// A change the disk answered with an error may have been made all the same: the name it
// moved or removed is looked up again. Still there, it was not; gone, or no answer, and
// it counts as made, unconfirmed.
static DosChange Refused(const std::string &host)
{
    return Movable(Presence(host)) ? DosNotChanged : DosUnconfirmed;
}

DosChange DosRename(const char *from, const char *to)
{
    std::string a, b;
    if (HostPath(from, &a) != PathFine || HostPath(to, &b) != PathFine || !Movable(Presence(a)))
        return DosNotChanged;
    if (Sys.rename(a.c_str(), b.c_str()) != 0)
        return Refused(a);
    bool synced = SyncDirectory(DirectoryOf(b));
    if (DirectoryOf(a) != DirectoryOf(b))
        synced = SyncDirectory(DirectoryOf(a)) && synced;
    return synced ? DosChanged : DosUnconfirmed;
}

DosChange DosErase(const char *path)
{
    std::string host;
    if (HostPath(path, &host) != PathFine || !Movable(Presence(host)))
        return DosNotChanged;
    if (Sys.unlink(host.c_str()) != 0)
        return Refused(host);
    return SyncDirectory(DirectoryOf(host)) ? DosChanged : DosUnconfirmed;
}

DosLockResult DosTakeLock(const char *path, int wait_ms, DosLock **lock)
{
    std::string host;
    if (HostPath(path, &host) != PathFine)
        return DosLockUnmade;
    for (int waited = 0;; waited += 10) {
        // Read-only: another user of a shared folder may lock it too.
        int fd = Sys.open(host.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0)
            return DosLockUnmade;
        struct stat held, named;
        if (Sys.fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            Sys.close(fd);
            return DosLockUnmade;
        }
        if (Sys.flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before removes the file as it lets go: a lock on a file no
            // longer named keeps no one out, and is taken again on the new one.
            if (Sys.lstat(host.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
                named.st_dev == held.st_dev) {
                *lock = new DosLock{fd, host};
                return DosLockHeld;
            }
            Sys.close(fd);
            continue;
        }
        bool busy = errno == EWOULDBLOCK;
        Sys.close(fd);
        if (!busy)
            return DosLockUnmade;
        if (waited >= wait_ms)
            return DosLockBusy;
        struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
}

void DosDropLock(DosLock *lock)
{
    Sys.unlink(lock->host.c_str());
    Sys.close(lock->fd);
    delete lock;
}

bool DosTrueName(const char *path, char *name, int max)
{
    std::string host;
    if (HostPath(path, &host) != PathFine)
        return false;
    bool drive = path[0] != 0 && path[1] == ':';
    std::string out = drive ? std::string(path, 2) : "";
    if (!drive || path[2] != 0)
        out += host;
    for (char &c : out)
        if (c == '/')
            c = '\\';
    if (int(out.size()) + 1 > max)
        return false;
    memcpy(name, out.c_str(), out.size() + 1);
    return true;
}

// ---- drives and directories ------------------------------------------------------------
// Drive C: is the only one, and always the current drive.
static bool IsDriveC(int drive)
{
    return drive == 0 || drive == 3;
}

int64_t DosDiskFree(int drive)
{
    struct statvfs fs;
    if (!IsDriveC(drive) || Sys.statvfs("/", &fs) != 0)
        return -1;
    return int64_t(fs.f_bavail) * int64_t(fs.f_frsize);
}

int64_t DosDiskSize(int drive)
{
    struct statvfs fs;
    if (!IsDriveC(drive) || Sys.statvfs("/", &fs) != 0)
        return -1;
    return int64_t(fs.f_blocks) * int64_t(fs.f_frsize);
}

bool DosGetDir(int drive, char *path, int max)
{
    char cwd[4096];
    if (!IsDriveC(drive) || Sys.getcwd(cwd, sizeof cwd) == nullptr)
        return false;
    std::string dir = std::string("C:\\") + (cwd[0] == '/' ? cwd + 1 : cwd);
    for (char &c : dir)
        if (c == '/')
            c = '\\';
    if (int(dir.size()) + 1 > max)
        return false;
    memcpy(path, dir.c_str(), dir.size() + 1);
    return true;
}

bool DosSetDrive(int drive)
{
    return drive == 3;
}

bool DosChDir(const char *path)
{
    std::string host;
    return HostPath(path, &host) == PathFine && Sys.chdir(host.c_str()) == 0;
}

bool DosListDir(const char *path, std::vector<std::string> *names)
{
    names->clear();
    std::string host;
    if (HostPath(path, &host) != PathFine)
        return false;
    DIR *d = Sys.opendir(host.empty() ? "." : host.c_str());
    if (d == nullptr)
        return false;
    errno = 0;
    while (dirent *e = Sys.readdir(d)) {
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            names->push_back(e->d_name);
        errno = 0;
    }
    bool read = errno == 0;
    Sys.closedir(d);
    std::sort(names->begin(), names->end());
    return read;
}

// ---- interrupt vectors ---------------------------------------------------------------
static void SetVectors()
{
    if (dos.vectors_set)
        return;
    dos.vectors[0x33] = HostHasMouse() ? &MouseDriverEntry : nullptr;
    dos.vectors[0x73] = &ReturnFromInterrupt;
    dos.vectors_set = true;
}

const uint8_t *DosGetIntVec(int number)
{
    SetVectors();
    return dos.vectors[number & 0xFF];
}

void DosSetIntVec(int number, const uint8_t *handler)
{
    SetVectors();
    dos.vectors[number & 0xFF] = handler;
}

// ---- ending ------------------------------------------------------------------------
void DosAddExitProc(DosExitProc proc)
{
    dos.exit_procs.push_back(proc);
}

void DosHalt(int status)
{
    // Each procedure leaves the chain before it runs, so one that halts again ends it.
    while (!dos.exit_procs.empty()) {
        DosExitProc proc = dos.exit_procs.back();
        dos.exit_procs.pop_back();
        proc();
    }
    fflush(stdout);
    HostEnd(status);
    exit(status);
}
