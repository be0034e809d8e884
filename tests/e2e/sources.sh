#!/usr/bin/env bash
# End-to-end sources of words: a file, a pipe, a named pipe and a program write what --text
# writes, byte for byte in a recording; a live feed that pauses writes its lines in order and
# names the one it skips; a program that hangs yields to SIGTERM at once and leaves nothing
# running, with no display and with one.
# Usage: sources.sh path/to/inkstrip path/to/bmpsamples path/to/closewindow path/to/dumpmatch
#   path/to/libraise_early.so
. "$(dirname "$(realpath "$0")")/common.sh"

# Milliseconds since the epoch.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Whether the process whose number is in file $1 still runs (a zombie runs no more).
still_running() {
  local pid state
  pid=$(cat "$1" 2>/dev/null) || return 1
  sleep 0.2
  state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# Records the words of --text "$1" into the case's $2, half size.
record_text() { (cd "$case_dir" && exec "$prog" --record "$2" --half --text "$1" >/dev/null 2>>err); }
# Records with the options after $1 into the case's $1, half size.
record() {
  local gif=$1
  shift
  (cd "$case_dir" && exec timeout -k 5 60 "$prog" --record "$gif" --half "$@" >/dev/null 2>>err)
}

new_case same
record_text "Encre, on a strïp" text.gif
printf 'Encre,\r\non a\r\nstr\303\257p' >"$case_dir/words.txt"
record file.gif --text-file words.txt
printf 'Encre,\non a str\303\257p\n' | record pipe.gif --text-file -
record stdin.gif --text-file - <"$case_dir/words.txt"
mkfifo "$case_dir/fifo"
(printf '\357\273\277Encre, on\na str\303\257p\n' >"$case_dir/fifo" &)
record fifo.gif --text-file fifo
record program.gif --text-program "printf 'Encre,\\non a\\nstr\\303\\257p\\n'"
[ -s "$case_dir/text.gif" ] && [ ! -s "$case_dir/err" ]
judge "the sources record without a word on stderr"
for source in file pipe stdin fifo program; do
  cmp -s "$case_dir/text.gif" "$case_dir/$source.gif"
  judge "--text-file and --text-program: the $source records what --text records, byte for byte"
done

# Each line of a feed is written as a pass of its own, a pause in the feed changing nothing on
# the strip. The line between them cannot be written: it is named, quoted, and the feed goes on.
new_case feed
{
  echo "Ink,"
  sleep 2
  echo "on"
} | record text.gif --text-file -
{
  echo "Ink,"
  sleep 3
  printf 'caf\x1b[31m\n'
  echo "on"
} | record feed.gif --text-file -
cmp -s "$case_dir/text.gif" "$case_dir/feed.gif"
judge "a feed that pauses writes both its lines, in order, as --text writes them"
[ "$(wc -l <"$case_dir/err")" = 1 ] && grep -qF "inkstrip: skipped 'caf\\x1b[31m': " "$case_dir/err" &&
  ! grep -q $'\x1b' "$case_dir/err"
judge "a feed's line that cannot be written is named in one quoted line, and skipped"

# What the hand has no glyph for is left out, named once a run in one line, and the rest written
# as if it had not been there, from every source; a run of spaces and blank lines is one space.
new_case left_out
record_text "Party time" text.gif
{
  echo "Party"
  sleep 2
  echo "time"
} | record feedtext.gif --text-file -
printf 'Party\n\n\n   time \xf0\x9f\x8e\x89\n' >"$case_dir/words.txt"
record_text "Party $(printf '\xf0\x9f\x8e\x89') time" emoji.gif
record file.gif --text-file words.txt
record program.gif --text-program "printf 'Party \\360\\237\\216\\211\\n\\360\\237\\216\\211 time\\n'"
{
  printf 'Party \xf0\x9f\x8e\x89\n'
  sleep 2
  printf '\xf0\x9f\x8e\x89 time\n'
} | record feed.gif --text-file -
[ "$(grep -c . "$case_dir/err")" = 4 ] && [ "$(grep -c "U+1F389" "$case_dir/err")" = 4 ] &&
  [ "$(sort -u "$case_dir/err")" = "inkstrip: left out '$(printf '\xf0\x9f\x8e\x89')' (U+1F389): the hand has no glyph for it" ]
judge "a character with no glyph is named in one line, once a run, by every source"
for source in emoji file program; do
  cmp -s "$case_dir/text.gif" "$case_dir/$source.gif"
  judge "the $source writes the rest as if the character and the blank lines were not there"
done
cmp -s "$case_dir/feedtext.gif" "$case_dir/feed.gif"
judge "a live feed writes the rest of each line with a character it has no glyph for"

new_case refused
printf 'fine\n\abell\n' >"$case_dir/bell.txt"
for refused in "cannot write the words of 'bell.txt': line 2: |--text-file bell.txt" \
  "'exit 4': it failed with status 4|--text-program exit 4" \
  "'true': it printed nothing|--text-program true"; do
  IFS='|' read -r said words <<<"$refused"
  read -ra opts <<<"$words"
  [ "${opts[0]}" = --text-program ] && opts=(--text-program "${words#--text-program }")
  run_refused_on unset --record none.gif "${opts[@]}"
  [ "$rc" = 1 ] && grep -qF "inkstrip: $said" "$case_dir/err" && [ "$(wc -l <"$case_dir/err")" = 1 ] &&
    [ ! -e "$case_dir/none.gif" ]
  judge "$words: one line on stderr and status 1, nothing recorded"
done

# Other hands: an SVG font found by name in ~/.local/share/inkstrip/fonts and a Hershey face
# record the words and are listed with their scripts; a hostile font file and a name no hand has
# are refused in one line before anything is recorded.
new_case fonts
mkdir -p "$case_dir/home/.local/share/inkstrip/fonts"
fonts=$("$(dirname "$(realpath "$0")")/../../scripts/inkscape-fonts.sh")
setup "copy EMS Allure among the user's fonts" cp "$fonts/EMSAllure.svg" \
  "$case_dir/home/.local/share/inkstrip/fonts/"
HOME=$case_dir/home record allure.gif --text "minimum summer" --font EMSAllure
record futural.gif --text "minimum summer" --font futural
record_text "minimum summer" scripts.gif
[ -s "$case_dir/allure.gif" ] && [ -s "$case_dir/futural.gif" ] && [ ! -s "$case_dir/err" ] &&
  ! cmp -s "$case_dir/allure.gif" "$case_dir/scripts.gif" &&
  ! cmp -s "$case_dir/futural.gif" "$case_dir/scripts.gif"
judge "--font EMSAllure and --font futural record the words in their own hands, silently"
(cd "$case_dir" && HOME=$case_dir/home exec "$prog" --list-fonts >list 2>err) &&
  grep -qx $'EMSAllure\tLatin' "$case_dir/list" &&
  grep -qx $'futural\tLatin' "$case_dir/list" && grep -qx $'scripts\tLatin' "$case_dir/list" &&
  grep -qx $'greeks\tGreek' "$case_dir/list"
judge "--list-fonts lists the Hershey faces, Greek too, and the user's fonts with their scripts"
printf '<!DOCTYPE svg [<!ENTITY a "aaaa">]>\n<svg><font>&a;</font></svg>\n' >"$case_dir/bomb.svg"
for refused in "cannot use the font 'bomb.svg': line 1: declares an entity|--font bomb.svg" \
  "no hand is called 'nosuch': --list-fonts lists them|--font nosuch"; do
  IFS='|' read -r said words <<<"$refused"
  read -ra opts <<<"$words"
  run_refused_on unset --record none.gif --text Ink "${opts[@]}"
  [ "$rc" = 1 ] && grep -qF "inkstrip: $said" "$case_dir/err" && [ "$(wc -l <"$case_dir/err")" = 1 ] &&
    [ ! -e "$case_dir/none.gif" ]
  judge "$words: one line on stderr and status 1, nothing recorded"
done

# Signalled $1 seconds after the start, the run of the options after $1 ends by SIGTERM within
# a second, and the program it ran is gone. Leaves the status in $rc, the time it took to end in
# $took_ms, and in $cpu_percent the share of a processor it took in the second before the signal.
term_after() {
  local delay=$1 pid start ticks
  shift
  set -m
  (cd "$case_dir" && exec "$prog" "$@" >out 2>err) &
  pid=$!
  set +m
  sleep "$((delay - 1))"
  ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 1
  cpu_percent=$(($(awk '{print $14 + $15}' "/proc/$pid/stat") - ticks))
  start=$(now_ms)
  kill -TERM "$pid"
  if ! wait_for_exit "$pid" 20; then kill -9 "$pid"; fi
  wait "$pid"
  rc=$?
  took_ms=$(($(now_ms) - start))
}

new_case hang
term_after 1 --record hang.gif --text-program 'echo $$ >pid; sleep 1000'
[ "$rc" = 143 ] && [ "$took_ms" -lt 1000 ] && ! still_running "$case_dir/pid" &&
  [ "$(left_in "$case_dir")" = "ball4.bmp err out pid " ]
judge "a program that hangs before a recording yields to SIGTERM in ${took_ms} ms, and is gone"

# On the screen the pen rests while it waits, the strip moving on, without spending the processor.
# Under the sanitizers every stamp costs several times over, so only a plain build is held to it.
restlimit=30
ldd "$prog" | grep -q libasan && restlimit=100
start_display 1024x768x24
new_case hang_later
term_after 3 --windowed --text-program \
  'if [ -e once ]; then echo $$ >pid; exec sleep 1000; fi; touch once; echo Ink'
[ "$rc" = 143 ] && [ "$took_ms" -lt 1000 ] && [ -s "$case_dir/pid" ] &&
  ! still_running "$case_dir/pid"
judge "a program that hangs before a later pass yields to SIGTERM in ${took_ms} ms, and is gone"
[ "$cpu_percent" -lt "$restlimit" ]
judge "the pen rests while a program runs: ${cpu_percent}% of a processor"

new_case feed_live
mkfifo "$case_dir/feed"
(exec >"$case_dir/feed" && echo Ink && exec sleep 30) &
writer=$!
term_after 3 --windowed --text-file feed
kill "$writer"
[ "$rc" = 143 ] && [ "$took_ms" -lt 1000 ] && [ "$cpu_percent" -lt "$restlimit" ] &&
  [ ! -s "$case_dir/err" ]
judge "a live feed at rest: ${cpu_percent}% of a processor, and SIGTERM in ${took_ms} ms"

finish
