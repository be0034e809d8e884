// A stop asked for at each stage of a pass of text, as the user sees it: while the pen writes,
// while it rests between words, and while it lifts (to the next word, to an accent, to a dot).
// A press and Escape are taken where the next curve would start; a stop signal between stamps.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "font.h"
#include "lettering.h"
#include "letters.h"
#include "main3.h"
#include "mode.h"
#include "pen.h"
#include "requests.h"
#include "stand.h"
#include "stopping.h"
#include "stroke.h"

namespace {

// An accent made once "café" is written, a rest between the words, then "ride" and its dot.
constexpr const char* kWords = "caf\u00e9    ride";
// A curve starting further than this from where the last one ended, in pixels on the screen,
// starts after a lift.
constexpr int kLiftGap = 4;

enum class Ask { kPress, kEscape, kSignal };

// Each curve of a pass with no stop: still at the last ink (a rest), started after a lift, or
// writing on from where the last ended.
struct Curve {
  bool rest, lifted;
  int stamps;
};

// The moment a request comes: in the given curve, after the given stamp of it (from 1).
struct Moment {
  int curve, stamp;
};

std::vector<Curve> curves;
int curve, stamp;
int lastx;       // the last curve's end point, on the strip of its word
int endx, endy;  // the last curve's end on the screen, after its last stamp
Moment asked;
Ask ask;
BITMAP* at_request;
BITMAP* at_curve_end;
int drawn_after;  // curves begun after the request

void NoteCurve(void*, const int p[8], int samples) {
  if (stamp >= 0) ++curve;
  stamp = 0;
  if (curve > asked.curve) ++drawn_after;
  const bool still =
      p[0] == p[2] && p[2] == p[4] && p[4] == p[6] && p[1] == p[3] && p[3] == p[5] && p[5] == p[7];
  const int sx = p[0] - Moved();
  const bool lifted =
      curve > 0 && (std::abs(sx - endx) > kLiftGap || std::abs(p[1] - endy) > kLiftGap);
  if (static_cast<int>(curves.size()) == curve) curves.push_back({still, lifted, samples});
  lastx = p[6];
  endy = p[7];
}

void Request() {
  switch (ask) {
    case Ask::kPress:
      OnMouse(MOUSE_FLAG_LEFT_DOWN);
      break;
    case Ask::kEscape:
      OnKey(KEY_ESC);
      break;
    case Ask::kSignal:  // as the handler notes the first stop signal
      stopsignal = SIGTERM;
      break;
  }
}

// A dense letter holds some of its curve's scrolls, so where the curve ends on the screen is
// known only once its stamps are made.
void NoteStamp(void*) {
  ++stamp;
  endx = lastx - Moved();
  if (curve != asked.curve) return;
  if (stamp == asked.stamp) {
    if (at_request) blit(screen, at_request, 0, 0, 0, 0, kW, kH);
    Request();
  }
  if (stamp == curves[static_cast<std::size_t>(curve)].stamps && at_curve_end)
    blit(screen, at_curve_end, 0, 0, 0, 0, kW, kH);
}

class PassStop : public Stand {
 protected:
  // One pass from a cleared screen and a fresh hand, the request made at the moment given.
  void Pass(Moment when) {
    clear_to_color(screen, 0);
    Moveto(0, 0);
    lastcx = lastcy = 0;
    t = 0;
    escape = false;
    stopsignal = 0;
    requests.pressed = 0;
    requests.quitasked = 0;
    std::remove("dump.bmp");
    curve = 0;
    stamp = -1;
    endx = endy = 0;
    asked = when;
    drawn_after = 0;
    Mode noting = mode;
    noting.curvestart = NoteCurve;
    noting.stampmade = NoteStamp;
    Lettering hand = NewLettering(kWords, font_, 1, 1);
    RunIn(noting, [&hand] { WriteTextPass(&hand); });
  }

  // The first curve from the given one on that is a rest, or that starts after a lift.
  int FirstRest(int from) const {
    for (int c = from; c < static_cast<int>(curves.size()); ++c)
      if (curves[static_cast<std::size_t>(c)].rest) return c;
    return -1;
  }
  int FirstLifted(int from) const {
    for (int c = from; c < static_cast<int>(curves.size()); ++c)
      if (curves[static_cast<std::size_t>(c)].lifted) return c;
    return -1;
  }

  // Asks at the moment given, each way, and checks what the user sees: nothing drawn after the
  // moment it is taken, the pass run out, and a press's screenshot the screen of that moment.
  void StopsAt(Moment when, const char* stage) {
    for (Ask way : {Ask::kPress, Ask::kEscape, Ask::kSignal}) {
      SCOPED_TRACE(std::string(stage) + (way == Ask::kPress    ? ", a press"
                                         : way == Ask::kEscape ? ", Escape"
                                                               : ", a stop signal"));
      ask = way;
      at_request = create_bitmap(kW, kH);
      at_curve_end = create_bitmap(kW, kH);
      clear_to_color(at_curve_end, makecol(1, 2, 3));  // never drawn: the curve never ended
      Pass(when);
      BITMAP* stopped = Copy(screen);
      const bool taken_at_once = way == Ask::kSignal;
      EXPECT_TRUE(escape);
      EXPECT_EQ(drawn_after, 0);
      EXPECT_TRUE(Same(stopped, taken_at_once ? at_request : at_curve_end));
      if (way == Ask::kPress) {
        BITMAP* saved = load_bitmap("dump.bmp", nullptr);
        ASSERT_NE(saved, nullptr);
        EXPECT_TRUE(Same(saved, at_curve_end));
        destroy_bitmap(saved);
      } else {
        EXPECT_FALSE(IsFile("dump.bmp"));
      }
      destroy_bitmap(stopped);
      destroy_bitmap(at_request);
      destroy_bitmap(at_curve_end);
      at_request = at_curve_end = nullptr;
    }
  }

  void SetUp() override {
    Stand::SetUp();
    ASSERT_EQ(ReadFont(kFontFile, &font_), "");
    curves.clear();
    Pass({-1, 0});  // no request: only the curves noted
  }

  std::vector<Glyph> font_;
};

// The stages of the pass, found in it: the accent's lift, the rest after "café", the lift to
// "ride", and the lift to its dot; the requests come half way through a curve, or after the last
// stamp of the curve before a lift.
TEST_F(PassStop, EachStageStopsWhereTheUserAskedAndSavesWhatWasThen) {
  const int accent = FirstLifted(1);
  const int rest = FirstRest(accent);
  const int word = FirstLifted(accent + 1);
  const int dot = FirstLifted(word + 1);
  ASSERT_GT(accent, 2);
  ASSERT_GT(rest, accent);
  ASSERT_GT(word, rest);
  ASSERT_GT(dot, word);
  ASSERT_TRUE(curves[static_cast<std::size_t>(word - 1)].rest);
  ASSERT_FALSE(curves[static_cast<std::size_t>(dot - 1)].rest);
  ASSERT_EQ(FirstLifted(dot + 1), -1);
  ASSERT_FALSE(curves[static_cast<std::size_t>(accent / 2)].rest);
  auto half_way = [](int c) { return Moment{c, curves[static_cast<std::size_t>(c)].stamps / 2}; };
  auto before_lift = [](int c) {
    return Moment{c - 1, curves[static_cast<std::size_t>(c - 1)].stamps};
  };
  StopsAt(half_way(accent / 2), "writing");
  StopsAt(half_way(rest), "resting");
  StopsAt(before_lift(accent), "lifting to the accent");
  StopsAt(before_lift(word), "lifting to the next word");
  StopsAt(before_lift(dot), "lifting to the dot");
}

}  // namespace
