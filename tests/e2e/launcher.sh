#!/usr/bin/env bash
# The desktop menu's entry, its Exec line run as a launcher runs it: a press saves a new PNG
# named by the date and time in the user's pictures folder (XDG's where xdg-user-dir is, else
# ~/Pictures), says where, and never overwrites.
# Usage: launcher.sh path/to/inkstrip
. "$(dirname "$(realpath "$0")")/common.sh"
start_display 1024x768x24

setup "put the program on a PATH of its own" mkdir -p "$work/bin"
ln -s "$prog" "$work/bin/inkstrip"
mapfile -d '' words < <(python3 "$e2e_dir/../../scripts/desktop-exec.py" "$e2e_dir/../../packaging/inkstrip.desktop")
new_case launcher
home=$case_dir/home pictures=$case_dir/home/Pictures
if command -v xdg-user-dir >/dev/null; then
  pictures=$home/Bilder
  mkdir -p "$home/.config" && echo "XDG_PICTURES_DIR=\"\$HOME/Bilder\"" >"$home/.config/user-dirs.dirs"
fi
setup "make the pictures folder" mkdir -p "$pictures"
for click in 1 2; do  # the menu's line, pressed after two seconds
  (cd "$case_dir" && HOME=$home XDG_CONFIG_HOME=$home/.config PATH="$work/bin:$PATH" \
    exec "${words[@]}" >out 2>err) &
  pid=$!
  sleep 2
  press_mouse 0.3
  wait_for_exit "$pid" 60 || kill -9 "$pid"
  wait "$pid" && [ "$(find "$pictures" -type f | wc -l)" = "$click" ] || lost=1
  [ "$click" = 1 ] && first=$(ls "$pictures") && [ "$(cat "$case_dir/out")" = "inkstrip: saved '$pictures/$first'" ] &&
    [[ $first == inkstrip-20[0-9][0-9]-[01][0-9]-[0-3][0-9]-[0-2][0-9]-[0-5][0-9]-[0-5][0-9].png ]] &&
    [ "$(identify -format %m "$pictures/$first")" = PNG ] && named=1
done
[ -z "${lost:-}" ] && [ "${named:-}" = 1 ] && [ ! -e "$case_dir/dump.bmp" ] && [ ! -e "$home/dump.bmp" ]
judge "two clicks of the menu's entry: $first then a second file beside it in the pictures folder, said on stdout, no dump.bmp"

finish
