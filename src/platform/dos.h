// dos.h: the operating-system services the program uses: time of day, files of
// fixed-size records, memory, drives and directories, interrupt vectors, the
// exit-procedure chain and ending with a status.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- time -------------------------------------------------------------------------
void DosGetTime(uint8_t *hour, uint8_t *minute, uint8_t *second, uint8_t *hundredths);

// ---- the user ---------------------------------------------------------------------
const char *DosLoginName(); // the login name the program runs under; "" when unknown

// ---- memory -----------------------------------------------------------------------
void *DosGetMem(uint32_t size); // nullptr when no block of that size can be had
void DosFreeMem(void *block);
uint64_t DosMemAvail(); // bytes of memory the process can still have

// ---- files of fixed-size records --------------------------------------------------
enum DosFileError {
    DosOk = 0,
    DosFileNotFound = 2,
    DosPathNotFound = 3,
    DosAccessDenied = 5,
    DosIoError = 100,
};
struct DosFile; // opaque
// Paths use the program's own convention: "\" separates, "C:" is the root of the file
// system, any other drive letter does not exist; no drive means relative to the current
// directory. As on DOS, names do not depend on case: each part of a path (directories
// and the file) that does not exist as typed names the entry that matches it without
// regard to case, the first in name order when several do. Every service below, and
// changing the directory, finds files so; when the disk cannot say which entry a part
// names, the service fails (DosIoError) rather than guess.
// Only a regular file opens, at once: a directory, device or FIFO is DosAccessDenied.
// A symbolic link is followed unless `through_links` is false, when it is refused.
DosFile *DosOpenRead(const char *path, DosFileError *error, bool through_links = true);
// A file made new: refused when anything of that name is there, a link included.
DosFile *DosCreateNew(const char *path, DosFileError *error);
// Reads one record; false at the end of the file (or a short record) or on a fault.
bool DosReadRecord(DosFile *file, void *record, int size);
bool DosWriteRecord(DosFile *file, const void *record, int size);
int64_t DosFileSize(DosFile *file); // -1 when it cannot be told
bool DosCommit(DosFile *file);      // its data and its name are on the disk: a power cut keeps them
bool DosClose(DosFile *file);       // false when the data could not be written out

// What a name is, a link not followed. DosUnknown: the disk could not say (any error
// but a missing file or directory), and nothing may be concluded from it.
enum DosPresence { DosAbsent, DosRegularFile, DosLink, DosOtherFile, DosUnknown };
DosPresence DosLookUp(const char *path);
// How a change of a directory ended: not made; made, or perhaps made, but the disk did
// not confirm that it keeps it (an error the disk answered while the name is gone, or
// can no longer be looked up); made and on the disk.
enum DosChange { DosNotChanged, DosUnconfirmed, DosChanged };
// Renames a regular file or a link (the link itself, never what it names), replacing
// whatever file or link is named `to`; anything else is not renamed.
DosChange DosRename(const char *from, const char *to);
DosChange DosErase(const char *path); // a regular file or a link (the link itself)
// An advisory lock on the file of that name, made when missing (never through a link):
// one holder at a time among the programs that take it. One held by another is waited
// for up to wait_ms. Dropping it removes the file and lets the lock go.
struct DosLock;
enum DosLockResult {
    DosLockHeld,   // *lock is this program's
    DosLockBusy,   // another holds it still
    DosLockUnmade, // the file cannot be made or opened (a folder that cannot be written)
};
DosLockResult DosTakeLock(const char *path, int wait_ms, DosLock **lock);
void DosDropLock(DosLock *lock);
// The path with each part that exists spelt as the disk spells it; false for another
// drive, when the disk cannot tell, or when it does not fit in `max` bytes.
bool DosTrueName(const char *path, char *name, int max);

// ---- drives and directories --------------------------------------------------------
// Drive numbers: 0 the current drive, 1 A:, 2 B:, 3 C:.
int64_t DosDiskFree(int drive); // bytes, -1 when it cannot be read
int64_t DosDiskSize(int drive);
bool DosGetDir(int drive, char *path, int max); // "C:\" and the directories, "\" separated
bool DosSetDrive(int drive); // 1 A: ... ; false when the drive does not become current
bool DosChDir(const char *path);
// The names in a directory (not "." nor ".."), in byte order. False when the path is
// not a directory or cannot be read.
bool DosListDir(const char *path, std::vector<std::string> *names);

// ---- interrupt vectors ---------------------------------------------------------------
// A table of our own: each vector names the first byte of its handler, or is null.
const uint8_t *DosGetIntVec(int number);
void DosSetIntVec(int number, const uint8_t *handler);

// ---- ending ------------------------------------------------------------------------
typedef void (*DosExitProc)();
void DosAddExitProc(DosExitProc proc); // runs at the end, by any path, newest first
[[noreturn]] void DosHalt(int status);
