// Loading FFmpeg's libraries by the names they had when the program was built, and finding each
// function the video writer calls in them.
#include "avlibs.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>

AvLibs av;  // global: the libraries are dlopen'ed once for the process, not per recording

namespace {

// The address space the libraries and their dependencies map (docs/performance.md), with
// room for what they allocate as they load and for a full-size encoder's own: x264 says it ran
// short on stderr itself, in a line of its own, so it is kept from running short at all.
constexpr std::size_t kLoadRoom = std::size_t{320} << 20;

#define INKSTRIP_SONAME(lib, major) "lib" #lib ".so." AV_STRINGIFY(major)
const char* const kAvutil = INKSTRIP_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR);
const char* const kAvcodec = INKSTRIP_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR);
const char* const kAvformat = INKSTRIP_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR);
const char* const kSwscale = INKSTRIP_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR);
#undef INKSTRIP_SONAME

struct Handles {
  void* avutil = nullptr;
  void* avcodec = nullptr;
  void* avformat = nullptr;
  void* swscale = nullptr;
};

bool RoomToLoad() {
  void* room =
      mmap(nullptr, kLoadRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  munmap(room, kLoadRoom);
  return true;
}

std::string Open(const char* soname, void** handle) {
  *handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (*handle) return "";
  const char* why = dlerror();
  return std::string("FFmpeg's libraries cannot be loaded (") + (why ? why : soname) + ")";
}

std::string Find(void* handle, const char* name, void** to) {
  *to = dlsym(handle, name);
  return *to ? "" : std::string("FFmpeg's library has no ") + name;
}

std::string Loaded() {
  if (!RoomToLoad()) return std::strerror(ENOMEM);
  Handles h;
  std::string why = Open(kAvutil, &h.avutil);
  if (why.empty()) why = Open(kAvcodec, &h.avcodec);
  if (why.empty()) why = Open(kAvformat, &h.avformat);
  if (why.empty()) why = Open(kSwscale, &h.swscale);
  AvLibs found;
#define INKSTRIP_AV_FIND(lib, name) \
  if (why.empty()) why = Find(h.lib, #name, reinterpret_cast<void**>(&found.name));
  INKSTRIP_AV_FUNCTIONS(INKSTRIP_AV_FIND)
#undef INKSTRIP_AV_FIND
  if (why.empty()) av = found;
  return why;
}

}  // namespace

std::string LoadAvLibs() {
  static bool loaded = false;  // a failure may be for want of memory, which may come back
  if (loaded) return "";
  const std::string why = Loaded();
  loaded = why.empty();
  return why;
}
