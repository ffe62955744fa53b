// undo_commands.h: the Edit keys' Undo and Redo on the screen.
#pragma once

// Undo or redo one step of the history, and the view drawn afresh from the lists it
// brought back; one beep when there is nothing to undo or redo.
void UndoCommand();
void RedoCommand();
