# Shell helpers for running inkstrip on a private virtual X server and pressing its mouse.
# Source this file; it defines functions and one constant only.

# The size of a screenshot: a 1024x768 BMP at 24 bits per pixel, headers included.
DUMP_BYTES=$((14 + 40 + 1024 * 768 * 3))

# Starts Xvfb on a free display number at the given size and depth (default 1024x768x24), with
# any further arguments passed to Xvfb, and exports DISPLAY. Sets XVFB_PID. A server that names
# its display but does not answer on it is started again, up to three times in all; returns
# non-zero, with the server's last words, if none answers.
start_xvfb() {
  local try
  for try in 1 2 3; do
    start_xvfb_once "$@" && return 0
  done
  echo "could not start Xvfb" >&2
  return 1
}

start_xvfb_once() {
  local screen=${1:-1024x768x24} private fifo number=""
  private=$(mktemp -d "${TMPDIR:-/tmp}/inkstrip-xvfb.XXXXXX") || return 1
  fifo=$private/displayfd
  mkfifo -m 600 "$fifo" || return 1
  # A server left with no clients resets, and drops whoever connects meanwhile: a program started
  # just as the check below or a test's last look lets go would find no display.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -ac "${@:2}" 3>"$fifo" \
    >/dev/null 2>"$private/log" &
  XVFB_PID=$!
  read -r -t 20 number <"$fifo"
  if [ -n "$number" ] && xvfb_answers ":$number"; then
    rm -rf "$private"
    export DISPLAY=":$number"
    return 0
  fi
  stop_xvfb
  tail -3 "$private/log" >&2
  rm -rf "$private"
  return 1
}

# Whether the server just started answers on display $1 within 10 s, while it runs.
xvfb_answers() {
  local i
  for ((i = 0; i < 100; i++)); do
    DISPLAY=$1 xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    kill -0 "$XVFB_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
}

# Holds mouse button 1 down long enough to be seen at the start of a curve.
press_mouse() {
  xdotool mousedown 1 && sleep "${1:-0.3}" && xdotool mouseup 1
}

# Waits up to $2 seconds for process $1 to end; returns 1 if it is still running.
wait_for_exit() {
  local pid=$1 limit=$2 i
  for ((i = 0; i < limit * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
