// The memory screen's drawing functions, wrapped: each notes the rectangle it may touch, then
// draws as before. A few areas are kept; one that meets none of them, when there is no room for
// it, is joined to the one it grows least.
#include "drawn.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "sheet.h"

namespace {

// Allegro calls a bitmap's drawing functions with no context, through a table that bitmaps made
// within the screen share with it and may keep after it is no longer watched: the table and the
// functions it wraps stay for the program's life, and the notes of the one screen watched are
// reached from here while it is.
struct Watch {
  GFX_VTABLE noting;       // the screen's own functions, with the drawing ones wrapped
  GFX_VTABLE* plain;       // the screen's own functions
  Drawn* noted = nullptr;  // the wrapped functions' only way to the watched screen's notes
} watch;

long long Area(const StripArea& a) { return (a.x1 - a.x0) * static_cast<long long>(a.y1 - a.y0); }

StripArea Joined(const StripArea& a, const StripArea& b) {
  return {std::min(a.x0, b.x0), std::max(a.x1, b.x1), std::min(a.y0, b.y0), std::max(a.y1, b.y1)};
}

bool Meet(const StripArea& a, const StripArea& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

void Add(Drawn* n, const StripArea& a) {
  StripArea* areas = n->areas;
  int& count = n->count;
  for (int i = 0; i < count; ++i)
    if (Meet(areas[i], a)) {
      areas[i] = Joined(areas[i], a);
      return;
    }
  if (count < kDrawnAreas) {
    areas[count++] = a;
    return;
  }
  int best = 0;
  long long growth = LLONG_MAX;
  for (int i = 0; i < count; ++i) {
    const long long g = Area(Joined(areas[i], a)) - Area(areas[i]);
    if (g < growth) growth = g, best = i;
  }
  areas[best] = Joined(areas[best], a);
}

// A rectangle of bmp, which is the watched screen or a bitmap within it.
void Noted(BITMAP* bmp, int x, int y, int w, int h) {
  if (!watch.noted || bmp->vtable != &watch.noting || w <= 0 || h <= 0) return;
  const BITMAP* watched = watch.noted->watched;
  NoteDrawn(watch.noted, x + bmp->x_ofs - watched->x_ofs, y + bmp->y_ofs - watched->y_ofs, w, h);
}

void NotedCorners(BITMAP* bmp, int x1, int y1, int x2, int y2) {
  Noted(bmp, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

void Sprite(BITMAP* b, BITMAP* s, int x, int y) { Noted(b, x, y, s->w, s->h); }

// The wrapped function of each shape: the slot it stands in is the template's argument.
using SpriteDrawing = void (*)(BITMAP*, BITMAP*, int, int);
using CornersDrawing = void (*)(BITMAP*, int, int, int, int, int);
using Blit = void (*)(BITMAP*, BITMAP*, int, int, int, int, int, int);

template <SpriteDrawing GFX_VTABLE::*slot>
void NotedSprite(BITMAP* b, BITMAP* s, int x, int y) {
  Sprite(b, s, x, y);
  (watch.plain->*slot)(b, s, x, y);
}

template <CornersDrawing GFX_VTABLE::*slot>
void NotedBetweenCorners(BITMAP* b, int x1, int y1, int x2, int y2, int c) {
  NotedCorners(b, x1, y1, x2, y2);
  (watch.plain->*slot)(b, x1, y1, x2, y2, c);
}

template <Blit GFX_VTABLE::*slot>
void NotedBlit(BITMAP* s, BITMAP* d, int sx, int sy, int dx, int dy, int w, int h) {
  Noted(d, dx, dy, w, h);
  (watch.plain->*slot)(s, d, sx, sy, dx, dy, w, h);
}

void Wrap() {
  watch.noting.draw_sprite = NotedSprite<&GFX_VTABLE::draw_sprite>;
  watch.noting.draw_256_sprite = NotedSprite<&GFX_VTABLE::draw_256_sprite>;
  watch.noting.draw_trans_sprite = NotedSprite<&GFX_VTABLE::draw_trans_sprite>;
  watch.noting.draw_trans_rgba_sprite = NotedSprite<&GFX_VTABLE::draw_trans_rgba_sprite>;
  watch.noting.line = NotedBetweenCorners<&GFX_VTABLE::line>;
  watch.noting.fastline = NotedBetweenCorners<&GFX_VTABLE::fastline>;
  watch.noting.rectfill = NotedBetweenCorners<&GFX_VTABLE::rectfill>;
  watch.noting.blit_from_memory = NotedBlit<&GFX_VTABLE::blit_from_memory>;
  watch.noting.blit_from_system = NotedBlit<&GFX_VTABLE::blit_from_system>;
  watch.noting.blit_to_self = NotedBlit<&GFX_VTABLE::blit_to_self>;
  watch.noting.masked_blit = NotedBlit<&GFX_VTABLE::masked_blit>;
  watch.noting.draw_lit_sprite = [](BITMAP* b, BITMAP* s, int x, int y, int c) {
    Sprite(b, s, x, y);
    watch.plain->draw_lit_sprite(b, s, x, y, c);
  };
  watch.noting.draw_sprite_ex = [](BITMAP* b, BITMAP* s, int x, int y, int mode, int flip) {
    Sprite(b, s, x, y);
    watch.plain->draw_sprite_ex(b, s, x, y, mode, flip);
  };
  watch.noting.putpixel = [](BITMAP* b, int x, int y, int c) {
    Noted(b, x, y, 1, 1);
    watch.plain->putpixel(b, x, y, c);
  };
  watch.noting.vline = [](BITMAP* b, int x, int y1, int y2, int c) {
    NotedCorners(b, x, y1, x, y2);
    watch.plain->vline(b, x, y1, y2, c);
  };
  watch.noting.hline = [](BITMAP* b, int x1, int y, int x2, int c) {
    NotedCorners(b, x1, y, x2, y);
    watch.plain->hline(b, x1, y, x2, c);
  };
  watch.noting.hfill = [](BITMAP* b, int x1, int y, int x2, int c) {
    NotedCorners(b, x1, y, x2, y);
    watch.plain->hfill(b, x1, y, x2, c);
  };
  watch.noting.clear_to_color = [](BITMAP* b, int c) {
    Noted(b, 0, 0, b->w, b->h);
    watch.plain->clear_to_color(b, c);
  };
  watch.noting.draw_character = [](BITMAP* b, BITMAP* s, int x, int y, int c, int bg) {
    Sprite(b, s, x, y);
    watch.plain->draw_character(b, s, x, y, c, bg);
  };
  watch.noting.draw_glyph = [](BITMAP* b, const FONT_GLYPH* g, int x, int y, int c, int bg) {
    Noted(b, x, y, g->w, g->h);
    watch.plain->draw_glyph(b, g, x, y, c, bg);
  };
  watch.noting.do_stretch_blit = [](BITMAP* s, BITMAP* d, int sx, int sy, int sw, int sh, int dx,
                                    int dy, int dw, int dh, int masked) {
    Noted(d, dx, dy, dw, dh);
    watch.plain->do_stretch_blit(s, d, sx, sy, sw, sh, dx, dy, dw, dh, masked);
  };
}

}  // namespace

void NoteDrawing(Drawn* notes, BITMAP* bmp) {
  if (notes->watched) notes->watched->vtable = watch.plain;
  notes->watched = bmp;
  notes->count = 0;
  watch.noted = bmp ? notes : nullptr;
  if (!bmp) return;
  watch.plain = bmp->vtable;
  watch.noting = *watch.plain;
  Wrap();
  bmp->vtable = &watch.noting;
  NoteAllDrawn(notes);
}

// Rectangles are clipped to the screen first: the pen's stamps run off its edges.
void NoteDrawn(Drawn* notes, int x, int y, int w, int h) {
  const BITMAP* watched = notes->watched;
  if (!watched) return;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, watched->w), y1 = std::min(y + h, watched->h);
  if (x0 >= x1 || y0 >= y1) return;
  const long long shifted = Shifted(*notes);
  Add(notes, {x0 + shifted, x1 + shifted, y0, y1});
}

long long Shifted(const Drawn& notes) { return notes.sheet ? notes.sheet->shifted : 0; }

void NoteAllDrawn(Drawn* notes) { notes->all = true; }

int TakeDrawn(Drawn* notes, StripArea out[kDrawnAreas]) {
  int given = notes->count;
  if (notes->all && notes->watched) {
    const long long shifted = Shifted(*notes);
    out[0] = {shifted, shifted + notes->watched->w, 0, notes->watched->h};
    given = 1;
  } else {
    std::copy(notes->areas, notes->areas + notes->count, out);
  }
  notes->all = false;
  notes->count = 0;
  return given;
}
