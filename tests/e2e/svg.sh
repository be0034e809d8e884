#!/usr/bin/env bash
# End-to-end self-playing SVG: the script's pass is small, valid XML with no script; Debian's
# Chromium and Firefox ESR, headless, draw it at 1, 2, 3, 4 and 5 s as the WebM of the same pass
# shows those moments (ink against ink, within two pixels); in an <img> on a page Chromium plays
# it: it writes, holds the finished words and starts again. A text's pass is small a curve, and
# matches its WebM too; --sprite is refused.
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

# A headless browser's picture of the page $2 into $3, $view pixels: Chromium, or Firefox ESR
# when $1 is firefox (which takes its picture once the page has loaded).
view=1024,768
shoot() {
  if [ "$1" = firefox ]; then
    rm -rf "$work/firefox-profile"
    mkdir -p "$work/firefox-profile" "$work/firefox-home"
    HOME=$work/firefox-home timeout -k 5 120 firefox-esr --headless --no-remote \
      --profile "$work/firefox-profile" --window-size="$view" --screenshot "$3" "$2" \
      >/dev/null 2>&1
  else
    rm -rf "$work/chromium-profile"
    timeout -k 5 120 chromium --headless --no-sandbox --disable-gpu --no-first-run \
      --disable-background-networking --disable-component-update --disable-sync \
      --user-data-dir="$work/chromium-profile" --hide-scrollbars --window-size="$view" \
      --virtual-time-budget=2000 --screenshot="$3" "$2" >/dev/null 2>&1
  fi
  test -s "$3"
}

# The browser $1's picture of the SVG $2 at $3 seconds into $4.png: the document's clock paused
# and set to that moment, so that the picture does not hang on how fast the browser starts.
svg_at() {
  local page=$case_dir/at.html
  {
    echo '<!doctype html><html><body style="margin:0; overflow:hidden">'
    cat "$2"
    echo "<script>const s = document.querySelector('svg');"
    echo "s.pauseAnimations(); s.setCurrentTime($3);</script></body></html>"
  } >"$page"
  rm -f "$4.png"
  shoot "$1" "file://$page" "$4.png"
}

# The frame of the video $1 shown at $2 seconds (a whole number), in $3.png.
video_at() {
  rm -f "$3.png"
  ffmpeg -v error -y -i "$1" -vf "select=eq(n\,$(($2 * 30)))" -vsync 0 -frames:v 1 "$3.png" &&
    test -s "$3.png"
}

# Pixels of ink in one picture further than two pixels from any ink of the other, both ways, in
# $stray. The ball is shaded and the SVG's line flat, so only where there is ink counts: the flat
# line's edge where it covers half a pixel, the ball down to its darkest rim.
stray_ink() {
  convert "$1" -colorspace gray -threshold 20% "$work/ink-a.png"
  convert "$2" -colorspace gray -threshold 8% "$work/ink-b.png"
  local a b
  a=$(convert "$work/ink-a.png" \( "$work/ink-b.png" -morphology Dilate Disk:2.5 \) \
    -compose Darken -composite "$work/ink-a.png" -compose Difference -composite \
    -format '%[fx:round(mean*w*h)]' info:)
  b=$(convert "$work/ink-b.png" \( "$work/ink-a.png" -morphology Dilate Disk:2.5 \) \
    -compose Darken -composite "$work/ink-b.png" -compose Difference -composite \
    -format '%[fx:round(mean*w*h)]' info:)
  stray="$a $b"
}

# The WebM's frames at whole seconds against the SVG at those moments: a curve begun a frame
# early or late, or the strip a few pixels off, leaves thousands of pixels astray.
matches_video() {
  local browser=$1 svg=$2 video=$3 t worst=0
  shift 3
  for t in "$@"; do
    svg_at "$browser" "$case_dir/$svg" "$t" "$work/svg-$t" &&
      video_at "$case_dir/$video" "$t" "$work/video-$t" || return 1
    stray_ink "$work/svg-$t.png" "$work/video-$t.png"
    echo "$svg in $browser at $t s: $stray pixels astray"
    for n in $stray; do [ "$n" -gt "$worst" ] && worst=$n; done
  done
  [ "$worst" -le 150 ]
}

