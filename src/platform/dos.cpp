// dos.cpp: the operating-system services on the host: time of day, memory, record
// files, drive C: as the root of the file system, interrupt vectors, exit procedures.
#include "platform/dos.h"
#include "platform/host.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

struct DosFile {
    FILE *stream;
};

// ---- state ------------------------------------------------------------------------
static struct {
    const uint8_t *vectors[256];
    bool vectors_set; // the start values are given at first use, when the host is up
    std::vector<DosExitProc> exit_procs;
    bool busy;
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
// The program's name of a file or directory as the host's: "C:" is the root's drive,
// "\" the separator. False for any other drive.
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
    return true;
}

static bool IsDirectory(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Which failure a refused open is: a missing file in an existing directory, or a
// directory that is not there.
static DosFileError OpenError(const std::string &path)
{
    switch (errno) {
    case ENOENT: {
        size_t slash = path.rfind('/');
        std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        return IsDirectory(dir) ? DosFileNotFound : DosPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
        return DosPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return DosAccessDenied;
    default:
        return DosIoError;
    }
}

static DosFile *Open(const char *path, const char *mode, DosFileError *error)
{
    std::string host;
    if (!HostPath(path, &host)) {
        *error = DosPathNotFound;
        return nullptr;
    }
    if (IsDirectory(host)) {
        *error = DosAccessDenied;
        return nullptr;
    }
    FILE *stream = fopen(host.c_str(), mode);
    if (stream == nullptr) {
        *error = OpenError(host);
        return nullptr;
    }
    *error = DosOk;
    return new DosFile{stream};
}

// ---- files of fixed-size records --------------------------------------------------
DosFile *DosOpenRead(const char *path, DosFileError *error)
{
    return Open(path, "rb", error);
}
DosFile *DosCreate(const char *path, DosFileError *error)
{
    return Open(path, "wb", error);
}

bool DosReadRecord(DosFile *file, void *record, int size)
{
    return fread(record, 1, size_t(size), file->stream) == size_t(size);
}

bool DosWriteRecord(DosFile *file, const void *record, int size)
{
    return fwrite(record, 1, size_t(size), file->stream) == size_t(size);
}

int64_t DosFileSize(DosFile *file)
{
    struct stat st;
    if (fflush(file->stream) != 0 || fstat(fileno(file->stream), &st) != 0)
        return -1;
    return st.st_size;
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
    return HostPath(from, &a) && HostPath(to, &b) && rename(a.c_str(), b.c_str()) == 0;
}

bool DosErase(const char *path)
{
    std::string host;
    return HostPath(path, &host) && unlink(host.c_str()) == 0;
}

bool DosExists(const char *path)
{
    std::string host;
    struct stat st;
    return HostPath(path, &host) && stat(host.c_str(), &st) == 0;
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

// ---- polling pace ---------------------------------------------------------------------
void DosSetBusy(bool busy)
{
    dos.busy = busy;
}
bool DosBusy()
{
    return dos.busy;
}
