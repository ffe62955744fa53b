// undo_commands.h: the Edit keys' Undo and Redo on the screen.
#pragma once

// Undo or redo one step of the history, and the view drawn afresh from the lists it
// brought back; one beep when there is nothing to undo or redo.
void UndoCommand();
void RedoCommand();
// The undo and redo requests of the latest poll (feed.h), carried out at once where an
// edit can happen: the main loop, and the placement and wiring modes between their
// clicks. put_away, when given, first takes the mode's marks off the screen, as they
// would otherwise be put back over the view drawn afresh. True when any was.
bool CarryOutEdits(void (*put_away)());
