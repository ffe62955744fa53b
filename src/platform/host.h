// host.h: what a front end supplies: host_window.cpp (SDL), host_replay.cpp (script),
// host_web.cpp (a web page). Each feeds the program through feed.h.
#pragma once
#include <cstdint>

// At every poll but those it handed out ahead (feed.h's PollsAhead): feed mouse and keys;
// the replay counts it.
void HostPoll();
void HostPresent();                  // the shown page or the text screen may have changed
void HostBeep();                     // a BEL was written
uint32_t HostClockHundredths();      // since midnight; virtual in the replay
uint64_t HostSteadyHundredths();     // never goes back, as a run's timers need; replay: virtual
bool HostHasDisplay();               // graphics can be initialised
bool HostHasMouse();                 // a mouse driver is present
void HostEnd(int status);            // the program ends with this status
void HostSetTitle(const char *utf8); // the window's title; called when it changes
// The circuit's element file and its node file, without their directory ("" for none),
// and whether it holds changes no file has; called with the title when any changes.
void HostSetCircuit(const char *element, const char *node, bool unsaved);
// While busy (a simulation run) the front end polls at full speed; otherwise it may
// sleep between polls that find nothing new.
void HostSetBusy(bool busy);
// What the program waits for from the keyboard, told whenever that changes: typed text
// (a name, a time, a file name, a shift, a line) lets a touch screen open its keyboard;
// any key (the title) lets a tap stand for one.
enum HostKeyWait { HostNoKeyWait, HostAnyKeyWait, HostTextWait };
void HostKeyboardWait(HostKeyWait wait);
