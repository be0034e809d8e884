#!/usr/bin/env bash
# Prints figures, not a test: the same passes recorded as GIF, WebM and MP4 side by side (the
# script, the script at half size, a text at full and half size): each file's size, the best
# wall time of $REPEAT runs (3) and the processor time of that run, and its peak memory; each
# video's PSNR against the screens of a fresh run, at the curve starts (the screens a press can
# save) and over all its frames; the size, time and memory of a transparent WebM of the script;
# and how soon each format's recording ends after a stop signal. Then, at 1920x1080 and
# 3840x2160, each video format's recording of the script against its encoder alone on the same
# frames: the recording decoded back to raw YUV by the ffmpeg command line and piped to ffmpeg
# encoding with the recorder's settings, the two timed in turn $REPEAT times; the medians of wall
# time and peak memory and of the ratio of each pair. ENCODER_ONLY=1 runs only that part; SIZES
# and FORMATS (default "1920x1080 3840x2160", "mp4 webm") choose its rows, RECORD_OPTS adds
# options to the recordings.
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

# The encoder's settings the recorder uses for a format at a size, as ffmpeg's options: they must
# stay those of src/record/video.cpp (for MP4 the row says whether x264's own record of its
# settings in the two files agrees).
encoder_options() {
  local format=$1 size=$2 w h
  w=${size%x*} h=${size#*x}
  local large=$((w * h > 1920 * 1080))
  case $format in
    mp4)
      if [ "$large" = 1 ]; then
        echo "-c:v libx264 -preset veryfast -crf 20 -tune animation -rc-lookahead 10 -x264-params force-cfr=1:sync-lookahead=0 -g 300 -threads auto -movflags +faststart -f mp4"
      else
        echo "-c:v libx264 -preset fast -crf 20 -tune animation -rc-lookahead 10 -x264-params force-cfr=1:sync-lookahead=0 -g 300 -threads auto -movflags +faststart -f mp4"
      fi
      ;;
    webm)
      local speed=4
      [ "$large" = 1 ] && speed=6
      echo "-c:v libvpx-vp9 -deadline good -cpu-used $speed -crf 30 -b:v 0 -tune-content screen -lag-in-frames 0 -aq-mode 0 -threads auto -row-mt 1 -g 300 -f webm"
      ;;
  esac
}

# Wall seconds and peak resident megabytes from /usr/bin/time -v's report in $1: "12.34 567".
time_v() {
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0;
      for (i = 1; i <= n; ++i) s = s * 60 + t[i] }
    /Maximum resident set size/ { mb = $2 / 1024 }
    END { printf "%.2f %.0f", s, mb }' "$1"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# x264's record of its own settings in a file, less what names the build.
x264_settings() { strings "$1" | grep -o 'options: .*' | head -1; }

# One row: the recording of the script at $2 as $1, against its encoder alone, in turn.
against_encoder() {
  local format=$1 size=$2 options r rec alone ratios="" recs="" alones="" recmb="" alonemb=""
  options=$(encoder_options "$format" "$size")
  for r in $(seq "$repeat"); do
    # shellcheck disable=SC2086 # RECORD_OPTS is a list of options
    /usr/bin/time -v -o "$work/rec.time" "$prog" --record "enc.$format" --video-size "$size" \
      ${RECORD_OPTS:-} >/dev/null 2>>"$work/said"
    if [ "$r" = 1 ]; then
      ffmpeg -v error -i "enc.$format" -f rawvideo -pix_fmt yuv420p -y frames.yuv
    fi
    # shellcheck disable=SC2002,SC2086 # piped as a stream, the options a list
    cat frames.yuv | /usr/bin/time -v -o "$work/alone.time" ffmpeg -v error -f rawvideo \
      -pix_fmt yuv420p -s "$size" -r 30 -i - $options -y "alone.$format"
    read -r rec recmb_r <<<"$(time_v "$work/rec.time")"
    read -r alone alonemb_r <<<"$(time_v "$work/alone.time")"
    recs+="$rec"$'\n' alones+="$alone"$'\n'
    recmb+="$recmb_r"$'\n' alonemb+="$alonemb_r"$'\n'
    ratios+=$(awk -v a="$rec" -v b="$alone" 'BEGIN { printf "%.2f", a / b }')$'\n'
  done
  local same=""
  [ "$format" != mp4 ] || { [ "$(x264_settings "enc.mp4")" = "$(x264_settings "alone.mp4")" ] &&
    same=", same x264 settings" || same=", x264 settings DIFFER"; }
  echo "| $format $size | $(echo -n "$recs" | median) s, $(echo -n "$recmb" | median) MB" \
    "| $(echo -n "$alones" | median) s, $(echo -n "$alonemb" | median) MB" \
    "| $(echo -n "$ratios" | median)$same | $(lasts_of "$work/enc.$format") |"
  rm -f frames.yuv
}

lasts_of() {
  local frames
  frames=$(ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets \
    -of csv=p=0 "$1")
  awk -v n="$frames" 'BEGIN { printf "%d frames, %.1f s", n, n / 30 }'
}

encoder_table() {
  echo "The script recorded against its encoder alone on the same frames, in turn; medians of"
  echo "$repeat (wall time, peak memory), and the median ratio of recording to encoder in each pair."
  echo
  echo "| recording | recorded | encoder alone | ratio | lasts |"
  echo "|---|---|---|---|---|"
  local size format
  for size in ${SIZES:-1920x1080 3840x2160}; do
    for format in ${FORMATS:-mp4 webm}; do
      against_encoder "$format" "$size"
    done
  done
}

if [ "${ENCODER_ONLY:-}" = 1 ]; then
  encoder_table
  exit 0
fi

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

echo
encoder_table
