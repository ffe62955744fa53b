// state_folder.h: the folder where the program keeps what must outlive a run (the
// recovery copy of unsaved work), and the lock that gives it to one process at a time.
#pragma once
#include <string>

// $XDG_STATE_HOME/talven/recovery, or ~/.local/state/talven/recovery when that is unset
// or not absolute. Empty when neither names a place.
std::string UserRecoveryFolder();

// A relative linux_path against the current directory, which Directories may change
// later: an absolute one ("" when the current directory cannot be had).
std::string AbsoluteFolder(const char *linux_path);
bool StateFolderExists(const char *linux_path);
// mkdir -p, each folder it makes for the user alone; true when the folder is there.
bool MakeUserFolders(const std::string &linux_path);
// The folder made (with its parents, for the user alone) when missing, and locked for
// this process until it ends, through its file "lock". False when it cannot be made or
// another process holds it, and when it is not a real folder (a link), owned by the user
// and writable by no one else, which is told once on standard error: the program then
// keeps nothing there and offers nothing from there.
bool TakeStateFolder(const char *linux_path);
// Told on standard error when a copy in the folder cannot be read now: it is kept, and
// nothing more is kept there until the next start.
void TellCopyUnread(const char *linux_path);
