// host_web.h: starting the web page's front end, before the program runs.
#pragma once

// Loads the program's directory from the browser's storage, makes it current and starts
// taking the page's mouse and keys. Called once by main, before TalvenMain.
void HostWebStart();
