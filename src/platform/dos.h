// dos.h: the operating-system services the program uses: time of day, files of
// fixed-size records, memory, drives and directories, interrupt vectors, the
// exit-procedure chain and ending with a status.
#pragma once
#include <cstdint>

// ---- time -------------------------------------------------------------------------
void DosGetTime(uint8_t *hour, uint8_t *minute, uint8_t *second, uint8_t *hundredths);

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
// Paths use the program's own convention: "\" separates, "C:" is the root of the
// file system, any other drive letter does not exist; no drive means relative to
// the current directory. As on DOS, names do not depend on case: each part of a path
// (directories and the file) that does not exist as typed names the entry that
// matches it without regard to case, the first in name order when several do. Every
// service below, and changing the directory, finds files so.
// Only a regular file opens, at once: a directory, device or FIFO is DosAccessDenied.
DosFile *DosOpenRead(const char *path, DosFileError *error);
DosFile *DosCreate(const char *path, DosFileError *error); // replaces a file of that name
// Reads one record; false at the end of the file (or a short record).
bool DosReadRecord(DosFile *file, void *record, int size);
bool DosWriteRecord(DosFile *file, const void *record, int size);
int64_t DosFileSize(DosFile *file);
bool DosCommit(DosFile *file); // its data and its name are on the disk: a power cut keeps them
bool DosClose(DosFile *file);  // false when the data could not be written out
// Renames a regular file (anything else is refused), replacing a file named `to`;
// on the disk when it returns true.
bool DosRename(const char *from, const char *to);
bool DosErase(const char *path); // on the disk when it returns true
bool DosExists(const char *path);
// The path with each part that exists spelt as the disk spells it; false for another
// drive or when it does not fit in `max` bytes.
bool DosTrueName(const char *path, char *name, int max);

// ---- test seam: steps that fail --------------------------------------------------------
// For tests that cut a Save off anywhere; the program never calls it. The steps that
// change files are counted from the call: DosCreate, DosWriteRecord, DosCommit,
// DosRename and DosErase. Step `nth` (1 the first) fails without touching the disk,
// and, when `rest` is set, so does every step after it, as after a kill or a power
// cut; otherwise only that one, as a passing fault. 0 fails nothing.
void DosFailStep(long nth, bool rest);
long DosStepsTaken(); // steps counted since the last DosFailStep

// ---- drives and directories --------------------------------------------------------
// Drive numbers: 0 the current drive, 1 A:, 2 B:, 3 C:.
int64_t DosDiskFree(int drive); // bytes, -1 when it cannot be read
int64_t DosDiskSize(int drive);
bool DosGetDir(int drive, char *path, int max); // "C:\" and the directories, "\" separated
bool DosSetDrive(int drive); // 1 A: ... ; false when the drive does not become current
bool DosChDir(const char *path);

// ---- interrupt vectors ---------------------------------------------------------------
// A table of our own: each vector names the first byte of its handler, or is null.
const uint8_t *DosGetIntVec(int number);
void DosSetIntVec(int number, const uint8_t *handler);

// ---- ending ------------------------------------------------------------------------
typedef void (*DosExitProc)();
void DosAddExitProc(DosExitProc proc); // runs at the end, by any path, newest first
[[noreturn]] void DosHalt(int status);
