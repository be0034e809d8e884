# The helpers every end-to-end file shares: the programs under test, a private work directory,
# the verdicts and the closing count, and the ways of running, pressing and signalling the program.
# Sourced by each file with its arguments: path/to/inkstrip path/to/bmpsamples
#   path/to/closewindow path/to/dumpmatch path/to/libraise_early.so
# (or INKSTRIP, INKSTRIP_SAMPLES, INKSTRIP_CLOSEWINDOW, INKSTRIP_DUMPMATCH, INKSTRIP_RAISE_EARLY).
set -u
e2e_dir=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
. "$e2e_dir/../../scripts/xlib.sh"

passed=0
failed=0
# Ends the file with its count; the status is non-zero when anything failed.
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" = 0 ]
  exit
}
ok() { passed=$((passed + 1)); echo "ok: $1"; }
bad() { failed=$((failed + 1)); echo "FAILED: $1"; sed 's/^/  | /' "$case_dir/err" 2>/dev/null; }
# Judges the condition just tested: judge "what it shows" after a command or a list of them. No
# $(...) in what it shows: its status would be the one judged.
judge() { if [ $? = 0 ]; then ok "$1"; else bad "$1"; fi; }
# Seconds an awaited condition may take before the test fails: on a busy machine a program or
# a server can take a minute or two to start, draw or end, and each look at a large screen
# some seconds.
wait_limit=180
# Waits, by the clock, up to $wait_limit seconds for the command to succeed.
await() {
  local until=$((SECONDS + wait_limit))
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
  done
}

# Looks at window $1 into file $2. Never with no window named: import would wait for a click.
look_at() { [ -n "$1" ] && timeout 60 import -window "$1" "$2"; }
# Waits while the program $pid runs for its own window and sets win to it; when none comes,
# says whether the program still runs and which windows there are.
await_own_window() {
  win=""
  await eval 'win=$(xdotool search --name "^inkstrip$" | head -1) && [ -n "$win" ] ||
    ! kill -0 "$pid" 2>/dev/null'
  [ -n "$win" ] && return 0
  local state="has ended"
  kill -0 "$pid" 2>/dev/null && state=runs
  echo "no window named inkstrip; the program $state; windows named:" \
    "$(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' ' ')"
  return 1
}
# Runs a command the test needs but does not test: if it fails, the file fails as a set-up
# failure, never blamed on the program. Usage: setup "what it does" command...
setup() {
  local what=$1
  shift
  "$@" && return 0
  failed=$((failed + 1))
  echo "SET-UP FAILED: $what"
  finish
}

program_path() { [ -n "$1" ] && realpath -e "$1" 2>/dev/null; }
prog=$(program_path "${1:-${INKSTRIP:-}}")
setup "find the program" test -x "$prog"
samples=$(program_path "${2:-${INKSTRIP_SAMPLES:-}}")
closewindow=$(program_path "${3:-${INKSTRIP_CLOSEWINDOW:-}}")
dumpmatch=$(program_path "${4:-${INKSTRIP_DUMPMATCH:-}}")
raise_early=$(program_path "${5:-${INKSTRIP_RAISE_EARLY:-}}")
ball=$(dirname "$prog")/ball4.bmp

work=$(mktemp -d "${TMPDIR:-/tmp}/inkstrip-e2e.XXXXXX") || {
  echo "SET-UP FAILED: make a work directory"
  echo "0 passed, 1 failed"
  exit 1
}
chmod 755 "$work"
mounted=""
trap 'stop_xvfb; [ -n "$mounted" ] && umount "$mounted"; rm -rf "$work"' EXIT

# Starts this file's own X server: start_display SIZExDEPTH [Xvfb arguments].
start_display() { setup "start Xvfb $*" start_xvfb "$@"; }
# The sample sprites, good and hostile, in $work/samples.
make_samples() { setup "make the sample sprites" "$samples" "$work/samples"; }

# Serves the case's folder on this machine with the page $1 copied into it, in $port, the server
# stopped at the end.
serve_case() {
  setup "copy the page" cp "$e2e_dir/$1" "$case_dir/"
  python3 "$e2e_dir/serve.py" "$case_dir" >"$work/server" 2>/dev/null &
  server=$!
  trap 'kill "$server" 2>/dev/null; stop_xvfb; [ -n "$mounted" ] && umount "$mounted"
    rm -rf "$work"' EXIT
  setup "start the page's server" await test -s "$work/server"
  port=$(cat "$work/server")
}

