// damage_creator.h: the "Damage creator" command, which the program does not have yet.
#pragma once

// The "Damage creator" command: answers "Unit not completed"; pointer shown before and after.
void DamageCreator();
