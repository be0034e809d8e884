#!/usr/bin/env bash
# Prints figures, not a test: how light the scaled screens are and how soon they stop, on one
# private Xvfb. For each mode: the resident memory after $SETTLE seconds (3) and its peak, from
# /proc/PID/status, and whether any OpenGL, Mesa or LLVM library is mapped (/proc/PID/maps); then
# $RUNS runs (100), each sent SIGTERM at a random moment in its first $WITHIN seconds (2), the
# start included: the median and the slowest time from the signal to the end, and how many
# ended within 0.1 s.
# Usage: bench/light.sh [path/to/inkstrip] [WIDTHxHEIGHT]   (default build/inkstrip 1920x1080)
# MODES ("--fit --root") chooses the modes; "default" is the library's own full screen.
set -eu
here=$(dirname "$(realpath "$0")")
prog=$(realpath "${1:-$here/../build/inkstrip}")
size=${2:-1920x1080}
runs=${RUNS:-100}
within=${WITHIN:-2}
settle=${SETTLE:-3}
. "$here/../scripts/xlib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/inkstrip-light.XXXXXX")
trap 'stop_xvfb; rm -rf "$work"' EXIT
cp "$(dirname "$prog")/ball4.bmp" "$work/"
start_xvfb "${size}x24"
unset XSCREENSAVER_WINDOW

start() {
  local opts=()
  [ "$1" != default ] && opts=("$1")
  (cd "$work" && exec "$prog" "${opts[@]}" --pace 20 >/dev/null 2>"$work/err") &
  pid=$!
}

kib() { awk -v k="$1" '$1 == k ":" { print $2 }' "/proc/$pid/status"; }

memory() {
  start "$1"
  sleep "$settle"
  local rss hwm gl
  rss=$(kib VmRSS)
  hwm=$(kib VmHWM)
  gl=$(grep -c -i -E 'libGL|libEGL|mesa|llvm|dri' "/proc/$pid/maps" || true)
  kill -TERM "$pid"
  wait "$pid" || true
  printf "%-8s resident %6.1f MB, peak %6.1f MB, OpenGL/Mesa/LLVM mappings: %s\n" "$1" \
    "$(echo "$rss / 1024" | bc -l)" "$(echo "$hwm / 1024" | bc -l)" "$gl"
}

# Seconds from the signal to the end, one line a run; a run that ended before it is said on
# stderr with its status and first line of stderr.
stops() {
  local i t0 t1
  for ((i = 0; i < runs; i++)); do
    start "$1"
    sleep "$(awk -v s="$RANDOM" -v w="$within" 'BEGIN { printf "%.3f", s / 32767 * w }')"
    t0=$EPOCHREALTIME
    if kill -TERM "$pid" 2>/dev/null; then
      wait "$pid" || true
      t1=$EPOCHREALTIME
      echo "$t1 - $t0" | bc -l
    else
      local status=0
      wait "$pid" || status=$?
      echo early
      echo "run $i ended before its signal, status $status: $(head -1 "$work/err")" >&2
    fi
  done
}

# A run that ended before its signal failed to start: it counts against the runs within 0.1 s.
summary() {
  sort -g | awk '$1 == "early" { early++; next } { v[++m] = $1; if ($1 <= 0.1) n++ }
    END { printf "median %.3f s, slowest %.3f s, %d of %d within 0.1 s, %d ended before it\n",
          v[int((m + 1) / 2)], v[m], n, m + early, early }'
}

for mode in ${MODES:---fit --root}; do
  memory "$mode"
  printf "%-8s stop signal at a random moment: %s\n" "$mode" "$(stops "$mode" | summary)"
done
echo "($size Xvfb, --pace 20; signal to end timed by the shell that waits for it)"
