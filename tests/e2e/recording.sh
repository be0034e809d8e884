#!/usr/bin/env bash
# End-to-end recordings: a pass written to a GIF with no display at all or with one that is not
# there, a small one of the user's words timed by --pace, and the same as WebM, MP4 and Matroska
# video.
# Usage: recording.sh path/to/inkstrip path/to/bmpsamples path/to/closewindow path/to/dumpmatch
#   path/to/libraise_early.so
. "$(dirname "$(realpath "$0")")/common.sh"

for display in unset :4999; do
  new_case "record_display_$display"
  run_refused_on "$display" --record pass.gif
  [ "$rc" = 0 ] && [ ! -s "$case_dir/err" ] && grep -q "recorded 'pass.gif': 45 frames, 1024x768" "$case_dir/out" &&
    [ "$(identify "$case_dir/pass.gif" | wc -l)" = 45 ] && [ "$(left_in "$case_dir")" = "ball4.bmp err out pass.gif " ]
  judge "--record with DISPLAY $display: 45 frames, status 0, nothing else left"
done

new_case record_text
run_refused_on unset --record words.gif --half --text "Ink, on a strip" --pace 10000
[ "$rc" = 0 ] && grep -q "recorded 'words.gif': [0-9]* frames, 512x384" "$case_dir/out" &&
  [ "$(identify -format "%T\n" "$case_dir/words.gif" | sort -un | tr "\n" " ")" = "2 100 " ]
judge "--record --half --text: a small GIF of the words, its frames timed by --pace"

# A video of the words in each container: one frame at the fast pace and 30 of the hold, the
# report line, nothing else left behind, and a file ffprobe reads without a word of warning, with
# the codec and the pixel format the ending promises.
for made in "words.webm vp9 yuv420p" "words.mp4 h264 yuv420p" "words.mkv vp9 yuv420p"; do
  read -r file codec pixels <<<"$made"
  new_case "record_${file#*.}"
  run_refused_on unset --record "$file" --text "Ink, on a strip" --pace 10000 --vary --seed 7
  probed=$(ffprobe -v warning -select_streams v -show_entries stream=codec_name,pix_fmt,nb_read_frames \
    -count_frames -of csv=p=0 "$case_dir/$file" 2>"$case_dir/probe")
  [ "$rc" = 0 ] && [ ! -s "$case_dir/err" ] &&
    [ "$(cat "$case_dir/out")" = "inkstrip: recorded '$file': 31 frames, 1024x768, $(((\
      $(stat -c %s "$case_dir/$file") + 512) / 1024)) KB" ] &&
    [ ! -s "$case_dir/probe" ] && [ "$probed" = "$codec,$pixels,31" ] &&
    [ "$(left_in "$case_dir")" = "ball4.bmp err out probe $file " ]
  judge "--record $file with DISPLAY unset: $codec $pixels that ffprobe reads with no warning"
done
run_refused_on unset --record words.avi
[ "$rc" = 2 ] &&
  grep -q "^inkstrip: --record takes a file name ending in .gif, .webm, .mp4, .mkv or .svg, not 'words.avi'" \
    "$case_dir/err" && [ "$(left_in "$case_dir")" = "ball4.bmp err out probe words.mkv " ]
judge "--record with another ending: refused naming those it takes, status 2"

# A text is written in smooth ink even at 1024x768: the flat golden pen's edge is blended with
# the paper, in many colours between the two; stamped as a sprite it would leave two.
new_case record_text_smooth
run_refused_on unset --record smooth.gif --text "Ink" --pace 10000 --ink gold
convert "$case_dir/smooth.gif" -coalesce "$case_dir/frame-%d.png"
colours=$(convert "$case_dir/frame-5.png" -format %k info: 2>/dev/null)
[ "$rc" = 0 ] && [ "${colours:-0}" -gt 64 ]
judge "--record x.gif --text: the ink's edge blended with the paper (${colours:-no} colours)"

