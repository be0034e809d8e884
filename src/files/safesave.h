// Saving a file so that the named file ends up either as the whole new file or as it was: the
// screenshot (BMP or PNG) and the recording.
#pragma once

#include <allegro.h>

#include <cstddef>
#include <string>

#include "packio.h"

// Size in bytes of the BMP file the library (Allegro) writes for a bitmap of this size and depth.
std::size_t BmpFileSize(int width, int height, int depth);

// Puts a file's bytes into the sink; returns 0, or an errno that says why it could not
// (ECANCELED: asked to stop, which is no fault to report).
using FileWriter = int (*)(DescriptorSink* sink, void* what);

// Writes a private file beside path through write(sink, what), checks it holds every byte, then
// renames it over path. On failure says why on stderr, leaves path untouched and returns false.
bool SaveWhole(const char* path, FileWriter write, void* what);

// The most names SaveNew tries: path, then path-2 to path-999 (before the ending).
constexpr int kMostNumbered = 999;

// path with -n before its ending ("shot-2.png"); path itself for n below 2.
std::string Numbered(const std::string& path, int n);

// As SaveWhole, but never over a file: put at the first of path, path-2, path-3 ... where no
// file is, each tried at the moment it is taken, so that two saves never share a name. Sets
// *placed to the name it took.
bool SaveNew(const std::string& path, FileWriter write, void* what, std::string* placed);

// The same for a bitmap: as PNG when path ends in .png, otherwise as BMP.
bool SaveBitmapWhole(const char* path, BITMAP* bmp);

bool SaveBitmapNew(const std::string& path, BITMAP* bmp, std::string* placed);

// Before any drawing: "" when the directory of path takes a new file, otherwise why not.
std::string NewFileProblem(const char* path);

// Whether a file name ends in this ending, in any case, with something before it.
bool EndsWith(const std::string& name, const char* ending);
