// The screenshot a mouse press asks for: a copy of the whole screen, as the user sees it, saved
// whole or not at all, as BMP or PNG.
#pragma once

#include <ctime>
#include <string>

constexpr const char* kDumpFile = "dump.bmp";
// A run's screenshots: where they go and whether one failed, owned by the run that takes them.
struct Screenshot {
  // kDumpFile unless the user chose; a name ending in '/' is a folder, in which each screenshot
  // is a new PNG named by the date and time, never over another file.
  std::string file = kDumpFile;
  bool failed = false;  // the press came but the screenshot could not be written
};

// The name of a screenshot taken at when in folder (which ends in '/'), by the local time:
// "inkstrip-2026-12-13-20-32-05.png".
std::string ShotName(const std::string& folder, std::time_t when);

// Copies the screen and saves it to shot->file (a new name in a folder said on stdout); on
// failure says why and raises shot->failed.
void TakeScreenshot(Screenshot* shot);
