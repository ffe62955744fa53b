// undo_commands.cpp: a step of the history taken, then shown.
#include "editor/undo_commands.h"

#include "circuit/history.h"
#include "editor/view.h"
#include "platform/console.h"
#include "platform/feed.h"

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

bool CarryOutEdits(void (*put_away)())
{
    CommandRequest request = TakeEditRequest();
    if (request == NoCommandRequest)
        return false;
    if (put_away)
        put_away();
    for (; request != NoCommandRequest; request = TakeEditRequest()) {
        if (request == UndoRequest)
            UndoCommand();
        else
            RedoCommand();
    }
    return true;
}
