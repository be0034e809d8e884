// Files with no name beside the recording, which hold what a transparent video's second pass
// needs once the colour encoder is gone: its packets, and each frame's alpha plane, deflated.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// A file with no name in the directory of the open file beside, gone once closed (or at once, on
// a file system that cannot make one: it is unlinked as soon as it is made). Its descriptor, or
// -1 with errno set.
int OpenSpool(int beside);

// 0 or an errno; a file that ends before n bytes is EIO.
int WriteAll(int fd, const void* bytes, std::size_t n);
int ReadAll(int fd, void* bytes, std::size_t n);

// Planes of one size, deflated as one stream as they come, then inflated in the same order.
struct PlaneSpool {
  int fd = -1;
  z_stream z{};
  bool deflating = false, inflating = false;
  std::vector<unsigned char> buffer;  // the deflated bytes on their way to or from the file
};

int OpenPlanes(PlaneSpool* spool, int beside);
// A plane of height rows of width bytes, each linesize after the last.
int KeepPlane(PlaneSpool* spool, const std::uint8_t* rows, int linesize, int width, int height);
// No more planes: what is left goes to the file, which is read again from its start.
int RewindPlanes(PlaneSpool* spool);
int TakePlane(PlaneSpool* spool, std::uint8_t* rows, int linesize, int width, int height);
void ClosePlanes(PlaneSpool* spool);
