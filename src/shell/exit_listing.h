// exit_listing.h: both circuit lists written out on the text screen once the main loop
// has ended.
#pragma once

void ExitListing(); // both lists on the text screen, after graphics is closed
