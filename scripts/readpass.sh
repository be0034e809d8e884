# Reading the hand back as a reader would: a pass of a sentence recorded black on white, read by
# tesseract, as the OCR test and the read-rate benchmark both do. Source this file; it defines a
# function only. scripts/readwords.py counts the words read.

# read_pass INKSTRIP LANG SENTENCE DIR: prints what tesseract reads of nineteen screens spread
# over a pass of SENTENCE, one after another, with its work files in DIR.
read_pass() {
  local prog=$1 lang=$2 sentence=$3 dir=$4 frames k
  rm -f "$dir"/screen-*.png
  "$prog" --record "$dir/pass.gif" --text "$sentence" --ink black --paper white >/dev/null ||
    return
  convert "$dir/pass.gif" -coalesce "$dir/screen-%d.png"
  frames=$(identify "$dir/pass.gif" | wc -l)
  for k in $(seq 1 19); do
    tesseract "$dir/screen-$((frames * k / 20)).png" - -l "$lang" --psm 6 2>/dev/null
  done
}
