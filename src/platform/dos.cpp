// dos.cpp: the operating-system services on the host: time of day, memory, record
// files found as DOS finds them (whatever the case), drive C: as the root of the file
// system, interrupt vectors, exit procedures.
#include "platform/dos.h"
#include "platform/host.h"
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

struct DosFile {
    FILE *stream;
    std::string dir; // the host directory that holds it, for committing its name
};

// ---- state ------------------------------------------------------------------------
static struct {
    const uint8_t *vectors[256];
    bool vectors_set; // the start values are given at first use, when the host is up
    std::vector<DosExitProc> exit_procs;
    long steps, fail_at; // steps that change files, counted for the test seam
    bool fail_rest;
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

// ---- memory -----------------------------------------------------------------------
void *DosGetMem(uint32_t size)
{
    return malloc(size ? size : 1);
}
void DosFreeMem(void *block)
{
    free(block);
}

uint64_t DosMemAvail()
{
    long pages = sysconf(_SC_AVPHYS_PAGES), page_size = sysconf(_SC_PAGESIZE);
    return pages > 0 && page_size > 0 ? uint64_t(pages) * uint64_t(page_size) : 0;
}

// ---- paths ------------------------------------------------------------------------
static bool SameIgnoringCase(const char *a, const char *b)
{
    for (; *a && *b; a++, b++)
        if (tolower(uint8_t(*a)) != tolower(uint8_t(*b)))
            return false;
    return *a == *b;
}

// The entry of `dir` that `name` names without regard to case, the first in name order
// when several do; empty when none does.
static std::string EntryIgnoringCase(const std::string &dir, const std::string &name)
{
    DIR *d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr)
        return "";
    std::string found;
    while (dirent *e = readdir(d)) {
        bool better = found.empty() || strcmp(e->d_name, found.c_str()) < 0;
        if (better && SameIgnoringCase(e->d_name, name.c_str()))
            found = e->d_name;
    }
    closedir(d);
    return found;
}

// DOS names do not depend on case: each part of a host path that does not exist as
// typed becomes the entry that matches it without regard to case. The parts after one
// that matches nothing stay as typed.
static std::string ResolveCase(const std::string &path)
{
    std::string done;
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find('/', at);
        end = end == std::string::npos ? path.size() : end;
        std::string part = path.substr(at, end - at);
        struct stat st;
        bool plain = !part.empty() && part != "." && part != "..";
        if (plain && lstat((done + part).c_str(), &st) != 0 && errno == ENOENT) {
            std::string found = EntryIgnoringCase(done, part);
            if (found.empty())
                return done + path.substr(at);
            part = found;
        }
        done += part;
        if (end < path.size())
            done += '/';
        at = end + 1;
    }
    return done;
}

// The program's name of a file or directory as the host's: "C:" is the root's drive,
// "\" the separator, case resolved. False for any other drive.
static bool HostPath(const char *path, std::string *out)
{
    if (path[0] != 0 && path[1] == ':') {
        if (path[0] != 'C' && path[0] != 'c')
            return false;
        path += 2;
        if (path[0] == 0)
            path = "."; // the drive alone: its current directory
    }
    *out = path;
    for (char &c : *out)
        if (c == '\\')
            c = '/';
    *out = ResolveCase(*out);
    return true;
}

static std::string DirectoryOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

