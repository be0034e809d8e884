#!/usr/bin/env bash
# End-to-end self-playing SVG: the script's pass is small, valid XML with no script; headless
# Chromium and Firefox ESR draw it, at another size too, and a text's, as the WebM of the same pass
# shows those moments; in an <img> it writes, holds the finished words and starts again.
# Usage: svg.sh path/to/inkstrip path/to/bmpsamples path/to/closewindow path/to/dumpmatch
#   path/to/libraise_early.so
. "$(dirname "$(realpath "$0")")/common.sh"

new_case svg
run_refused_on unset --record pass.svg
size=$(stat -c %s "$case_dir/pass.svg" 2>/dev/null || echo 0)
[ "$rc" = 0 ] && [ ! -s "$case_dir/err" ] &&
  [ "$(cat "$case_dir/out")" = "inkstrip: recorded 'pass.svg': 44 curves, 1024x768, $(((size + 512) / 1024)) KB" ] &&
  [ "$size" -le 12288 ] && xmllint --noout "$case_dir/pass.svg" &&
  ! grep -Eiq '<script|[[:space:]]on[a-z]+=|javascript:' "$case_dir/pass.svg"
judge "--record pass.svg: the script's pass in $size bytes, valid XML, no script"

run_refused_on unset --record pass.svg --sprite ball4.bmp
[ "$rc" = 2 ] && grep -q "^inkstrip: --sprite's pen is a bitmap, which an SVG cannot draw as a line" \
  "$case_dir/err" && [ "$(sed -n 2p "$case_dir/err" | cut -c1-6)" = "usage:" ]
judge "--record x.svg --sprite: refused in one line, status 2"

# The browser $1's picture of the SVG $2 at $3 seconds, $view pixels, in $4: the document's clock
# paused at that moment, so that the picture does not hang on how fast the browser starts.
svg_at() {
  local page=$case_dir/at.html
  { echo '<!doctype html><html><body style="margin:0; overflow:hidden">' && cat "$2" &&
    echo "<script>const s = document.querySelector('svg');" &&
    echo "s.pauseAnimations(); s.setCurrentTime($3);</script></body></html>"; } >"$page"
  rm -rf "$4" "${work:?}/profile" "${work:?}/home" && mkdir -p "$work/profile" "$work/home"
  if [ "$1" = firefox ]; then
    HOME=$work/home timeout -k 5 120 firefox-esr --headless --no-remote --profile "$work/profile" \
      --window-size="$view" --screenshot "$4" "file://$page" >/dev/null 2>&1
  else
    timeout -k 5 120 chromium --headless --no-sandbox --disable-gpu --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$work/profile" --hide-scrollbars --window-size="$view" \
      --virtual-time-budget=2000 --screenshot="$4" "file://$page" >/dev/null 2>&1
  fi
  test -s "$4"
}

# Pixels of ink in one picture further than two pixels from any ink of the other, both ways, in
# $stray: the flat line's ink where it covers half a pixel, the shaded ball's down to its rim.
stray_ink() {
  convert "$1" -colorspace gray -threshold 20% "$work/ink-a.png"
  convert "$2" -colorspace gray -threshold 8% "$work/ink-b.png"
  stray=$(for pair in a:b b:a; do
    convert "$work/ink-${pair%:*}.png" \( "$work/ink-${pair#*:}.png" -morphology Dilate \
      Disk:2.5 \) -compose Darken -composite "$work/ink-${pair%:*}.png" -compose Difference \
      -composite -format '%[fx:round(mean*w*h)] ' info:
  done)
}

# The SVG $1.svg in each browser against the WebM of the same pass (the options after $2) at the
# whole seconds $2: a curve a frame early or the strip a few pixels off leaves thousands astray.
matches_video() {
  local name=$1 times=$2 t n worst browser
  shift 2
  run_refused_on unset --record "$name.webm" "$@"
  setup "record $name.webm" test -s "$case_dir/$name.webm"
  for browser in $browsers; do
    worst=0
    for t in $times; do
      rm -f "$work/video.png"
      if ! svg_at "$browser" "$case_dir/$name.svg" "$t" "$work/svg.png" ||
        ! ffmpeg -v error -y -i "$case_dir/$name.webm" -vf "select=eq(n\,$((t * 30)))" \
          -vsync 0 -frames:v 1 "$work/video.png" || [ ! -s "$work/video.png" ]; then
        worst=failed
        break
      fi
      stray_ink "$work/svg.png" "$work/video.png"
      echo "$name.svg in $browser at $t s: $stray pixels astray"
      for n in $stray; do [ "$n" -gt "$worst" ] && worst=$n; done
    done
    [ "$worst" != failed ] && [ "$worst" -le 150 ]
    judge "$name.svg${*:+ $*} in $browser at ${times// /, } s: the ink of $name.webm"
  done
}

