#!/usr/bin/env bash
# End-to-end: the user's ink and paper in every mode: the full screen, a window, --fit, --root
# and recordings. Every pixel off the ink is the paper, above and below a scaled strip's band of
# writing and beside the picture in a window resized to another shape too, and the pen is drawn
# in the ink, even in the sprite's mask colour.
# Usage: colours.sh path/to/inkstrip path/to/bmpsamples path/to/closewindow path/to/dumpmatch
#   path/to/libraise_early.so
. "$(dirname "$(realpath "$0")")/common.sh"

wm_pid=""
stop_all() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  wm_pid=""
  stop_xvfb
}
trap 'stop_all; rm -rf "$work"' EXIT

paper="#FFFFF0" # ivory
colours=(--paper ivory --ink crimson)

# The colour of pixel X Y of an image, as #RRGGBB.
colour_at() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1; }
# The commonest colour of row Y of an image (frame 0 of a GIF unless one is named).
row_colour() {
  convert "$1" -crop "x1+0+$2" +repage -depth 8 -format %c histogram:info:- | sort -rn |
    head -1 | grep -o '#[0-9A-F]\{6\}'
}
# Pixels of an image whose red stands well above its green and blue: crimson's ink, shaded.
red_ink() { convert "$1" -alpha off -fx 'r > g + 0.3 && r > b + 0.2' -format '%[fx:int(mean*w*h+0.5)]' info:; }
# Pixels whose blue stands well above their red: the program's own blue pen.
blue_ink() { convert "$1" -alpha off -fx 'b > r + 0.2' -format '%[fx:int(mean*w*h+0.5)]' info:; }

# The root window shows crimson ink on ivory in its middle row, into shown.png.
shows_colours() {
  import -window root "$case_dir/shown.png" &&
    [ "$(row_colour "$case_dir/shown.png" 512)" = "$paper" ] &&
    [ "$(red_ink "$case_dir/shown.png")" -gt 200 ]
}
# ... and the paper above and below the band of writing, rows 32 to 991 of a 1280x1024 screen,
# as far as its corners.
papered_off_band() {
  [ "$(row_colour "$case_dir/shown.png" 5)" = "$paper" ] &&
    [ "$(row_colour "$case_dir/shown.png" 1018)" = "$paper" ] &&
    [ "$(colour_at "$case_dir/shown.png" 0 0)" = "$paper" ] &&
    [ "$(colour_at "$case_dir/shown.png" 1279 1023)" = "$paper" ]
}

# A saved screen on the user's paper in the user's ink, corners and all.
on_paper() {
  [ "$(colour_at "$1" 0 0)" = "$paper" ] && [ "$(colour_at "$1" 1023 767)" = "$paper" ] &&
    [ "$(red_ink "$1")" -gt 200 ] && [ "$(blue_ink "$1")" = 0 ]
}

start_display 1280x1024x24
openbox >/dev/null 2>&1 &
wm_pid=$!

for mode in "" --windowed; do
  new_case "screen$mode"
  run_and_press 2 press "${colours[@]}" --pace 100 $mode
  [ "$rc" = 0 ] && on_paper "$case_dir/dump.bmp"
  judge "${mode:---full screen} --paper ivory --ink crimson: the press saves crimson ink on ivory"
done

# Scaled: the strip fills the screen's width, its band of writing the middle 960 rows, the paper
# all round.
new_case fit
(cd "$case_dir" && exec "$prog" --fit "${colours[@]}" --pace 100 >out 2>err) &
pid=$!
await shows_colours
shown=$?
press_mouse 0.3
wait_for_exit "$pid" 60 || kill -9 "$pid"
wait "$pid"
rc=$?
[ "$rc" = 0 ] && [ "$shown" = 0 ] && papered_off_band && on_paper "$case_dir/dump.bmp" &&
  [ "$(colour_at "$case_dir/dump.bmp" 1279 1023)" = "$paper" ]
judge "--fit on 1280x1024: crimson on ivory, ivory above and below the band, the press saves it all"

stop_all
start_display 1280x1024x24
new_case root
(cd "$case_dir" && unset XSCREENSAVER_WINDOW && exec "$prog" --root "${colours[@]}" >out 2>err) &
pid=$!
await shows_colours
shown=$?
kill -TERM "$pid"
wait_for_exit "$pid" 60 || kill -9 "$pid"
[ "$shown" = 0 ] && papered_off_band
judge "--root: crimson on ivory in the root window, ivory above and below the band"

