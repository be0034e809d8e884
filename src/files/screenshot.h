// The screenshot a mouse press asks for: a copy of the whole screen, as the user sees it, saved
// whole or not at all, as BMP or PNG.
#pragma once

#include <string>

constexpr const char* kDumpFile = "dump.bmp";
extern std::string dumpfile;  // where the screenshot goes: kDumpFile unless the user chose
extern bool dumpfailed;       // the press came but the screenshot could not be written
// The picture's size, the screen in its middle on black where it is larger: what a user sees of
// a screen drawn smaller than the display it fills. 0 x 0: the screen's own size.
extern int shotw, shoth;

// Copies the screen and saves it to dumpfile; on failure says why and raises dumpfailed.
void TakeScreenshot();
