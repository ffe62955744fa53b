// state_folder.h: the folder where the program keeps what must outlive a run (the
// recovery copy of unsaved work), and the lock that gives it to one process at a time.
#pragma once
#include <string>

// $XDG_STATE_HOME/talven/recovery, or ~/.local/state/talven/recovery when that is unset
// or not absolute. Empty when neither names a place.
std::string UserRecoveryFolder();

// The folder at linux_path, relative ones against the current directory: made (with its
// parents, for the user alone) when missing, and locked for this process until it ends.
// False when it cannot be made or another process holds it; the program then keeps
// nothing there.
bool TakeStateFolder(const char *linux_path);
// The folder at linux_path as an absolute Linux path ("" when it cannot be had).
std::string AbsoluteFolder(const char *linux_path);
bool StateFolderExists(const char *linux_path);
