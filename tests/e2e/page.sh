#!/usr/bin/env bash
# End-to-end: --page in every mode and from every source: recordings at three shapes end on the
# whole message held --hold seconds, --trim cuts the frame to the writing, a window and --fit
# show a still page, and the lines of a file, a program and a live feed stay lines.
# Usage: page.sh path/to/inkstrip path/to/bmpsamples path/to/closewindow path/to/dumpmatch
#   path/to/libraise_early.so
. "$(dirname "$(realpath "$0")")/common.sh"
trap 'stop_xvfb; rm -rf "$work"' EXIT

# The last frame of a recording, whole, as last.png.
last_frame() {
  rm -f "$case_dir"/f*.png "$case_dir/last.png"
  if [ "${1%.gif}" = "$1" ]; then
    ffmpeg -v error -sseof -0.05 -i "$1" -frames:v 1 -y "$case_dir/last.png"
  else
    convert "$1" -coalesce +adjoin "$case_dir/f%04d.png" &&
      cp "$(ls "$case_dir"/f*.png | tail -1)" "$case_dir/last.png"
  fi
}
# The ink's box in an image on dark paper: "W H X Y".
ink_box() { convert "$1" -fuzz 25% -trim -format '%w %h %X %Y' info: | tr -d '+'; }
# The runs of rows that hold ink, one "FROM TO" a line.
ink_rows() {
  convert "$1" -colorspace gray -threshold 25% -scale "1x$(identify -format %h "$1")!" \
    -depth 8 txt:- | awk -F'[,: ]+' 'NR > 1 { ink = $0 !~ /#000000/; y = $2
      if (ink && !on) { from = y; on = 1 } if (!ink && on) { print from, y; on = 0 } }
      END { if (on) print from, y + 1 }'
}
# The last frame of a GIF stays at least $2 seconds: the finished screen, put once and held.
held_still() { [ "$(identify -format '%T\n' "$1" | tail -1)" -ge $(($2 * 100)) ]; }

message='Happy birthday, Ada!'
for size in 1920x1080 1080x1920 ""; do
  new_case "shape${size:-default}"
  video=(); [ -n "$size" ] && video=(--video-size "$size")
  run_refused --record words.gif --page --text "$message" --hold 2 "${video[@]}"
  w=${size%x*} h=${size#*x}; [ -z "$size" ] && w=1024 h=768
  margin=$(((w < h ? w : h) / 32))
  read -r iw ih ix iy <<<"$( [ "$rc" = 0 ] && last_frame "$case_dir/words.gif" && ink_box "$case_dir/last.png")"
  [ "$rc" = 0 ] && held_still "$case_dir/words.gif" 2 && [ "${iw:-0}" -gt $((w / 4)) ] &&
    [ "$ix" -ge "$margin" ] && [ $((ix + iw)) -le $((w - margin)) ] && [ "$iy" -ge 0 ] &&
    [ $((iy + ih)) -le "$h" ] && [ "$(ink_rows "$case_dir/last.png" | wc -l)" -ge 1 ]
  judge "--page at ${size:-1024x768}: the last 2 s are one frame, the writing inside the margins"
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
# ink lies in two runs of rows, a line's height apart.
two_lines() {
  last_frame "$1" && [ "$(ink_rows "$case_dir/last.png" | wc -l)" -ge 2 ] &&
    local first last
  first=$(ink_rows "$case_dir/last.png" | head -1 | cut -d' ' -f2)
  last=$(ink_rows "$case_dir/last.png" | tail -1 | cut -d' ' -f1)
  [ $((last - first)) -gt 150 ]
}
new_case file
printf 'one\n\ntwo\n' >"$case_dir/words.txt"
run_refused --record file.gif --page --text-file words.txt
[ "$rc" = 0 ] && two_lines "$case_dir/file.gif"
judge "--page --text-file: the file's lines, an empty one between, are the page's"

new_case program
run_refused --record program.gif --page --text-program "printf 'one\n\ntwo\n'"
[ "$rc" = 0 ] && two_lines "$case_dir/program.gif"
judge "--page --text-program: the program's lines are the page's"

new_case feed
(cd "$case_dir" && { printf 'one\n\n'; sleep 1.5; printf 'two\n'; } |
  timeout 60 "$prog" --record feed.gif --page --text-file - >out 2>err)
rc=$?
[ "$rc" = 0 ] && last_frame "$case_dir/feed.gif" && [ "$(ink_rows "$case_dir/last.png" | wc -l)" -ge 2 ]
judge "--page with a live feed: each line goes on down the page"

start_display 1024x768x24
new_case windowed
run_and_press 3 press --windowed --page --text 'Hello there'
convert "$case_dir/dump.bmp" "$case_dir/dump.png" 2>/dev/null
read -r iw ih ix iy <<<"$(ink_box "$case_dir/dump.png")"
[ "$rc" = 0 ] && [ "${ix:-0}" -ge 36 ] && [ "$ix" -le 80 ] && [ "$iy" -ge 36 ] && [ "$iy" -le 120 ]
judge "--windowed --page: the press saves the words still at the page's top left"

new_case fit
run_and_press 3 press --fit --page --text 'Hello there' --align right
convert "$case_dir/dump.bmp" "$case_dir/dump.png" 2>/dev/null
read -r iw ih ix iy <<<"$(ink_box "$case_dir/dump.png")"
[ "$rc" = 0 ] && [ $((ix + iw)) -ge 900 ] && [ $((ix + iw)) -le 1000 ]
judge "--fit --page --align right: the words end at the right margin"

new_case script
run_refused --record hello.gif --page
[ "$rc" = 0 ] && last_frame "$case_dir/hello.gif" && [ "$(ink_rows "$case_dir/last.png" | wc -l)" -ge 1 ]
judge "--page with no words writes Hello world on the page"
finish
