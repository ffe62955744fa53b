// undo_commands.cpp: a step of the history taken, then shown.
#include "editor/undo_commands.h"

#include "circuit/history.h"
#include "editor/view.h"
#include "platform/console.h"

void UndoCommand()
{
    if (UndoStep())
        RedrawRestored();
    else
        ConBeep();
}

void RedoCommand()
{
    if (RedoStep())
        RedrawRestored();
    else
        ConBeep();
}
