#!/usr/bin/env bash
# A video's colours as players read them, by FFmpeg's own tools: HD (1280x720 and up) tagged and
# converted as BT.709, a smaller one as BT.601; an H.264 stream marks its frame rate as fixed.
# Usage: colourspace.sh path/to/inkstrip
. "$(dirname "$(realpath "$0")")/common.sh"

# The luma of the middle pixel of the first frame, all red paper: BT.709 puts red at 63, BT.601
# at 81 (16 + 219 Kr).
middle_luma() {
  local w=${2%x*} h=${2#*x}
  ffmpeg -v error -i "$1" -frames:v 1 -f rawvideo -pix_fmt yuv420p - 2>/dev/null |
    od -An -tu1 -N1 -j $(((h / 2) * w + w / 2)) | tr -d ' '
}
for made in "1280x720 mp4 bt709 62 64" "1280x720 webm bt709 62 64" "640x360 mp4 smpte170m 80 83" \
  "1024x768 webm smpte170m 80 83"; do
  read -r size kind standard low high <<<"$made"
  new_case "colours_${size}_$kind"
  run_refused_on unset --record "red.$kind" --video-size "$size" --paper red --pace 10000
  tags=$(ffprobe -v error -show_entries stream=color_range,color_space,color_transfer,color_primaries \
    -of csv=p=0 "$case_dir/red.$kind")
  luma=$(middle_luma "$case_dir/red.$kind" "$size")
  [ "$rc" = 0 ] && [ "$tags" = "tv,$standard,$standard,$standard" ] && [ "$luma" -ge "$low" ] &&
    [ "$luma" -le "$high" ]
  judge "$size $kind: tagged $tags, red paper's luma $luma as $standard makes it"
done

new_case cfr
run_refused_on unset --record pass.mp4 --half --pace 10000
[ "$rc" = 0 ] && ffmpeg -v trace -i "$case_dir/pass.mp4" -c copy -bsf:v trace_headers -f null - 2>&1 |
  grep -qE "fixed_frame_rate_flag +1 = 1"
judge "H.264: the stream's timing says its frame rate is fixed"

finish
