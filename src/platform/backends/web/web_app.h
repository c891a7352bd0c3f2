// A page's whole run, for any game built on the engine, as RunApp is the
// command line's: the address's query as the options (the same flags), the
// platform from what the browser reports unless one is asked for, the
// engine with the game's project settings, the modules in the canvas, the
// game's prepare step, the first scene, and the frame loop handed to the
// browser. The game's kept file lives in the browser's storage (IndexedDB),
// read into memory before the first scene loads and written back after
// each save. Built only for the web.
#pragma once

#include "platform/runtime/app.h"

namespace fy {

// Returns at once: 0 once the browser runs the frames (the engine lives as
// long as the page), 1 when no canvas can be drawn on, 2 for options a page
// cannot take (one line on stderr, the browser's console, names the fault).
int RunAppInBrowser(int argc, char** argv, const AppDescription& app);

// The rest of the start once the kept files are read: the first scene, and
// the frames handed to the browser.
void StartPage();

}  // namespace fy
