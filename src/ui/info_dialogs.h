// info_dialogs.h: the About box, the memory sizes box and the directory dialog.
// Each saves the screen under it, waits modally and puts the screen back; none
// touches the circuit.
#pragma once

// Called by the menus after their box has closed.
void AboutBox();        // closes by its OK button or Enter
void MemoryBox();       // free memory, free and total space of C:; Ok or Enter
void DirectoryDialog(); // shows C:'s current directory; a typed name changes it
