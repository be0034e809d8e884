#!/usr/bin/env bash
# The manual page as man shows it: groff reads all of it, the options written in from the
# program's table included, without a warning (running text that roff takes for a request, a
# character it has no glyph for). options.sh checks that every option has its entry.
# Usage: manual.sh path/to/inkstrip.6
set -u
page=$1
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || { echo "FAIL: groff warns of $page:"; echo "$warnings"; exit 1; }
echo "ok: groff reads $page without a warning"
