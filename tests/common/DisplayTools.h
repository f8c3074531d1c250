// The command-line X tools that end-to-end tests drive a display with.
#ifndef TEST_DISPLAY_TOOLS_H
#define TEST_DISPLAY_TOOLS_H

#include <string>

// True when the program is on the PATH.
bool HaveProgram(const char* name);

// Runs xdotool with the arguments on the display; its first line of output, or "" when it
// failed.
std::string Xdotool(const std::string& display, const std::string& arguments);

// True when a window manager manages the display.
bool HasWindowManager(const std::string& display);

#endif // TEST_DISPLAY_TOOLS_H
