// The spools of a transparent video: nameless files beside the recording, so that nothing is
// left behind however the program ends, and the alpha planes deflated by zlib, mostly paper.
#include "spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace {

// One buffer serves both directions: deflated bytes waiting for the file while planes are kept,
// then file bytes waiting for inflate while they are taken.
constexpr std::size_t kSpoolBuffer = 64 * 1024;  // bytes
// The fastest level: the default one packs the planes tighter but slows the pass, and disk is
// cheaper than time (docs/performance.md has the figures).
constexpr int kDeflateLevel = Z_BEST_SPEED;

// Reads the /proc link of the descriptor to learn the open file's path and keeps what comes before
// its last slash, e.g. "/tmp/out.webm" gives "/tmp" and "/out.webm" gives "/". An unreadable link,
// or one that fills the whole buffer and may be cut short, gives ".".
std::string DirectoryOf(int fd) {
  std::string path(PATH_MAX, '\0');
  const ssize_t n =
      readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path.data(), path.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return ".";
  path.resize(static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

int ErrnoOfZlib(int z) { return z == Z_MEM_ERROR ? ENOMEM : EIO; }

// The deflated bytes waiting in the buffer, into the file.
int Spill(PlaneSpool* s) {
  // What deflate has produced is the buffer's size less the room still free in it; once that is
  // written, the whole buffer is free again.
  const std::size_t n = s->buffer.size() - s->z.avail_out;
  if (const int err = WriteAll(s->fd, s->buffer.data(), n)) return err;
  s->z.next_out = s->buffer.data();
  s->z.avail_out = static_cast<uInt>(s->buffer.size());
  return 0;
}

int Deflate(PlaneSpool* s, int flush) {
  // Z_BUF_ERROR only means no progress was possible this round, so it is not a failure. With
  // Z_NO_FLUSH the loop stops once the input is used up and the buffer still has room; with
  // Z_FINISH it runs until Z_STREAM_END, spilling whatever is left.
  for (;;) {
    const int z = deflate(&s->z, flush);
    if (z != Z_OK && z != Z_STREAM_END && z != Z_BUF_ERROR) return ErrnoOfZlib(z);
    const bool full = s->z.avail_out == 0;
    if (full || z == Z_STREAM_END) {
      if (const int err = Spill(s)) return err;
    }
    if (z == Z_STREAM_END || (flush == Z_NO_FLUSH && !full && s->z.avail_in == 0)) return 0;
  }
}

// The next deflated bytes from the file, once the last are used up.
int Refill(PlaneSpool* s) {
  // Reads only once inflate has used up the last bytes read; an interrupted read is simply tried
  // again.
  if (s->z.avail_in > 0) return 0;
  const ssize_t got = read(s->fd, s->buffer.data(), s->buffer.size());
  if (got < 0) return errno == EINTR ? Refill(s) : errno;
  if (got == 0) return EIO;  // the stream ends before the planes do
  s->z.next_in = s->buffer.data();
  s->z.avail_in = static_cast<uInt>(got);
  return 0;
}

int InflateRow(PlaneSpool* s, std::uint8_t* row, int width) {
  s->z.next_out = row;
  s->z.avail_out = static_cast<uInt>(width);
  // A row is done only when exactly width bytes have come out; a stream that ends first is EIO.
  while (s->z.avail_out > 0) {
    if (const int err = Refill(s)) return err;
    const int z = inflate(&s->z, Z_NO_FLUSH);
    if (z == Z_STREAM_END && s->z.avail_out > 0) return EIO;
    if (z != Z_OK && z != Z_STREAM_END) return ErrnoOfZlib(z);
  }
  return 0;
}

}  // namespace

int OpenSpool(int beside) {
  const std::string dir = DirectoryOf(beside);
  // Only a file system or kernel without O_TMPFILE falls back to a named file; any other error is
  // returned as -1 with errno. The fallback's name is unlinked at once, so the file goes when it
  // is closed.
  const int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  std::string name = dir + "/.inkstrip-spool.XXXXXX";
  const int made = mkostemp(name.data(), O_CLOEXEC);
  if (made >= 0) unlink(name.c_str());
  return made;
}

int WriteAll(int fd, const void* bytes, std::size_t n) {
  const char* from = static_cast<const char*>(bytes);
  while (n > 0) {
    const ssize_t wrote = write(fd, from, n);
    if (wrote < 0 && errno == EINTR) continue;
    // A write that takes nothing is EIO, so the loop cannot spin forever.
    if (wrote <= 0) return wrote < 0 ? errno : EIO;
    from += wrote;
    n -= static_cast<std::size_t>(wrote);
  }
  return 0;
}

int ReadAll(int fd, void* bytes, std::size_t n) {
  char* to = static_cast<char*>(bytes);
  while (n > 0) {
    const ssize_t got = read(fd, to, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got < 0 ? errno : EIO;
    to += got;
    n -= static_cast<std::size_t>(got);
  }
  return 0;
}

int OpenPlanes(PlaneSpool* s, int beside) {
  if ((s->fd = OpenSpool(beside)) < 0) return errno;
  s->buffer.resize(kSpoolBuffer);
  // deflating is set only after init succeeds, so ClosePlanes never ends a stream that was never
  // begun.
  if (const int z = deflateInit(&s->z, kDeflateLevel); z != Z_OK) return ErrnoOfZlib(z);
  s->deflating = true;
  s->z.next_out = s->buffer.data();
  s->z.avail_out = static_cast<uInt>(s->buffer.size());
  return 0;
}

int KeepPlane(PlaneSpool* s, const std::uint8_t* rows, int linesize, int width, int height) {
  for (int y = 0; y < height; ++y) {
    // Rows go in one at a time because they lie linesize apart; only their first width bytes are
    // deflated.
    s->z.next_in = const_cast<Bytef*>(rows + static_cast<std::ptrdiff_t>(y) * linesize);
    s->z.avail_in = static_cast<uInt>(width);
    if (const int err = Deflate(s, Z_NO_FLUSH)) return err;
  }
  return 0;
}

int RewindPlanes(PlaneSpool* s) {
  if (const int err = Deflate(s, Z_FINISH)) return err;
  deflateEnd(&s->z);
  s->deflating = false;
  if (lseek(s->fd, 0, SEEK_SET) != 0) return errno;
  // The stream is zeroed so that avail_in is 0, which makes the first Refill read from the rewound
  // file.
  s->z = z_stream{};
  if (const int z = inflateInit(&s->z); z != Z_OK) return ErrnoOfZlib(z);
  s->inflating = true;
  return 0;
}

int TakePlane(PlaneSpool* s, std::uint8_t* rows, int linesize, int width, int height) {
  for (int y = 0; y < height; ++y) {
    if (const int err = InflateRow(s, rows + static_cast<std::ptrdiff_t>(y) * linesize, width))
      return err;
  }
  return 0;
}

// The flags and fd are cleared, so a second call does nothing.
void ClosePlanes(PlaneSpool* s) {
  if (s->deflating) deflateEnd(&s->z);
  if (s->inflating) inflateEnd(&s->z);
  s->deflating = s->inflating = false;
  if (s->fd >= 0) close(s->fd);
  s->fd = -1;
}
