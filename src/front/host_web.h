// host_web.h: starting the web page's front end, before the program runs.
#pragma once

// Loads the program's directory and the settings from the browser's storage, makes the
// directory current, sets the page's checkboxes and starts taking its mouse and keys. Called once
// by main, before TalvenMain.
void HostWebStart();
