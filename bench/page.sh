#!/usr/bin/env bash
# Prints figures, not a test: the page against the strip for the same words at 1920x1080. A
# recording's time and peak memory (from GNU time), and the CPU of the program and the X server
# together for --fit --pace 20 on a private Xvfb (from /proc/PID/stat, over 5 seconds).
# On a shared machine the figures swing from run to run: each is the median of $REPEAT runs (5),
# the two modes run in turn.
# Usage: bench/page.sh [path/to/inkstrip]   (default build/inkstrip)
set -eu
here=$(dirname "$(realpath "$0")")
prog=$(realpath "${1:-$here/../build/inkstrip}")
text=${TEXT:-'Happy birthday, Ada! Many happy returns of the day, from all of us.'}
. "$here/../scripts/xlib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/inkstrip-bench.XXXXXX")
trap 'stop_xvfb; rm -rf "$work"' EXIT
cp "$(dirname "$prog")/ball4.bmp" "$work/"
tick=$(getconf CLK_TCK)
median() { printf "%s\n" "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# "SECONDS KB" of one recording with options "$@".
record() {
  (cd "$work" && /usr/bin/time -f '%e %M' -o "$work/time" "$prog" --record "$work/r.mp4" \
    --video-size 1920x1080 --text "$text" "$@" >/dev/null 2>&1)
  cat "$work/time"
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# CPU (100 = one core) of the program with options "$@" and the X server, 2 to 7 s in.
cpu() {
  (cd "$work" && exec "$prog" --fit --pace 20 --text "$text" "$@" >/dev/null 2>&1) &
  local pid=$! p0 x0
  sleep 2
  p0=$(cpu_ticks "$pid")
  x0=$(cpu_ticks "$XVFB_PID")
  sleep 5
  echo $((($(cpu_ticks "$pid") - p0 + $(cpu_ticks "$XVFB_PID") - x0) * 100 / (5 * tick)))
  xdotool key Escape
  wait_for_exit "$pid" 20 || kill -9 "$pid"
  wait "$pid" || true
}

start_xvfb 1920x1080x24
printf "%-8s %16s %18s %24s\n" mode "record time (s)" "record peak (MB)" "CPU at --pace 20 (%)"
declare -A times peaks cpus
# The two modes in turn, so that a change in the machine's load falls on both alike.
for ((i = 0; i < ${REPEAT:-5}; i++)); do
  for mode in strip page; do
    opts=()
    [ "$mode" = page ] && opts=(--page)
    read -r s kb <<<"$(record "${opts[@]}")"
    times[$mode]+=" $s"
    peaks[$mode]+=" $((kb / 1024))"
    cpus[$mode]+=" $(cpu "${opts[@]}")"
  done
done
for mode in strip page; do
  printf "%-8s %16s %18s %24s\n" "$mode" "$(median ${times[$mode]})" "$(median ${peaks[$mode]})" \
    "$(median ${cpus[$mode]})"
done
echo "(1920x1080 MP4 of '$text'; CPU is the program and the X server together, 100 = one core)"
