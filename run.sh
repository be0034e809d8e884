#!/usr/bin/env bash
# Sets up, builds and runs inkstrip in ./out, passing on any options (./run.sh --windowed
# --pace 20; ./run.sh --help lists them). Press any mouse button to save the screen as
# out/dump.bmp and stop, or Escape to stop without saving. With no display it runs on a private
# virtual X server and presses the button itself after INKSTRIP_PRESS_AFTER seconds (default 5).
# File names are taken as they mean in the folder the command was typed in, and each file made is
# named at the end; a recording needs no display and runs to its end, however long it takes.
set -euo pipefail
here=$PWD
cd "$(dirname "$0")"
scripts/setup.sh run
. scripts/xlib.sh

mkdir -p out
cd out

# The options that take a value, so that a value is never read as an option; of them, the ones
# that name a file, made absolute against the folder the command was typed in.
valued=" --pace --text --size --seed --text-file --text-program --sprite --ink --paper "
valued+="--output --record --video-size --window-id -window-id "
files=" --text-file --sprite --output --record "
absolute() {
  case $1 in
    /* | - | "") printf '%s' "$1" ;;
    *) printf '%s' "$here/$1" ;;
  esac
}
args=() shot=$PWD/dump.bmp recording="" ends=""
noted() {
  case $1 in
    --output) shot=$2 ;;
    --record) recording=$2 ;;
  esac
}
while [ $# -gt 0 ]; do
  word=$1
  shift
  case $word in
    --) args+=("$word" "$@") && break ;;
    --help | -h | --version | -V) ends=yes ;;
    --*=*)
      name=${word%%=*} value=${word#*=}
      [[ $files == *" $name "* ]] && value=$(absolute "$value") && noted "$name" "$value"
      word=$name=$value ;;
    *)
      if [[ $valued == *" $word "* ]] && [ $# -gt 0 ]; then
        value=$1
        shift
        [[ $files == *" $word "* ]] && value=$(absolute "$value") && noted "$word" "$value"
        args+=("$word" "$value")
        continue
      fi ;;
  esac
  args+=("$word")
done

# A recording opens no display and is never pressed or cut short; its report names the file.
# --help, --version and a bad command line need nothing either.
if [ -n "$recording" ] || [ -n "$ends" ]; then
  exec ../build/inkstrip "${args[@]}"
fi

# The safe save puts a new file in place, so a new screenshot is a new inode.
shot_id() { stat -c %i.%Y "$shot" 2>/dev/null || true; }

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "inkstrip is writing; press any mouse button to save $shot and stop, or Escape." >&2
  before=$(shot_id)
  ../build/inkstrip "${args[@]}" || exit
  [ "$(shot_id)" != "$before" ] && echo "saved: $shot" >&2
  exit 0
fi

after=${INKSTRIP_PRESS_AFTER:-5}
start_xvfb 1024x768x24
trap stop_xvfb EXIT
before=$(shot_id)
# A program started in the background reads /dev/null unless told otherwise: the words of
# --text-file - come from this script's own standard input.
../build/inkstrip "${args[@]}" <&0 &
pid=$!
# A bad command line ends at once: nothing to press.
if wait_for_exit "$pid" 1; then
  wait "$pid"
  exit
fi
echo "no display here: running on a virtual X server ($DISPLAY), pressing the mouse in ${after}s" >&2
sleep "$after"
# A press held down is seen at the start of a curve; should it end too soon, press again rather
# than wait for ever.
for attempt in 1 2 3; do
  press_mouse 0.3
  wait_for_exit "$pid" 20 && break
done
kill -0 "$pid" 2>/dev/null && kill "$pid"
status=0
wait "$pid" || status=$?
[ "$(shot_id)" != "$before" ] || exit "$status"
echo "saved: $shot" >&2
if [ "$shot" = "$PWD/dump.bmp" ]; then
  convert dump.bmp dump.png
  echo "and a PNG copy: $PWD/dump.png" >&2
fi
exit "$status"
