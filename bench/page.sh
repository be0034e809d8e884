#!/usr/bin/env bash
# Prints figures, not a test: the page against the strip for the same words at 1920x1080. A
# recording's time and peak memory (from GNU time), and the CPU of the program and the X server
# together for --fit --pace 20 on a private Xvfb (from /proc/PID/stat, over 5 seconds).
# On a shared machine the figures swing from run to run: each is the best of $REPEAT runs (3).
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
best() { printf "%s\n" "$@" | sort -g | head -1; }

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
for mode in strip page; do
  opts=()
  [ "$mode" = page ] && opts=(--page)
  times=() peaks=() cpus=()
  for ((i = 0; i < ${REPEAT:-3}; i++)); do
    read -r s kb <<<"$(record "${opts[@]}")"
    times+=("$s")
    peaks+=("$((kb / 1024))")
    cpus+=("$(cpu "${opts[@]}")")
  done
  printf "%-8s %16s %18s %24s\n" "$mode" "$(best "${times[@]}")" "$(best "${peaks[@]}")" \
    "$(best "${cpus[@]}")"
done
echo "(1920x1080 MP4 of '$text'; CPU is the program and the X server together, 100 = one core)"
