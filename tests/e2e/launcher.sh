#!/usr/bin/env bash
# The desktop menu's entry, its Exec line run as a launcher runs it: a press saves a new PNG
# named by the date and time in the user's pictures folder, says where, and never overwrites.
# Usage: launcher.sh path/to/inkstrip
. "$(dirname "$(realpath "$0")")/common.sh"
start_display 1024x768x24

setup "put the program on a PATH of its own" mkdir -p "$work/bin"
ln -s "$prog" "$work/bin/inkstrip"
mapfile -d '' words < <(python3 "$e2e_dir/../../scripts/desktop-exec.py" "$e2e_dir/../../packaging/inkstrip.desktop")
# Runs the menu's line for the user whose home is $home, and presses after two seconds.
click() {
  (cd "$case_dir" && HOME=$home XDG_CONFIG_HOME=$home/.config PATH="$work/bin:$PATH" \
    exec "${words[@]}" >out 2>err) &
  local pid=$!
  sleep 2
  press_mouse 0.3
  wait_for_exit "$pid" 60 || kill -9 "$pid"
  wait "$pid"
  rc=$?
}

new_case launcher
home=$case_dir/home
pictures=$home/Pictures
# Where xdg-user-dir is, it names the folder; without it, ~/Pictures.
if command -v xdg-user-dir >/dev/null; then
  pictures=$home/Bilder
  mkdir -p "$home/.config" && echo "XDG_PICTURES_DIR=\"\$HOME/Bilder\"" >"$home/.config/user-dirs.dirs"
fi
setup "make the pictures folder" mkdir -p "$pictures"
click
first=$(ls "$pictures")
[ "$rc" = 0 ] && [[ $first == inkstrip-20[0-9][0-9]-[01][0-9]-[0-3][0-9]-[0-2][0-9]-[0-5][0-9]-[0-5][0-9].png ]] &&
  [ "$(identify -format %m "$pictures/$first")" = PNG ] &&
  [ "$(cat "$case_dir/out")" = "inkstrip: saved '$pictures/$first'" ]
judge "a click of the menu's entry: $first in the pictures folder, said on stdout"
click
[ "$rc" = 0 ] && [ "$(ls "$pictures" | wc -l)" = 2 ] && [ ! -e "$case_dir/dump.bmp" ] && [ ! -e "$home/dump.bmp" ]
judge "a second click: a second file beside the first, no dump.bmp anywhere"

finish
