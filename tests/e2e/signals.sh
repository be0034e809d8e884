#!/usr/bin/env bash
# End-to-end stop signals: each ends the program promptly by that very signal with no core file,
# while it writes, during a recording, and when raised before main while the libraries start.
# Usage: signals.sh path/to/inkstrip path/to/bmpsamples path/to/closewindow path/to/dumpmatch
#   path/to/libraise_early.so
. "$(dirname "$(realpath "$0")")/common.sh"
start_display 1024x768x24

for sig in INT TERM HUP QUIT; do
  new_case "signal_$sig"
  run_and_signal "$sig"
  [ "$rc" = $((128 + $(kill -l "$sig"))) ] && [ "$took" -le 5 ] && [ ! -s "$case_dir/err" ] &&
    [ "$(left_in "$case_dir")" = "ball4.bmp err out " ]
  judge "SIG$sig while it writes: ends promptly by that signal, no core dump"
done

# A long recording stopped by a signal once its private file is there: ended by it, and no
# unfinished file left. A .mkv is the WebM's encoder in Matroska, so it stops as the WebM does.
for made in long.gif long.webm long.mp4 "clear.webm --paper transparent"; do
  read -r file options <<<"$made"
  new_case "record_stopped_$file"
  set -m
  # shellcheck disable=SC2086 # the options are words
  (unset DISPLAY && cd "$case_dir" &&
    exec "$prog" --record "$file" $options --text "$(printf 'a long line %.0s' {1..200})" >out 2>err) &
  pid=$!
  set +m
  for _ in $(seq 100); do
    [ "$(find "$case_dir" -name "${file%.*}*.${file#*.}" | wc -l)" = 1 ] && break
    sleep 0.1
  done
  kill -TERM "$pid"
  wait "$pid"
  rc=$?
  [ "$rc" = 143 ] && [ ! -s "$case_dir/err" ] && [ "$(left_in "$case_dir")" = "ball4.bmp err out " ]
  judge "a signal during a recording of $made ends it by the signal and leaves no file behind"
done

# The bytes read or written so far in the nameless files of process $1, as /proc shows them.
spooled() {
  local fd at=0
  for fd in /proc/"$1"/fd/*; do
    [[ "$(readlink "$fd")" == *"(deleted)" ]] || continue
    at=$((at + $(awk '/^pos:/ { print $2 }' "/proc/$1/fdinfo/${fd##*/}" 2>/dev/null || echo 0)))
  done
  echo "$at"
}
# A transparent video's alpha is encoded once the pass is over, from the files it kept: a stop
# signal then, seen as those files are read again from their start, still ends the program by
# the signal within 0.1 s (0.4 s built with the sanitizers), with no file and no temporary left.
# On a busy machine it may take up to an eighth of the time the colour took: the alpha's own
# pass, which a stop that is not seen would wait for, takes more than a quarter of it.
stop_limit=100  # ms
[ -n "${INKSTRIP_SANITIZED:-}" ] && stop_limit=400
new_case record_stopped_adding_alpha
set -m
began=$(date +%s%N)
(unset DISPLAY && cd "$case_dir" && exec "$prog" --record clear.webm --half --paper transparent \
  --text "$(printf 'a long line %.0s' {1..6})" >out 2>err) &
pid=$!
set +m
most=0 rewound=no
for _ in $(seq 3000); do
  at=$(spooled "$pid")
  [ "$at" -lt "$most" ] && rewound=yes && break
  most=$at
  sleep 0.01
done
start=$(date +%s%N)
colour_ms=$(((start - began) / 1000000))
[ $((colour_ms / 8)) -gt "$stop_limit" ] && stop_limit=$((colour_ms / 8))
kill -TERM "$pid"
wait "$pid"
rc=$?
ms=$((($(date +%s%N) - start) / 1000000))
[ "$rewound" = yes ] && [ "$rc" = 143 ] && [ "$ms" -le "$stop_limit" ] && [ ! -s "$case_dir/err" ] &&
  [ "$(left_in "$case_dir")" = "ball4.bmp err out " ]
judge "a signal while a transparent video's alpha is added (rewound: $rewound) ends it in $ms ms (of $stop_limit after $colour_ms of colour), no file left"

# A SIGQUIT raised while the libraries initialise, before main: held back until the program's
# own handler takes it, so it ends the program by that signal without a core file. With no
# display, a signal lost on the way would end the run at once with status 1, not hang it.
new_case signal_before_main
(unset DISPLAY && cd "$case_dir" && ulimit -c unlimited && INKSTRIP_RAISE_EARLY=3 \
  LD_PRELOAD="$raise_early" ASAN_OPTIONS=verify_asan_link_order=0 exec "$prog" >out 2>err)
rc=$?
[ "$rc" = 131 ] && [ "$(left_in "$case_dir")" = "ball4.bmp err out " ]
judge "SIGQUIT while the libraries start, before main: ends by it, no core file"

finish
