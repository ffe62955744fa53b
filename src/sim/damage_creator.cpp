// damage_creator.cpp: the "Damage creator" command, which the program does not have yet
// and says so.
#include "sim/damage_creator.h"
#include "ui/dialogs.h"
#include "ui/pointer.h"

void DamageCreator()
{
    HidePointer();
    ShowMessage("Unit not completed");
    ShowPointer();
}
