// faulty_disk.h: the file system's calls replaced for a test, to fail one of them at a
// time as a faulty disk would, and to see which files the program changed. fsync is
// counted but does no work: these tests cut calls off, they never cut the power.
#pragma once
#include <set>
#include <string>

enum FaultKind {
    FaultStat, // stat, lstat, fstat
    FaultOpen, // open, opendir, mkdir
    FaultRead, // read, readdir
    FaultWrite,
    FaultFsync,
    FaultRename,
    FaultUnlink,
    FaultClose, // close, closedir: the file is closed all the same, as on Linux
    FaultAny,   // every call of any kind, counted together: a kill at call N
    FaultKinds
};
const char *FaultName(FaultKind kind);

// From now on the calls go through the faulty disk, counted from 0. The nth call of
// `kind` (1 the first; 0 none) fails with EIO without touching the disk, and when
// `rest` is set so does every one of that kind after it; otherwise that one alone.
void FailCalls(FaultKind kind, long nth, bool rest);
// The same for one call of a rename or unlink (FaultRename, FaultUnlink) that the disk
// carries out and then answers with EIO, as a disk that loses its answer does.
void FailCallCarriedOut(FaultKind kind, long nth);
void HealCalls();               // the system's own calls again
long CallsMade(FaultKind kind); // since FailCalls, failed ones included

// Every name the program created, wrote, renamed (both names), removed or made a
// directory of since FailCalls, as it passed them (host paths).
const std::set<std::string> &NamesChanged();