# --video-size 1920x1080: the pass drawn at that size, the strip across the whole frame. The GIF's
# last frame, the finished screen, is a screen of the passes drawn at 1080/768 of their size in
# smooth ink, each pixel as near as the GIF's 256 colours hold the ink's blended edges (32 a
# channel; a curve more or less is off by far more); the video has the size and its ink reaches
# the frame's left edge, where a 4:3 picture would have had a bar.
new_case record_video_size
run_refused_on unset --record big.gif --video-size 1920x1080
convert "$case_dir/big.gif" -coalesce "$case_dir/frame-%d.bmp" &&
  convert "$case_dir/frame-44.bmp" "BMP3:$case_dir/dump.bmp"
[ "$rc" = 0 ] && grep -q "recorded 'big.gif': 45 frames, 1920x1080" "$case_dir/out" &&
  "$dumpmatch" "$ball" "$case_dir/dump.bmp" 20 32 >/dev/null
judge "--record x.gif --video-size 1920x1080: every pixel of the last frame the pass drawn at its scale"
run_refused_on unset --record big.webm --video-size 1920x1080
ffmpeg -v error -sseof -0.5 -i "$case_dir/big.webm" -frames:v 1 -y "$case_dir/last.png"
read -r x y w h < <(convert "$case_dir/last.png" -fuzz 10% -format '%@' info: |
  sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\3 \4 \1 \2/')
[ "$rc" = 0 ] && grep -q "recorded 'big.webm': 162 frames, 1920x1080" "$case_dir/out" &&
  [ "$(identify -format %wx%h "$case_dir/last.png")" = 1920x1080 ] &&
  [ "$x" -lt 240 ] && [ "$w" -gt 100 ]
judge "--record x.webm --video-size 1920x1080: 1920x1080 frames, the ink reaching the left edge ($x,$y ${w}x$h)"
# A portrait frame: the band of writing in the middle, the paper above and below it and on both
# sides; the last frame exactly the passes drawn at 1080/1024 of their size.
run_refused_on unset --record tall.gif --video-size 1080x1920
convert "$case_dir/tall.gif" -coalesce "$case_dir/tall-%d.bmp" &&
  convert "$case_dir/tall-44.bmp" "BMP3:$case_dir/dump.bmp"
read -r x y w h < <(convert "$case_dir/tall-44.bmp" -format '%@' info: |
  sed -E 's/([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)/\3 \4 \1 \2/')
[ "$rc" = 0 ] && grep -q "recorded 'tall.gif': 45 frames, 1080x1920" "$case_dir/out" &&
  "$dumpmatch" "$ball" "$case_dir/dump.bmp" 20 32 >/dev/null && [ "$y" -ge 555 ] && [ $((y + h)) -le 1365 ] && [ "$x" = 0 ]
judge "--record x.gif --video-size 1080x1920: the band in rows 555-1364 reaching column 0 ($x,$y ${w}x$h), the pass drawn"
rm -f "$case_dir"/frame-*.bmp "$case_dir"/tall-*.bmp
# On the user's paper, or on none, every pixel off the ink is the paper: the first frame all of
# it, the last frame's corners too.
run_refused_on unset --record papered.gif --video-size 640x360 --paper ivory
convert "$case_dir/papered.gif" -coalesce "$case_dir/papered-%d.ppm"
last=$(ls -v "$case_dir"/papered-*.ppm | tail -1)
[ "$rc" = 0 ] && [ "$(convert "$case_dir/papered-0.ppm" -format '%k %[hex:p{0,0}]' info:)" = "1 FFFFF0" ] &&
  [ "$(convert "$last" -format '%[hex:p{0,0}] %[hex:p{639,359}]' info:)" = "FFFFF0 FFFFF0" ]
judge "--record x.gif --video-size 640x360 --paper ivory: ivory from edge to edge"
run_refused_on unset --record clear.gif --video-size 360x640 --paper transparent
[ "$rc" = 0 ] && [ "$(convert "$case_dir/clear.gif[0]" -alpha extract -format '%[fx:maxima]' info:)" = 0 ] &&
  [ "$(convert "$case_dir/clear.gif" -coalesce -delete 0--2 -alpha extract \
    -format '%[fx:p{0,0}] %[fx:p{359,639}] %[fx:maxima]' info:)" = "0 0 1" ]
judge "--record x.gif --video-size 360x640 --paper transparent: transparent from edge to edge but the ink"
rm -f "$case_dir"/papered-*.ppm
run_refused_on unset --record big.gif --video-size 1921x1080
[ "$rc" = 2 ] && [ "$(head -1 "$case_dir/err")" = "inkstrip: --video-size takes WxH, even numbers from 64x48 to 3840x2160, not '1921x1080'" ]
judge "--video-size of an odd width: refused in one line, status 2"

# The report is part of the work: when stdout is full it is an error, but the finished file stays.
for file in p.gif p.webm p.mp4; do
  new_case "record_full_stdout_$file"
  (unset DISPLAY && cd "$case_dir" &&
    exec timeout -k 5 120 "$prog" --record "$file" --pace 1000 >/dev/full 2>err)
  rc=$?
  [ "$rc" = 1 ] && [ "$(head -1 "$case_dir/err")" = "inkstrip: write error: No space left on device" ] &&
    [ "$(tail -1 "$case_dir/err")" = "inkstrip: kept '$file': it is whole, but its report could not be written" ] &&
    [ "$(left_in "$case_dir")" = "ball4.bmp err $file " ]
  judge "--record $file with stdout full: the write error, status 1, the file kept and said so"
done

# A long pass in the smallest hand, whose dense letters fall furthest behind the writing spot:
# the pen writes on the right half of the strip to the end, so every frame after the first
# changes pixels there (a frame stores only the rectangle that changed). It used to drift off the
# left edge after some 200 characters, and the frames after that were black.
new_case record_long_pass
letter=""
for i in $(seq 12); do letter+="words of a long letter $i, "; done
(unset DISPLAY && cd "$case_dir" && exec timeout -k 5 120 "$prog" --record long.gif --half \
  --size 24 --text "$letter" --pace 10000 >out 2>err)
[ "$?" = 0 ] && [ "$(identify -format "%X %w\n" "$case_dir/long.gif" | awk 'NR > 1 && $1 + $2 <= 256' |
  wc -l)" = 0 ]
judge "--record of a 315-character pass at --size 24: the pen on the right half to the end"

# Transparent paper at full size: the colour's VP9 and the alpha's, each block's alpha beside
# its colour, which ffprobe reads with no warning; made with one encoder alive at a time, so
# that it stays within 128 MB (with both at once it took 198 MB). A sanitizer's build takes more
# memory of its own, so its peak is not held to that.
new_case record_transparent
peak_kib=$(cd "$case_dir" && DISPLAY="" python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=open("out", "w"), stderr=open("err", "w"))
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' timeout -k 5 120 "$prog" \
  --record clear.webm --text "Ink, on a strip" --pace 10000 --paper transparent)
probed=$(ffprobe -v warning -select_streams v -show_entries stream=codec_name,nb_read_frames:stream_tags=alpha_mode \
  -count_frames -of csv=p=0 "$case_dir/clear.webm" 2>"$case_dir/probe")
[ ! -s "$case_dir/err" ] && grep -q "recorded 'clear.webm': 31 frames, 1024x768" "$case_dir/out" &&
  [ ! -s "$case_dir/probe" ] && [ "$probed" = "vp9,31,1" ] &&
  { ldd "$prog" | grep -q libasan || [ "$peak_kib" -le $((128 << 10)) ]; } &&
  [ "$(left_in "$case_dir")" = "ball4.bmp clear.webm err out probe " ]
judge "--record x.webm --paper transparent: VP9 with alpha that ffprobe reads with no warning, in $((peak_kib >> 10)) MB"

# A disk that fills while a transparent video is made, while the pass keeps its colour and its
# alpha or while the two are written out together: either the whole file or one line, status 1,
# and nothing left, however small the disk; the sizes step up to the first that holds it all.
new_case record_transparent_full_disk
disk=$work/disk
mkdir -p "$disk"
if mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
  mounted=$disk wrong="" refused=0 kib=64
  while [ $kib -le 1024 ]; do
    mount -o remount,size=${kib}k "$disk"
    (unset DISPLAY && cd "$case_dir" && exec timeout -k 5 120 "$prog" --record "$disk/clear.webm" \
      --text "Ink, on a strip" --pace 10000 --paper transparent >out 2>err)
    rc=$?
    [ "$rc" = 0 ] && [ "$(ls -A "$disk")" = clear.webm ] && break
    [ "$rc" = 1 ] && [ -z "$(ls -A "$disk")" ] && [ ! -s "$case_dir/out" ] &&
      [ "$(cat "$case_dir/err")" = "inkstrip: cannot write '$disk/clear.webm': No space left on device" ] ||
      wrong="$wrong ${kib}k:$rc:$(ls -A "$disk")"
    refused=$((refused + 1)) kib=$((kib + 16))
  done
  umount "$disk"
  mounted=""
  [ -z "$wrong" ] && [ "$refused" -gt 4 ] && [ $kib -le 1024 ]
  judge "a transparent video on a full disk: refused $refused times in one line, whole from ${kib}k$wrong"
else
  echo "skipped: full disk (cannot mount a tmpfs here)"
fi

# Refused before the pass, each in one line: a directory at the name, and a name with a line
# break, shown escaped.
for file in out.gif out.webm out.mp4 out.mkv; do
  new_case "record_refused_$file"
  setup "make a directory at the name" mkdir "$case_dir/$file"
  run_refused_on unset --record "$file"
  [ "$rc" = 1 ] && [ "$(cat "$case_dir/err")" = "inkstrip: cannot write '$file': it is a directory" ]
  judge "--record $file at a directory: refused at start, status 1"
  run_refused_on unset --record "no
where/p.${file#*.}"
  [ "$rc" = 1 ] && [ "$(wc -l <"$case_dir/err")" = 1 ] &&
    grep -qF "'no\nwhere/p.${file#*.}'" "$case_dir/err" &&
    [ "$(left_in "$case_dir")" = "ball4.bmp err out $file " ]
  judge "--record with a line break in the name of a .${file#*.}: one line naming it, status 1"
done

# Under any address-space limit that the loader can start the program under, each run does its
# work whole or says in one line that it cannot, with status 1: never an abort or a crash, never
# a half GIF or a temporary file left. The limits are in KiB: the lowest the loader starts under,
# the pages just above it, where the runtime itself starts, and a spread from there to a little
# past where the run first succeeds, each found by halving; the judging starts few processes of
# its own, so that the sweeps stay quick on a busy machine.
# AddressSanitizer reserves terabytes of address space for its shadow before the program starts,
# and its own allocations are what a limit then refuses, so only a plain build is swept.
if ldd "$prog" | grep -q libasan; then
  echo "skipped: the address-limit sweeps, which a build with AddressSanitizer cannot run under"
  finish
fi
kib_page=4
# A core file is allowed where it can be, to be seen if one is left. The shell's own word on a
# run that aborts is kept out of the log: the verdict says it.
run_limited() {
  local limit=$1
  shift
  { (unset DISPLAY && cd "$case_dir" && { ulimit -c unlimited || :; } && ulimit -v "$limit" &&
    exec timeout -k 5 60 "$prog" "$@" >out 2>err); } 2>/dev/null
  rc=$?
}
# The loader's own failures end with 127 before any of the program runs; ours never do.
loader_starts() { run_limited "$1" --version; [ "$rc" != 127 ]; }
new_case limit_floor
floor_lo=1024 floor=$((32 << 10))
setup "the loader cannot start the program under 1 MiB" test "$(loader_starts $floor_lo || echo no)" = no
while ! loader_starts $floor; do
  floor_lo=$floor floor=$((floor * 2))
  setup "the loader starts the program under 4 GiB" test $floor -le $((4 << 20))
done
while [ $((floor - floor_lo)) -gt $kib_page ]; do
  mid=$(((floor_lo + floor) / 2))
  if loader_starts "$mid"; then floor=$mid; else floor_lo=$mid; fi
done
echo "the loader starts the program from ulimit -v $floor KiB"

# The names in the case's directory, hidden ones too, in $names.
names_in() {
  local f
  names=""
  for f in "$1"/.[!.]* "$1"/*; do [ -e "$f" ] && names="$names${f##*/} "; done
}
# What the run just made was: "whole" (status 0, nothing said, the output and file the unlimited
# run made and nothing else), "refused" (status 1, one line, no output, nothing left but the
# line), or else what was wrong, in $verdict.
judge_run() {
  local ref=$work/limit_${name}_reference lines got want want_out
  names_in "$ref" && want=$names
  names_in "$case_dir"
  mapfile -t lines <"$case_dir/err"
  IFS= read -r -d '' got <"$case_dir/out"
  IFS= read -r -d '' want_out <"$ref/out"
  if [ "$rc" = 0 ] && [ ${#lines[@]} = 0 ] && [ "$got" = "$want_out" ] && [ "$names" = "$want" ] &&
    { [ -z "$made" ] || cmp -s "$ref/$made" "$case_dir/$made"; }; then
    verdict=whole
  elif [ "$rc" = 1 ] && [ ${#lines[@]} = 1 ] && [ -z "$got" ] && [ "$names" = "ball4.bmp err out " ]
  then
    verdict=refused
  elif [ "$rc" = 0 ]; then
    verdict="status 0 but not what the unlimited run made, left: $names"
  else
    verdict="status $rc, ${#lines[@]} lines (${lines[*]:0:2}), left: $names"
  fi
}
# Runs the sweep's program under the limit $1, with its options, and counts the verdict in
# $wholes, $refusals or $wrong; the status says whether the run was whole.
try_at() {
  rm -f "$case_dir/out" "$case_dir/err" "$case_dir"/core* ${made:+"$case_dir/$made"}
  run_limited "$1" "${options[@]}"
  judge_run
  case $verdict in
    whole) wholes=$((wholes + 1)) ;;
    refused) refusals=$((refusals + 1)) ;;
    *) wrong="$wrong
  at $1 KiB: $verdict" ;;
  esac
  [ "$verdict" = whole ]
}
# Sweeps one kind of run, from $pages pages above the floor and $spread limits spread to a
# little past where it is first whole, and judges it once, naming each limit that went wrong.
# Usage: sweep NAME FILE-IT-MAKES-OR-"" options...
sweep() {
  local name=$1 made=$2 options lo hi mid span top k wrong="" wholes=0 refusals=0 start=$SECONDS
  shift 2
  options=("$@")
  new_case "limit_${name}_reference"
  (unset DISPLAY && cd "$case_dir" && exec timeout -k 5 60 "$prog" "$@" >out 2>err)
  setup "run $name with no limit" test $? = 0
  new_case "limit_$name"
  # Where it is first whole: the span from the floor doubled, then halved to 1 MiB.
  span=256
  until try_at $((floor + span)) || [ $span -ge $((4 << 20)) ]; do span=$((span * 2)); done
  lo=$((floor + span / 2)) hi=$((floor + span))
  while [ $((hi - lo)) -gt 1024 ]; do
    mid=$(((lo + hi) / 2))
    if try_at $mid; then hi=$mid; else lo=$mid; fi
  done
  top=$((hi + (hi - floor) / 32))
  for ((k = 0; k < pages; k++)); do try_at $((floor + k * kib_page)); done
  for ((k = 1; k <= spread; k++)); do try_at $((floor + (top - floor) * k / spread)); done
  echo "$name: whole from about $hi KiB; $wholes whole and $refusals refused between $floor and" \
    "$top KiB, in $((SECONDS - start)) s"
  [ -z "$wrong" ] && [ "$wholes" -gt 0 ] && { [ "$refusals" -gt 0 ] || [ "$always_whole" = yes ]; }
  judge "$name under every address limit: the whole result or one line and status 1$wrong"
}
# --help needs nothing beyond what the loader maps, so every limit it starts under sees it whole;
# every run after it must meet a limit it cannot work under, or the sweep did not limit it.
pages=16 spread=20 always_whole=yes
sweep help "" --help
always_whole=no
# The runtime's start is the same for every run: the recordings, slower, take fewer pages of
# it and fewer limits.
pages=4 spread=16
sweep record pass.gif --record pass.gif
sweep record_text words.gif --record words.gif --text "Straße “ð” ŉ"
# The video's encoders ask for tens of megabytes more, in libvpx's and x264's own allocations,
# and a thread of their own.
sweep record_webm words.webm --record words.webm --half --text "Ink" --pace 200
sweep record_mp4 words.mp4 --record words.mp4 --half --text "Ink" --pace 200
sweep record_mkv words.mkv --record words.mkv --half --text "Ink" --pace 200
# A transparent video opens its alpha's encoder once the pass is over: refused then as before.
sweep record_clear clear.webm --record clear.webm --half --text "Ink" --pace 200 --paper transparent

finish
