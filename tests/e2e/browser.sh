#!/usr/bin/env bash
# End-to-end in a real browser: recordings played by Debian's Chromium, headless, from a page
# served on this machine; each one's duration and size as the browser reads them, and the ink of
# its last frame drawn onto a canvas over the page's colour.
# Usage: browser.sh path/to/inkstrip path/to/bmpsamples path/to/closewindow path/to/dumpmatch
#   path/to/libraise_early.so
. "$(dirname "$(realpath "$0")")/common.sh"
command -v chromium >/dev/null || { echo "skipped: no chromium"; finish; }

new_case browser
serve_case play.html

# The values after the words in $said: "duration 1.367 size 512x384 ink 12 ..." sets
# $duration, $size, $ink, $paper and $page.
read_said() { read -r _ duration _ size _ ink _ paper _ page <<<"$said"; }

# Whether the duration $1 is that of $2 frames, to the millisecond that WebM rounds to.
lasts() { awk -v d="$1" -v n="$2" 'BEGIN { exit !(d - n / 30 < 0.002 && n / 30 - d < 0.002) }'; }

# Eleven frames of writing and thirty of the hold: 41 frames, 1.367 s.
for file in words.webm words.mp4; do
  (unset DISPLAY && cd "$case_dir" && exec timeout -k 5 120 "$prog" --record "$file" --half \
    --text "Ink" --pace 200 >/dev/null 2>&1)
  setup "record $file" test -s "$case_dir/$file"
  page_said play.html "$file"
  read_said
  lasts "${duration:-0}" 41 && [ "$size" = 512x384 ] && [ "${ink:-0}" -gt 300 ] &&
    [ "${page:-1}" = 0 ]
  judge "$file in Chromium: 1.367 s, 512x384, its last frame inked on black paper"
done

# Transparent paper: the page's own colour shows through the paper, and the ink stays.
(unset DISPLAY && cd "$case_dir" && exec timeout -k 5 120 "$prog" --record clear.webm --half \
  --text "Ink" --pace 200 --paper transparent >/dev/null 2>&1)
setup "record clear.webm" test -s "$case_dir/clear.webm"
page_said play.html clear.webm
read_said
[ "${ink:-0}" -gt 300 ] && [ "${page:-0}" -gt 150000 ] && [ "${paper:-1}" -lt 1000 ]
judge "clear.webm in Chromium: the page shows through its paper, its ink drawn over it"

finish
