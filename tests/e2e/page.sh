#!/usr/bin/env bash
# End-to-end: --page in every mode and from every source: recordings at three shapes end on the
# whole message held --hold seconds, --trim cuts the frame to the writing, a window and --fit
# show a still page, and the lines of a file, a program and a live feed stay lines.
# Usage: page.sh path/to/inkstrip path/to/bmpsamples path/to/closewindow path/to/dumpmatch
#   path/to/libraise_early.so
. "$(dirname "$(realpath "$0")")/common.sh"

# The last frame of a GIF, whole, as last.png.
last_frame() { convert "$1" -coalesce -delete 0--2 "$case_dir/last.png"; }
# The ink's box in an image on dark paper: "W H X Y".
ink_box() { convert "$1" -fuzz 25% -trim -format '%w %h %X %Y' info: | tr -d '+'; }
# The runs of rows that hold ink, one "FROM TO" a line.
ink_rows() {
  convert "$1" -colorspace gray -threshold 25% -scale "1x$(identify -format %h "$1")!" \
    -depth 8 txt:- | awk -F'[,: ]+' 'NR > 1 { ink = $0 !~ /#000000/; y = $2
      if (ink && !on) { from = y; on = 1 } if (!ink && on) { print from, y; on = 0 } }
      END { if (on) print from, y + 1 }'
}

for size in 1920x1080 1080x1920 1024x768; do
  new_case "shape$size"
  video=(--video-size "$size"); [ "$size" = 1024x768 ] && video=()
  run_refused --record words.gif --page --text 'Happy birthday, Ada!' --hold 2 "${video[@]}"
  w=${size%x*} h=${size#*x}
  margin=$(((w < h ? w : h) / 32))
  read -r iw ih ix iy <<<"$([ "$rc" = 0 ] && last_frame "$case_dir/words.gif" && ink_box "$case_dir/last.png")"
  # The last frame stays at least 2 s: the finished screen, put once and held.
  [ "$rc" = 0 ] && [ "$(identify -format '%T\n' "$case_dir/words.gif" | tail -1)" -ge 200 ] &&
    [ "${iw:-0}" -gt $((w / 4)) ] && [ "$ix" -ge "$margin" ] && [ $((ix + iw)) -le $((w - margin)) ]
  judge "--page at $size: the last 2 s are one frame, the writing inside the margins"
done

new_case trim
run_refused --record card.gif --page --trim --text $'Dear Ada,\nhappy birthday!' --align centre
read -r fw fh <<<"$(identify -format '%w %h\n' "$case_dir/card.gif" 2>/dev/null | head -1)"
last_frame "$case_dir/card.gif"
read -r iw ih ix iy <<<"$(ink_box "$case_dir/last.png")"
[ "$rc" = 0 ] && [ "$fw" -lt 1024 ] && [ "$fh" -lt 768 ] && [ $((fw % 2)) = 0 ] &&
  [ $((fh % 2)) = 0 ] && [ "$ix" -gt 0 ] && [ "$iy" -gt 0 ] && [ $((ix + iw)) -lt "$fw" ] &&
  [ $((iy + ih)) -lt "$fh" ] && [ "$iw" -gt $((fw / 2)) ]
judge "--trim: the frame (${fw:-?}x${fh:-?}) just holds the writing and a margin"

# Two lines with an empty one between, from each source that is not a display: the last frame's
# ink lies in two runs of rows, more than $2 rows apart (the empty line kept between them, where
# two lines without it stand about 17 rows apart).
page_from() {
  new_case "$1"
  run_refused --record page.gif --page "${@:3}"
  [ "$rc" = 0 ] && last_frame "$case_dir/page.gif" && ink_rows "$case_dir/last.png" |
    awk -v gap="$2" 'NR == 1 { end = $2 } END { exit !(NR >= 2 && $1 - end > gap) }'
  judge "--page from a $1: its lines are the page's"
}
printf 'one\n\ntwo\n' >"$work/words.txt"
page_from file 40 --text-file "$work/words.txt"
page_from program 40 --text-program "printf 'one\n\ntwo\n'"
page_from feed 40 --text-file - < <(printf 'one\n\n'; sleep 1.5; printf 'two\n')

new_case script
run_refused --record hello.gif --page
[ "$rc" = 0 ] && last_frame "$case_dir/hello.gif" && [ -n "$(ink_rows "$case_dir/last.png")" ]
judge "--page with no words writes Hello world on the page"

# On a terminal a page's recording counts towards the stamps of all its pages: its progress
# gives a share, past the half before the last page's hold.
new_case progress
(cd "$case_dir" && unset DISPLAY && exec script -qec "$(printf '%q ' "$prog" --record p.mp4 --page \
  --text 'Happy birthday, Ada! Many happy returns of the day, from all of us.')" /dev/null >out 2>&1)
share=$(tr '\r' '\n' <"$case_dir/out" | sed -n 's/.*recording: \([0-9]*\)%.*/\1/p' | tail -1)
[ -s "$case_dir/p.mp4" ] && [ -n "$share" ] && [ "$share" -ge 50 ]
judge "--page --record on a terminal: its progress gives a share, at last ${share:-none}%"

start_display 1024x768x24
new_case windowed
run_and_press 3 press --windowed --page --text 'Hello there'
read -r iw ih ix iy <<<"$(ink_box "$case_dir/dump.bmp")"
[ "$rc" = 0 ] && [ "${ix:-0}" -ge 36 ] && [ "$ix" -le 80 ] && [ "$iy" -ge 36 ] && [ "$iy" -le 120 ]
judge "--windowed --page: the press saves the words still at the page's top left"

new_case fit
run_and_press 3 press --fit --page --text 'Hello there' --align right
read -r iw ih ix iy <<<"$(ink_box "$case_dir/dump.bmp")"
[ "$rc" = 0 ] && [ $((ix + iw)) -ge 900 ] && [ $((ix + iw)) -le 1000 ]
judge "--fit --page --align right: the words end at the right margin"
finish
