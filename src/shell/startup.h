// startup.h: the program from its first step to its end.
#pragma once

// The program's entry, called by each front end's main; never returns.
[[noreturn]] void TalvenMain();
