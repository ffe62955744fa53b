// damage_creator.h: the "Damage creator" command: the teacher hides faults in the
// drawing for a fault-finding exercise.
#pragma once

// A mode of its own, by mouse alone: a left click on an element or a wire offers the
// faults that fit it, or takes away the fault it has; the arrows turn the page; a right
// click or Escape leaves.
// The faults are marked while the mode is on. Each change is an edit of the drawing.
// Called from the menu with the pointer shown; returns with it shown.
void DamageCreator();
