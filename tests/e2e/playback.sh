#!/usr/bin/env bash
# End-to-end playback: what players read from a recording beyond its pixels, read by tools that
# share no code with the program's writers. A GIF loops for ever (its NETSCAPE2.0 loop count 0,
# as ImageMagick reads it), and FFmpeg's own decoders find each frame at the moment of its
# curve, by the default pace or by --pace, and the last held a second; a video runs at 30
# frames a second, each frame at its moment, for the pass's time and the second's hold (a paced
# video's timing is held frame by frame in tests/video_test.cpp).
# Usage: playback.sh path/to/inkstrip path/to/bmpsamples path/to/closewindow path/to/dumpmatch
#   path/to/libraise_early.so
. "$(dirname "$(realpath "$0")")/common.sh"

ms_slack=1  # milliseconds a time may be off: a WebM keeps whole milliseconds

# The frames' start times in seconds, one a line, and the file's duration, as ffprobe reads them.
frame_times() {
  ffprobe -v error -select_streams v:0 -show_entries frame=pts_time -of csv=p=0 "$1" 2>/dev/null
}
duration() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1" 2>/dev/null; }
frame_rate() {
  ffprobe -v error -select_streams v:0 -show_entries stream=avg_frame_rate -of csv=p=0 "$1" \
    2>/dev/null
}
# The times a GIF plays, as ImageMagick reads its NETSCAPE2.0 loop count: 0 for ever.
loops() { identify -verbose "$1[0]" 2>/dev/null | sed -n 's/^ *Iterations: //p'; }

# Whether FFmpeg finds in FILE N frames, frame n at n / FPS seconds, and DURATION seconds in
# all, each within the slack: timed FILE N FPS DURATION.
timed() {
  local wrong
  wrong=$( (
    frame_times "$1"
    echo "end $(duration "$1")"
  ) | awk -v frames="$2" -v fps="$3" -v whole="$4" -v slack="$ms_slack" '
    function off(seen, want) { d = (seen - want) * 1000; return d > slack || d < -slack }
    $1 == "end" { if (off($2, whole)) print "duration " $2 " s, not " whole; next }
    { n++; if (off($1, (n - 1) / fps) && ++nlate <= 5) late = late " " n }
    END {
      if (n != frames) print n " frames, not " frames
      if (nlate) print nlate " off, from:" late
    }')
  [ -z "$wrong" ] || { echo "$wrong" >&2; return 1; }
}

# Records the script's pass into the case's directory with the options given, leaving the
# status in $rc: a full-size video may take a while under the sanitizers on a busy machine.
record() {
  (unset DISPLAY && cd "$case_dir" && exec timeout -k 5 "$wait_limit" "$prog" --record "$@" \
    >out 2>err)
  rc=$?
}

# A GIF of the script's pass: 44 curves at the default ten a second, a frame a curve, and the
# last frame held a second.
new_case gif
record pass.gif
[ "$rc" = 0 ] && [ "$(loops "$case_dir/pass.gif")" = 0 ]
judge "the GIF loops for ever: ImageMagick reads a loop count of 0"
timed "$case_dir/pass.gif" 45 10 5.4
judge "FFmpeg finds a frame every 0.1 s, a curve each, and the last held 1 s: 5.4 s in all"

new_case gif_paced
record paced.gif --pace 4
[ "$rc" = 0 ] && timed "$case_dir/paced.gif" 45 4 12
judge "--pace 4: FFmpeg finds a frame every 0.25 s and the last held 1 s: 12 s in all"

# A video of the same pass: 30 frames a second of its 4.4 s, and of the second's hold.
new_case webm
record pass.webm
[ "$rc" = 0 ] && [ "$(frame_rate "$case_dir/pass.webm")" = 30/1 ]
judge "the video says 30 frames a second"
timed "$case_dir/pass.webm" 162 30 5.4
judge "FFmpeg finds 162 frames 1/30 s apart, 5.4 s in all: the pass's 4.4 s and the hold"

finish
