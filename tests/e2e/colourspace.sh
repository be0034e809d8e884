#!/usr/bin/env bash
# A video's colours as players read them, by FFmpeg's own tools: HD (1280x720 and up) tagged and
# converted as BT.709, a smaller one as BT.601; an H.264 stream marks its frame rate as fixed.
# Usage: colourspace.sh path/to/inkstrip
. "$(dirname "$(realpath "$0")")/common.sh"

# The luma of the middle pixel of the first frame, all red paper: BT.709 puts red at 63, BT.601
# at 81 (16 + 219 Kr).
for made in "1280 720 mp4 bt709 62 64" "1280 720 webm bt709 62 64" "640 360 mp4 smpte170m 80 83" \
  "1024 768 webm smpte170m 80 83"; do
  read -r w h kind standard low high <<<"$made"
  new_case "colours_${w}x${h}_$kind"
  run_refused_on unset --record "red.$kind" --video-size "${w}x$h" --paper red --pace 10000
  tags=$(ffprobe -v error -show_entries stream=color_range,color_space,color_transfer,color_primaries \
    -of csv=p=0 "$case_dir/red.$kind")
  luma=$(ffmpeg -v error -i "$case_dir/red.$kind" -frames:v 1 -f rawvideo -pix_fmt yuv420p - |
    od -An -tu1 -N1 -j $(((h / 2) * w + w / 2)) | tr -d ' ')
  [ "$rc" = 0 ] && [ "$tags" = "tv,$standard,$standard,$standard" ] && ((luma >= low && luma <= high))
  judge "${w}x$h $kind: tagged $tags, red paper's luma $luma as $standard makes it"
done

new_case cfr
run_refused_on unset --record pass.mp4 --half --pace 10000
[ "$rc" = 0 ] && ffmpeg -v trace -i "$case_dir/pass.mp4" -c copy -bsf:v trace_headers -f null - 2>&1 |
  grep -qE "fixed_frame_rate_flag +1 = 1"
judge "H.264: the stream's timing says its frame rate is fixed"

finish
