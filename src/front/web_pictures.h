// web_pictures.h: the page's pictures of the circuit and the run, besides the screen:
// the circuit's A4 sheets for the browser's print, its whole sheet and the last run's
// timing chart as SVG downloads, and their names (web/page.js shows and saves them).
#pragma once

// Ctrl+P (print true) or Ctrl+T on the page, as its buttons do.
void WebPictureKey(bool print);
