// main_loop.h: the one long-lived loop that hands each pass to a handler.
#pragma once

// Returns when both buttons are held at the end of a pass, once it has offered to save
// unsaved work.
void MainLoop();
void ExitListing(); // both lists on the text screen, after graphics is closed
// A UTF-8 text of the source onto the text screen in code page 737: the Greek texts
// of start-up and of the listing.
void WriteGreek(const char *utf8);