static bool IsDirectory(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A directory's entries as they stand are on the disk. Some file systems cannot sync a
// directory and say so; theirs are as safe as they get.
static bool SyncDirectory(const std::string &dir)
{
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
}

// ---- test seam ------------------------------------------------------------------------
// Counts one step that changes files; true when the seam says it fails.
static bool StepFails()
{
    dos.steps++;
    return dos.fail_at != 0 &&
           (dos.steps == dos.fail_at || (dos.fail_rest && dos.steps > dos.fail_at));
}

void DosFailStep(long nth, bool rest)
{
    dos.steps = 0;
    dos.fail_at = nth;
    dos.fail_rest = rest;
}

long DosStepsTaken()
{
    return dos.steps;
}

// Which failure a refused open is: a missing file in an existing directory, or a
// directory that is not there.
static DosFileError OpenError(const std::string &path)
{
    switch (errno) {
    case ENOENT:
        return IsDirectory(DirectoryOf(path)) ? DosFileNotFound : DosPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return DosPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ENXIO: // a FIFO that nobody reads
        return DosAccessDenied;
    default:
        return DosIoError;
    }
}

// Only regular files: opening a FIFO or a device must not wait, so the open does not
// block, and anything else is refused before the file is used.
static DosFile *Open(const char *path, int flags, const char *mode, DosFileError *error)
{
    std::string host;
    if (!HostPath(path, &host)) {
        *error = DosPathNotFound;
        return nullptr;
    }
    int fd = open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = OpenError(host);
        return nullptr;
    }
    struct stat st = {};
    FILE *stream = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
        stream = fdopen(fd, mode);
    if (stream == nullptr) {
        *error = S_ISREG(st.st_mode) ? DosIoError : DosAccessDenied;
        close(fd);
        return nullptr;
    }
    *error = DosOk;
    return new DosFile{stream, DirectoryOf(host)};
}

// ---- files of fixed-size records --------------------------------------------------
DosFile *DosOpenRead(const char *path, DosFileError *error)
{
    return Open(path, O_RDONLY, "rb", error);
}

DosFile *DosCreate(const char *path, DosFileError *error)
{
    if (StepFails()) {
        *error = DosIoError;
        return nullptr;
    }
    return Open(path, O_WRONLY | O_CREAT | O_TRUNC, "wb", error);
}

bool DosReadRecord(DosFile *file, void *record, int size)
{
    return fread(record, 1, size_t(size), file->stream) == size_t(size);
}

bool DosWriteRecord(DosFile *file, const void *record, int size)
{
    if (StepFails())
        return false;
    return fwrite(record, 1, size_t(size), file->stream) == size_t(size);
}

int64_t DosFileSize(DosFile *file)
{
    struct stat st;
    if (fflush(file->stream) != 0 || fstat(fileno(file->stream), &st) != 0)
        return -1;
    return st.st_size;
}

bool DosCommit(DosFile *file)
{
    if (StepFails())
        return false;
    return fflush(file->stream) == 0 && fsync(fileno(file->stream)) == 0 &&
           SyncDirectory(file->dir);
}

bool DosClose(DosFile *file)
{
    bool ok = ferror(file->stream) == 0;
    ok = fclose(file->stream) == 0 && ok;
    delete file;
    return ok;
}

bool DosRename(const char *from, const char *to)
{
    std::string a, b;
    struct stat st;
    if (StepFails() || !HostPath(from, &a) || !HostPath(to, &b))
        return false;
    if (stat(a.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || rename(a.c_str(), b.c_str()) != 0)
        return false;
    bool synced = SyncDirectory(DirectoryOf(b));
    return DirectoryOf(a) == DirectoryOf(b) ? synced : SyncDirectory(DirectoryOf(a)) && synced;
}

bool DosErase(const char *path)
{
    std::string host;
    if (StepFails() || !HostPath(path, &host) || unlink(host.c_str()) != 0)
        return false;
    return SyncDirectory(DirectoryOf(host));
}

bool DosExists(const char *path)
{
    std::string host;
    struct stat st;
    return HostPath(path, &host) && stat(host.c_str(), &st) == 0;
}

bool DosTrueName(const char *path, char *name, int max)
{
    std::string host;
    if (!HostPath(path, &host))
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
    if (!IsDriveC(drive) || statvfs("/", &fs) != 0)
        return -1;
    return int64_t(fs.f_bavail) * int64_t(fs.f_frsize);
}

int64_t DosDiskSize(int drive)
{
    struct statvfs fs;
    if (!IsDriveC(drive) || statvfs("/", &fs) != 0)
        return -1;
    return int64_t(fs.f_blocks) * int64_t(fs.f_frsize);
}

bool DosGetDir(int drive, char *path, int max)
{
    char cwd[4096];
    if (!IsDriveC(drive) || getcwd(cwd, sizeof cwd) == nullptr)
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
    return HostPath(path, &host) && chdir(host.c_str()) == 0;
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
