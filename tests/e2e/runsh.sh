#!/usr/bin/env bash
# ./run.sh as a user types it in a folder of their own, from a copy of the tree whose set-up
# step does nothing and whose program is the one under test: file names mean what they mean in
# that folder, a recording is never pressed or cut short, and each file made is named.
# Usage: runsh.sh path/to/inkstrip
. "$(dirname "$(realpath "$0")")/common.sh"

tree=$work/tree
setup "copy run.sh into a tree of its own" mkdir -p "$tree/scripts" "$tree/build"
setup "copy run.sh" cp "$e2e_dir/../../run.sh" "$e2e_dir/../../scripts/xlib.sh" "$tree/" &&
  mv "$tree/xlib.sh" "$tree/scripts/" &&
  printf '#!/bin/sh\n' >"$tree/scripts/setup.sh" && chmod +x "$tree/scripts/setup.sh" &&
  ln -s "$prog" "$tree/build/inkstrip"
# Runs ./run.sh in the case's folder with no display, pressing after a second.
run_sh() { (cd "$case_dir" && unset DISPLAY && INKSTRIP_PRESS_AFTER=1 exec "$tree/run.sh" "$@" >out 2>err); }

# A live feed keeps the recording going past every press and wait the virtual display has (61 s
# in all), at no cost while it waits; it is recorded until it ends.
new_case long_feed
{ echo "a line now"; sleep 65; echo "and one at the end"; } | run_sh --record long.gif --pace 1000 --text-file - &
long=$!

new_case here
printf 'Roses are red\n' >"$case_dir/poem.txt"
run_sh --record poem.gif --half --text-file poem.txt
[ $? = 0 ] && [ -s "$case_dir/poem.gif" ] && [ ! -e "$tree/out/poem.gif" ] &&
  grep -qF "recorded '$case_dir/poem.gif'" "$case_dir/out"
judge "--text-file and --record name files in the folder typed in, and the report says where"

run_sh --output shot.png --pace 2000
[ $? = 0 ] && [ -s "$case_dir/shot.png" ] && grep -qxF "saved: $case_dir/shot.png" "$case_dir/err" &&
  [ ! -e "$tree/out/shot.png" ]
judge "--output shot.png with no display: pressed, saved in the folder typed in and named"

wait "$long"
rc=$?
case_dir=$work/long_feed
[ "$rc" = 0 ] && [ -s "$case_dir/long.gif" ] && grep -qF "recorded '$case_dir/long.gif'" "$case_dir/out"
judge "a recording of a 65 s feed through run.sh: never cut short, made where it was asked"

finish
