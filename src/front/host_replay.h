// host_replay.h: starting the replay's host, before the program runs.
#pragma once

// SIGTERM and SIGHUP become an end request, fed at the next poll, as the window takes
// them; a second one ends the replay at once.
void ReplayHostStart();
