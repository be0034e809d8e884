#!/usr/bin/env bash
# The manual page as man shows it: groff reads all of it, the options written in from the
# program's table included, without a warning (running text that roff takes for a request, a
# character it has no glyph for), and every option --help lists is there to read.
# Usage: manual.sh path/to/inkstrip.6 path/to/inkstrip
set -u
page=$1
program=$2
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || { echo "FAIL: groff warns of $page:"; echo "$warnings"; exit 1; }
# Its OPTIONS section as shown, each entry's label starting a line at the first indent, with its
# value or its text after it, and roff's minus signs as the hyphens typed.
shown=$(groff -man -Tutf8 -rLL=200n "$page" 2>/dev/null | sed 's/.\x08//g; s/−/-/g' |
  sed -n '/^OPTIONS/,/^[A-Z]/p')
taken=$("$program" --help | grep -o '^  \(-[a-zA-Z], \)\?--[a-z-]*' | grep -o -- '--[a-z-]*')
[ -n "$taken" ] || { echo "FAIL: --help lists no options"; exit 1; }
missing=""
for option in $taken; do
  grep -qE -- "^ {7}(-[a-zA-Z], )?$option( [A-Z]+)?( +[A-Z].*)?$" <<<"$shown" ||
    missing="$missing $option"
done
[ -z "$missing" ] || { echo "FAIL: the manual does not show$missing"; exit 1; }
echo "ok: groff reads $page without a warning, and it has an entry for every option"