run_refused_on unset --record pass.webm
setup "record pass.webm" test -s "$case_dir/pass.webm"
browsers=""
command -v chromium >/dev/null && browsers+=" chromium"
command -v firefox-esr >/dev/null && browsers+=" firefox"
[ -n "$browsers" ] || { echo "skipped: no browser"; finish; }
for browser in $browsers; do
  matches_video "$browser" pass.svg pass.webm 1 2 3 4 5
  judge "pass.svg in $browser at 1, 2, 3, 4 and 5 s: the ink of pass.webm at those moments"
done

# Another size: the strip drawn at its scale in the middle, seen only through its window.
run_refused_on unset --record wide.svg --video-size 1280x720
run_refused_on unset --record wide.webm --video-size 1280x720
setup "record wide.webm" test -s "$case_dir/wide.webm"
view=1280,720
for browser in $browsers; do
  matches_video "$browser" wide.svg wide.webm 2 4
  judge "--video-size 1280x720: wide.svg in $browser at 2 and 4 s, the ink of wide.webm"
done
view=1024,768

# A text, whose strip stands while a dense letter is written and moves on between words.
words="The quick brown fox jumps over the lazy dog."
run_refused_on unset --record words.svg --text "$words"
curves=$(grep -o ' d="[^"]*"' "$case_dir/words.svg" | grep -o '[cs]\|h\.1' | wc -l)
size=$(stat -c %s "$case_dir/words.svg" 2>/dev/null || echo 0)
echo "words.svg: $size bytes, $curves curves drawn"
[ "$rc" = 0 ] && [ "$curves" -gt 300 ] && [ "$size" -le $((200 * curves)) ] &&
  xmllint --noout "$case_dir/words.svg"
judge "--record words.svg --text: at most 200 bytes a curve"
run_refused_on unset --record words.webm --text "$words"
setup "record words.webm" test -s "$case_dir/words.webm"
for browser in $browsers; do
  matches_video "$browser" words.svg words.webm 1 3 5
  judge "words.svg in $browser at 1, 3 and 5 s: the ink of words.webm at those moments"
done

# In an <img>, with no script of its own: a page draws the image onto a canvas every fifth of a
# second for eight and counts its ink. It writes (the ink changes), holds the finished writing
# (the same ink for a second) and starts again (then changes).
# Firefox draws an SVG image onto a canvas as it stands at its start, before any ink: its <img>
# is checked by hand (docs/recording.md).
case " $browsers " in *" chromium "*) ;; *) finish ;; esac
setup "copy the page" cp "$e2e_dir/svgimg.html" "$case_dir/"
server_out=$work/server
python3 "$e2e_dir/serve.py" "$case_dir" >"$server_out" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
setup "start the page's server" await test -s "$server_out"
port=$(cat "$server_out")
profile=$work/profile-img
set -m
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$profile" "http://127.0.0.1:$port/svgimg.html?pass.svg" >/dev/null 2>&1 &
browser=$!
set +m
await test -e "$case_dir/said-pass.svg"
kill -TERM -- "-$browser" 2>/dev/null
wait "$browser" 2>/dev/null
said=$(cat "$case_dir/said-pass.svg" 2>/dev/null)
echo "pass.svg in an <img>, ink every 0.2 s: ${said:-nothing}"
awk '{
  for (i = 1; i <= NF; ++i) seen[$i] = 1
  for (i = 1; i + 3 <= NF; ++i)
    if ($i == $(i + 1) && $i == $(i + 2) && $i > 0)
      for (j = i + 3; j <= NF; ++j) if ($j != $i) again = 1
  n = 0; for (v in seen) ++n
  exit !(n >= 10 && again)
}' <<<"$said"
judge "pass.svg in an <img> in Chromium: it writes, holds the finished words and starts again"

finish