browsers=$(command -v chromium >/dev/null && echo chromium
  command -v firefox-esr >/dev/null && echo firefox)
[ -n "$browsers" ] || { echo "skipped: no browser"; finish; }
view=1024,768 matches_video pass "1 2 3 4 5"
# Another size: the strip drawn at its scale.
run_refused_on unset --record wide.svg --video-size 1280x720
view=1280,720 matches_video wide "2 4" --video-size 1280x720

# A text, whose strip stands while a dense letter is written and moves on between words.
words="The quick brown fox jumps over the lazy dog."
run_refused_on unset --record words.svg --text "$words"
curves=$(grep -o ' d="[^"]*"' "$case_dir/words.svg" | grep -o '[cs]\|h\.1' | wc -l)
size=$(stat -c %s "$case_dir/words.svg" 2>/dev/null || echo 0)
[ "$rc" = 0 ] && [ "$curves" -gt 300 ] && [ "$size" -le $((200 * curves)) ] &&
  xmllint --noout "$case_dir/words.svg"
judge "--record words.svg --text: $size bytes for $curves curves, at most 200 a curve"
view=1024,768 matches_video words "1 3 5" --text "$words"

# Lines of "time ink", a look at the <img> each: the first run of the same ink, more than none,
# that lasts more than half the hold $1 must last no more than it and a half, and come after ten
# different counts (the writing) and before five (the writing again). A pass played once ends on
# one picture, held or not; one that never starts shows one picture throughout.
writes_holds_and_starts_again() {
  awk -v hold="$1" '{ at[NR] = $1; ink[NR] = $2 }
  END {
    for (i = 1; i <= NR; i = j) {
      for (j = i + 1; j <= NR && ink[j] == ink[i]; ++j) {}
      if (ink[i] > 0 && at[j - 1] - at[i] > hold / 2) break
    }
    if (i > NR || at[j - 1] - at[i] > hold * 1.5) exit 1
    for (k = 1; k < i; ++k) before[ink[k]] = 1
    for (k = j; k <= NR; ++k) after[ink[k]] = 1
    n = 0; for (v in before) ++n
    m = 0; for (v in after) ++m
    exit !(n >= 10 && m >= 5)
  }'
}

# In an <img>, with no script of its own, the script's pass plays with its hold of a second.
# Chromium's page draws the image onto a canvas a fifth of a second apart or a little more and
# counts its ink: timed in those looks, a hold of 3.5 asks for three to six the same.
if [[ $browsers = *chromium* ]]; then
  serve_case svgimg.html
  page_said svgimg.html pass.svg
  tr ' ' '\n' <<<"$said" | awk '{ print NR, $1 }' | writes_holds_and_starts_again 3.5
  judge "pass.svg in an <img> in Chromium: it writes, holds the finished words and starts again"
fi

# Firefox draws an SVG image onto a canvas as it stands at its start: its own screenshots of the
# page, taken through its Marionette port, are counted instead, timed as they were asked for.
if [[ $browsers != *firefox* ]] || ! perl -MFirefox::Marionette -e 1 2>/dev/null; then
  echo "skipped: pass.svg in an <img> in Firefox (needs firefox-esr and libfirefox-marionette-perl)"
  finish
fi
echo '<!doctype html><body style="margin:0; overflow:hidden; background:#000"><img src="pass.svg"
  style="display:block"></body>' >"$case_dir/img.html"
rm -rf "$work/shots" "$work/home" && mkdir -p "$work/shots" "$work/home"
HOME=$work/home TMPDIR=$work timeout -k 5 120 perl "$e2e_dir/firefox_shots.pl" \
  "file://$case_dir/img.html" "$work/shots" 8 1024 768 >"$work/shot-times" 2>"$case_dir/err"
setup "take Firefox's screenshots of pass.svg in an <img>" test -s "$work/shots/shot-00.png"
convert "$work"/shots/shot-*.png -grayscale Average -threshold 20% \
  -format '%[fx:round(mean*w*h)]\n' info: | paste -d ' ' "$work/shot-times" - >"$work/watched"
echo "pass.svg in an <img> in Firefox, second and ink:" $(cat "$work/watched")
writes_holds_and_starts_again 1 <"$work/watched"
judge "pass.svg in an <img> in Firefox: it writes, holds the finished words and starts again"

finish
