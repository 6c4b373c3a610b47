#pragma once

// Starts the program: the application, the main window and the event loop. Returns 0 once the
// main window has been closed.
int runGUI(int argc, char** argv);
