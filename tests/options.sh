#!/usr/bin/env bash
# The README's table of options against the program's own: every option --help lists has its
# line in the README, and the README lists none the program does not take.
# Usage: options.sh path/to/inkstrip path/to/README.md
set -u
program=$1
readme=$2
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
[ "$failed" = 0 ] && echo "ok: the README lists the options --help lists"
exit "$failed"