# What the served page $1 said of the file $2, in $said, once headless Chromium has opened it.
page_said() {
  local profile=$work/profile-$2 browser
  rm -rf "$profile" "$case_dir/said-$2"
  set -m
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profile" "http://127.0.0.1:$port/$1?$2" >/dev/null 2>&1 &
  browser=$!
  set +m
  await test -e "$case_dir/said-$2"
  kill -TERM -- "-$browser" 2>/dev/null
  wait "$browser" 2>/dev/null
  said=$(cat "$case_dir/said-$2" 2>/dev/null)
  echo "$2 in $1: ${said:-nothing}"
}

# A fresh working directory with the sprite in it.
new_case() {
  case_dir="$work/$1"
  setup "make the case $1" mkdir -p "$case_dir"
  setup "copy the sprite into $1" cp "$ball" "$case_dir/"
}

# Runs a command as user $1. setpriv keeps root's capabilities up to its own exec, so it would
# start a program the user cannot reach; env, started by it as the user, execs as the user does.
as_uid() { setpriv --reuid="$1" --regid="$1" --clear-groups env "${@:2}"; }
# Gives user $1 a copy of the program at $work/inkstrip, which it can reach whatever the
# permissions of the build folder, and checks that it runs there as that user.
give_program_to() {
  cp "$prog" "$work/inkstrip" && as_uid "$1" "$work/inkstrip" --version >/dev/null
}

# Runs the program in the case's directory with the options after the first two arguments and
# core files allowed, and after $1 seconds does $2 ("press" holds the button). When $as_user is
# set for the call, runs as that user, as as_uid does, the copy give_program_to made. Leaves
# the exit status in $rc, the pid in $running.
run_and_press() {
  local delay=$1 action=$2
  shift 2
  if [ -n "${as_user:-}" ]; then
    (cd "$case_dir" && ulimit -c unlimited && exec setpriv --reuid="$as_user" \
      --regid="$as_user" --clear-groups env "$work/inkstrip" "$@" >out 2>err) &
  else
    (cd "$case_dir" && ulimit -c unlimited && exec "$prog" "$@" >out 2>err) &
  fi
  local pid=$!
  running=$pid
  sleep "$delay"
  if [ "$action" = press ]; then press_mouse 0.3; else $action; fi
  if ! wait_for_exit "$pid" 60; then kill -9 "$pid"; fi
  wait "$pid"
  rc=$?
}

# Runs the program where it is expected to refuse to start or end by itself; never presses. The
# limit only keeps a hang from stalling the suite: a recording at 1920x1080 under the sanitizers
# on a busy machine can take a minute.
run_refused() {
  (cd "$case_dir" && exec timeout -k 5 180 "$prog" "$@" >out 2>err)
  rc=$?
}
# The same with DISPLAY set to $1 for this run alone, or taken away if $1 is "unset".
run_refused_on() {
  local display=$1
  shift
  if [ "$display" = unset ]; then
    (unset DISPLAY; run_refused "$@"; exit "$rc")
  else
    (export DISPLAY=$display; run_refused "$@"; exit "$rc")
  fi
  rc=$?
}

# Runs the program, sends it signal $1 while it writes, and leaves its exit status in $rc and
# the seconds it took to end in $took. Job control keeps SIGINT from being ignored in the job.
run_and_signal() {
  set -m
  (cd "$case_dir" && ulimit -c unlimited && exec "$prog" >out 2>err) &
  local pid=$!
  set +m
  sleep 1.5
  local start=$SECONDS
  kill -s "$1" "$pid"
  if ! wait_for_exit "$pid" 20; then kill -9 "$pid"; fi
  wait "$pid"
  rc=$?
  took=$((SECONDS - start))
}

whole_dump() { [ "$(stat -c %s "$1/dump.bmp" 2>/dev/null)" = "$DUMP_BYTES" ]; }
# The screenshot is, to the pixel, the memory screen of the default run before some curve.
exact_dump() { "$dumpmatch" "$ball" "$1/dump.bmp" >/dev/null; }
left_in() { ls -A "$1" | sort | tr "\n" " "; }
same_pixels() { [ "$(convert "$1" rgb:- | md5sum)" = "$(convert "$2" rgb:- | md5sum)" ]; }
