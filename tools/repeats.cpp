// Says how blocky a picture of the writing is: of the neighbouring columns, and rows, that both
// hold ink, the share that are exact copies of each other, as a picture scaled up by repeating
// pixels has them. Usage: repeats PICTURE.bmp   (prints the percentage; status 2 if unreadable)
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool Inked(BITMAP* p, int x0, int y0, int dx, int dy, int n) {
  for (int i = 0; i < n; ++i)
    if (getpixel(p, x0 + i * dx, y0 + i * dy) & 0xffffff) return true;
  return false;
}

bool Same(BITMAP* p, int a, int b, bool columns) {
  const int n = columns ? p->h : p->w;
  for (int i = 0; i < n; ++i)
    if (columns ? getpixel(p, a, i) != getpixel(p, b, i) : getpixel(p, i, a) != getpixel(p, i, b))
      return false;
  return true;
}

// Counts the neighbouring pairs of inked lines, columns or rows, and the copies among them.
void CountPairs(BITMAP* p, bool columns, long* pairs, long* copies) {
  const int lines = columns ? p->w : p->h;
  const int along = columns ? p->h : p->w;
  bool inked = false;
  for (int i = 0; i < lines; ++i) {
    const bool next = columns ? Inked(p, i, 0, 0, 1, along) : Inked(p, 0, i, 1, 0, along);
    if (inked && next) {
      ++*pairs;
      *copies += Same(p, i - 1, i, columns);
    }
    inked = next;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: repeats PICTURE.bmp\n");
    return 2;
  }
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(32);
  set_color_conversion(COLORCONV_TOTAL);
  BITMAP* p = load_bitmap(argv[1], nullptr);
  if (!p) {
    std::fprintf(stderr, "repeats: cannot read %s\n", argv[1]);
    return 2;
  }
  long pairs = 0, copies = 0;
  CountPairs(p, true, &pairs, &copies);
  CountPairs(p, false, &pairs, &copies);
  std::printf("%.1f%% of %ld neighbouring inked columns and rows repeat\n",
              pairs ? 100.0 * copies / pairs : 0.0, pairs);
  destroy_bitmap(p);
  return 0;
}
