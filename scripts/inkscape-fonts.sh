#!/usr/bin/env bash
# The single-line SVG fonts Inkscape ships, without Inkscape or what it depends on: Debian's
# inkscape package downloaded and unpacked into a cache folder (the build tree's by default),
# whose svg_fonts folder is printed. The fonts are under the SIL Open Font Licence (EMS) and
# the Hershey licence; the tests read them from there.
# Usage: inkscape-fonts.sh [CACHE]
set -eu
cache=${1:-$(dirname "$(realpath "$0")")/../build/inkscape-fonts}
fonts=$cache/usr/share/inkscape/extensions/svg_fonts
if [ ! -s "$fonts/EMSAllure.svg" ]; then
  mkdir -p "$cache"
  (cd "$cache" && rm -f inkscape_*.deb && apt-get download inkscape >/dev/null 2>&1 &&
    dpkg-deb -x inkscape_*.deb . && rm -f inkscape_*.deb)
fi
realpath "$fonts"
