// host_replay.h: starting the replay's host, before the program runs.
#pragma once

// SIGTERM and SIGHUP become end requests, fed at the next poll, as the window takes them.
void ReplayHostStart();