# A window of our own resized to a wider shape than the strip's shows its picture in the middle
# and the paper either side of it.
new_case windowed_fit
(cd "$case_dir" && exec "$prog" --windowed --fit "${colours[@]}" --pace 100 >out 2>err) &
pid=$!
window_beside() {
  look_at "$win" "$case_dir/shown.png" &&
    [ "$(identify -format %wx%h "$case_dir/shown.png")" = 900x300 ] &&
    [ "$(colour_at "$case_dir/shown.png" 0 150)" = "$paper" ] &&
    [ "$(colour_at "$case_dir/shown.png" 899 150)" = "$paper" ] &&
    [ "$(red_ink "$case_dir/shown.png")" -gt 20 ]
}
await_own_window && xdotool windowsize "$win" 900 300 && await window_beside
beside=$?
kill -TERM "$pid"
wait_for_exit "$pid" 60 || kill -9 "$pid"
[ "$beside" = 0 ]
judge "--windowed --fit resized to 900x300: ivory beside the picture, not black"
stop_all

# Recordings: the first frame is all paper, the last has the ink; the ball drawn in its own blue
# is ball4.bmp to the byte; ink of the mask colour still shows. At half size the smooth ink's
# edges, averaged by fours in linear light, come to more colours than a GIF holds, which is
# expected of smooth ink and not said: the recording is silent.
new_case record
run_refused_on unset --record words.gif --half --text "Ada" "${colours[@]}"
convert "$case_dir/words.gif" -coalesce "$case_dir/frame%02d.png"
last=$(ls "$case_dir"/frame*.png | tail -1)
[ "$rc" = 0 ] && [ ! -s "$case_dir/err" ] &&
  [ "$(convert "$case_dir/frame00.png" -format %k info:)" = 1 ] &&
  [ "$(row_colour "$case_dir/frame00.png" 0)" = "$paper" ] && [ "$(red_ink "$last")" -gt 50 ]
judge "--record --half --text: the GIF starts all ivory and ends with crimson words on it"
run_refused_on unset --record pass.webm "${colours[@]}" --pace 1000
ffmpeg -loglevel error -i "$case_dir/pass.webm" -frames:v 1 "$case_dir/video.png" &&
  [ "$(convert "$case_dir/video.png" -fill "$paper" -fuzz 3% -opaque "$paper" \
    -format %k info:)" = 1 ]
judge "--record x.webm --paper ivory: the video's first frame is ivory"
run_refused_on unset --record own.gif
run_refused_on unset --record blue.gif --ink '#286ee6'
[ "$rc" = 0 ] && cmp -s "$case_dir/own.gif" "$case_dir/blue.gif"
judge "--ink '#286ee6', the ball's own blue: the very recording of ball4.bmp"
run_refused_on unset --record mask.gif --ink magenta --text "Ada"
convert "$case_dir/mask.gif" -coalesce -delete 0--2 "$case_dir/mask.png"
[ "$rc" = 0 ] && [ "$(convert "$case_dir/mask.png" -fx 'r > 0.9 && b > 0.9 && g < 0.1' \
  -format '%[fx:int(mean*w*h+0.5)]' info:)" -gt 50 ]
judge "--ink magenta, the sprite's mask colour: the words still show"
rm -f "$case_dir"/frame*.png

# The ball drawn in the ink needs no ball4.bmp: a copy of the program with none anywhere it looks.
new_case no_ball
rm "$case_dir/ball4.bmp"
setup "copy the program" cp "$prog" "$work/inkstrip"
(unset DISPLAY && cd "$case_dir" && exec "$work/inkstrip" --record none.gif >out 2>err)
without=$?
(unset DISPLAY && cd "$case_dir" && exec "$work/inkstrip" --record drawn.gif --ink gold >out 2>err)
[ "$?" = 0 ] && [ "$without" = 1 ] && [ -s "$case_dir/drawn.gif" ]
judge "--ink with no ball4.bmp to be found: the ball is drawn, and the pass recorded"
# The words' pen is drawn for the hand, so they never need the ball either.
(unset DISPLAY && cd "$case_dir" && exec "$work/inkstrip" --record words.gif --text Hi >out 2>err)
[ "$?" = 0 ] && [ -s "$case_dir/words.gif" ]
judge "--text with no ball4.bmp to be found: the words are recorded"
finish
