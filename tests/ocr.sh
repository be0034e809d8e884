#!/usr/bin/env bash
# Whether a reader reads the Greek and the Russian hand as well as the Latin: records a pass of each
# of its sentences of about forty letters (one in Latin, two in Greek and in Russian), black on
# white, takes nineteen screens spread over it, has tesseract read them with that language's data,
# and counts the sentence's words read whole in at least one screen (case, accents and the form of
# sigma aside). Each count must reach the bound measured for it; docs/handwriting.md has the
# figures.
# Usage: ocr.sh INKSTRIP
set -euo pipefail
inkstrip=$1
scripts=$(dirname "$(realpath "$0")")/../scripts
. "$scripts/readpass.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
check() {
  local lang=$1 needed=$2 sentence=$3 report total words found
  if ! tesseract --list-langs 2>/dev/null | grep -qx "$lang"; then
    echo "FAIL: tesseract cannot read '$lang' (scripts/setup.sh test installs tesseract-ocr-$lang)"
    exit 1
  fi
  read_pass "$inkstrip" "$lang" "$sentence" "$dir" >"$dir/$lang.txt"
  report=$(python3 "$scripts/readwords.py" "$sentence" "$dir/$lang.txt")
  read -r total words <<<"$report" || true
  # A count that splits words at an accent would read more of them than were written.
  if [ "$total" != "$(wc -w <<<"$sentence")" ]; then
    echo "FAIL: counted $total words in '$sentence'"
    failed=1
  fi
  found=$(wc -w <<<"${words:-}")
  echo "$lang: read $found of $total words of '$sentence' (needs $needed): ${words:-}"
  if [ "$found" -lt "$needed" ]; then
    echo "FAIL: $lang read $found words, fewer than $needed"
    failed=1
  fi
}

check eng 5 'the quick brown fox jumps over lazy dogs'
check ell 4 'καλημέρα σας, τι κάνετε σήμερα φίλε μου'
check ell 5 'θέλω ένα ποτήρι νερό και λίγο ψωμί'
check rus 5 'доброе утро, как дела у вас сегодня дома'
check rus 4 'мы пошли в лес и нашли там много грибов'
exit "$failed"
