#!/usr/bin/env bash
# Prints figures, not a test: the same passes recorded as GIF, WebM and MP4 side by side (the
# script, the script at half size, a text at full and half size): each file's size, the best
# wall time of $REPEAT runs (3) and the processor time of that run, and its peak memory; each
# video's PSNR against the screens of a fresh run, at the curve starts (the screens a press can
# save) and over all its frames; the size, time and memory of a transparent WebM of the script;
# and how soon each format's recording ends after a stop signal.
# Usage: bench/record.sh [path/to/inkstrip] [path/to/videopsnr]
#   (default build/inkstrip build/tests/videopsnr)
set -eu
here=$(dirname "$(realpath "$0")")
prog=$(realpath "${1:-$here/../build/inkstrip}")
psnr=$(realpath "${2:-$here/../build/tests/videopsnr}")
repeat=${REPEAT:-3}
text='The quick brown fox jumps over the lazy dog.'
work=$(mktemp -d "${TMPDIR:-/tmp}/inkstrip-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$(dirname "$prog")/ball4.bmp" "$work/"
cd "$work"
unset DISPLAY

# The best wall time of $repeat recordings into $1 with the options after it, and that run's
# processor time (user and system) and peak resident memory: "1.23 s (cpu 2.01 s, 87 MB)".
best_time() {
  local file=$1 best="" took cpu mb
  shift
  for _ in $(seq "$repeat"); do
    /usr/bin/time -f "%e %U %S %M" -o "$work/took" "$prog" --record "$file" "$@" >"$work/out" \
      2>>"$work/said"
    read -r took user sys kb <"$work/took"
    if [ -z "$best" ] || awk -v a="$took" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$took cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
      mb=$((kb / 1024))
    fi
  done
  echo "$best s (cpu $cpu s, $mb MB)"
}

kib() { echo "$((($(stat -c %s "$1") + 512) / 1024)) KiB"; }

# The lowest PSNR at a curve start, and of all frames: "37.4 / 36.9 dB".
quality() {
  local said
  said=$("$psnr" "$@")
  said=${said#*screens: lowest }
  echo "$said" | sed -E 's/ dB at a curve.s start, ([0-9.]+) dB of all.*/ \/ \1 dB/'
}

# How long the video's pass and hold last, from the frames its report line counts.
lasts() {
  local frames
  frames=$(sed -E 's/.*: ([0-9]+) frames.*/\1/' "$work/out")
  awk -v n="$frames" 'BEGIN { printf "%.1f s", n / 30 }'
}

row() {
  local name=$1 line file
  shift
  line="| $name "
  for file in pass.gif pass.webm pass.mp4; do
    line+="| $(kib_after "$file" "$@") "
    if [ "$file" != pass.gif ]; then
      if [[ "$name" == text* ]]; then
        line+="| $(quality "$file" "$text") "
      else
        line+="| $(quality "$file") "
      fi
    fi
  done
  echo "$line| $(lasts) |"
}

kib_after() {
  local file=$1 timed
  shift
  timed=$(best_time "$file" "$@")
  echo "$(kib "$file"), $timed"
}

# Milliseconds from a SIGTERM, sent once the private file is there, to the program's end.
stop_ms() {
  local file=$1 pid s e
  rm -f ./*."${file#*.}"
  # shellcheck disable=SC2046 # the transparent paper's option, or none
  "$prog" --record "$file" $([ "$file" != clear.webm ] || echo --paper transparent) --text "$(printf 'a long line %.0s' {1..100})" >/dev/null 2>&1 &
  pid=$!
  until ls ./*"${file#*.}" >/dev/null 2>&1; do sleep 0.01; done
  sleep 0.5
  s=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" || true
  e=$(date +%s%N)
  echo $(((e - s) / 1000000))
}

echo "Each cell: size, best wall time of $repeat (processor time, peak memory); PSNR: lowest at a"
echo "curve start / lowest of all frames; and how long the pass with its second's hold lasts."
echo
echo "| pass | GIF | WebM | WebM PSNR | MP4 | MP4 PSNR | lasts |"
echo "|---|---|---|---|---|---|---|"
row script
row "script --half" --half
row text --text "$text"
row "text --half" --half --text "$text"
echo
# The transparent WebM: its colour encoded during the pass, its alpha once the pass is over.
echo "transparent WebM of the script: $(kib_after clear.webm --paper transparent);" \
  "--half: $(kib_after clear.webm --paper transparent --half)"
echo
for file in stop.gif stop.webm stop.mp4 stop.mkv clear.webm; do
  echo "a stop signal during a recording of $file: ended after $(stop_ms "$file") ms"
done
