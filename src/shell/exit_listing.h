// exit_listing.h: both circuit lists written out on the text screen once the main loop
// has ended.
#pragma once

void ExitListing(); // both lists on the text screen, after graphics is closed
// A UTF-8 text of the source onto the text screen in code page 737: the Greek texts
// of start-up and of the listing.
void WriteGreek(const char *utf8);
