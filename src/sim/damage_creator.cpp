// damage_creator.cpp: the "Damage creator" command, which the program does not have yet
// and says so.
#include "sim/damage_creator.h"
#include "ui/dialogs.h"

void DamageCreator()
{
    Message("Unit not completed");
}
