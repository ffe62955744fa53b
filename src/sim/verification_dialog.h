// verification_dialog.h: the "Verification" dialog, which edits the list one entry at a
// time and switches verification on and off, and the "Verify list" window.
#pragma once

// The "Verification" command: edits the list entry by entry and switches verification
// on and off; "No circuit in memory" when data_list is empty. Pointer shown before and after.
void EditVerification();
// The "Verify list" command: the filled entries in a window until Ok or Enter; with
// nothing filled, "No circuit in memory" or "List is empty". Pointer shown before and after.
void ShowVerifyList();
