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
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
check() {
  local lang=$1 needed=$2 sentence=$3 frames k report total words found
  if ! tesseract --list-langs 2>/dev/null | grep -qx "$lang"; then
    echo "FAIL: tesseract cannot read '$lang' (scripts/setup.sh test installs tesseract-ocr-$lang)"
    exit 1
  fi
  "$inkstrip" --record "$dir/$lang.gif" --text "$sentence" --ink black --paper white >/dev/null
  convert "$dir/$lang.gif" -coalesce "$dir/$lang-%d.png"
  frames=$(identify "$dir/$lang.gif" | wc -l)
  for k in $(seq 1 19); do
    tesseract "$dir/$lang-$((frames * k / 20)).png" - -l "$lang" --psm 6 2>/dev/null
  done >"$dir/$lang.txt"
  # µ read for μ, ς for σ, an accent left off or added: the same word.
  report=$(python3 - "$sentence" "$dir/$lang.txt" <<'PY'
import re, sys, unicodedata
def words(text):
    plain = unicodedata.normalize("NFKD", text.lower()).replace("ς", "σ")
    return re.findall(r"\w+", "".join(c for c in plain if not unicodedata.combining(c)))
read = set(words(open(sys.argv[2], encoding="utf-8").read()))
print(len(words(sys.argv[1])), *[w for w in words(sys.argv[1]) if w in read])
PY
  )
  read -r total words <<<"$report" || true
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
