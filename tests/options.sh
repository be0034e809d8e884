#!/usr/bin/env bash
# Every option --help lists, and only those, in the README's table of options; and every one of
# them with its entry in the manual page as man shows it, its label starting a line at the first
# indent with its value or its text after it.
# Usage: options.sh path/to/inkstrip path/to/README.md path/to/inkstrip.6
set -u
program=$1
readme=$2
page=$3
help=$("$program" --help) || { echo "FAIL: $program --help failed"; exit 1; }
taken=$(grep -o '^  \(-[a-zA-Z], \)\?--[a-z-]*' <<<"$help" | grep -o -- '--[a-z-]*' | sort -u)
listed=$(grep -o '^| `--[a-z-]*' "$readme" | grep -o -- '--[a-z-]*' | sort -u)
[ -n "$taken" ] || { echo "FAIL: --help lists no options"; exit 1; }
failed=0
for option in $(comm -23 <(echo "$taken") <(echo "$listed")); do
  echo "FAIL: $option is taken but has no line in the README's options"
  failed=1
done
for option in $(comm -13 <(echo "$taken") <(echo "$listed")); do
  echo "FAIL: the README lists $option, which the program does not take"
  failed=1
done
# The manual's OPTIONS section as shown, roff's minus signs as the hyphens typed.
shown=$(groff -man -Tutf8 -rLL=200n "$page" 2>/dev/null | sed 's/.\x08//g; s/−/-/g' |
  sed -n '/^OPTIONS/,/^[A-Z]/p')
for option in $taken; do
  grep -qE -- "^ {7}(-[a-zA-Z], )?$option( [A-Z]+)?( +[A-Z].*)?$" <<<"$shown" ||
    { echo "FAIL: the manual does not show $option"; failed=1; }
done
[ "$failed" = 0 ] && echo "ok: the README and the manual list the options --help lists"
exit "$failed"
