#!/usr/bin/env bash
# Whether a reader reads the Greek and the Russian hand as well as the Latin: records a pass of
# a sentence of about forty letters in each, black on white, takes nineteen screens spread over
# it, has tesseract read them with that language's data, and counts the sentence's words read
# whole in at least one screen (case, accents and the form of sigma aside). Each count must reach
# the bound measured for it; docs/handwriting.md has the figures.
# Usage: ocr.sh INKSTRIP
set -euo pipefail
inkstrip=$1
screens=19
for lang in eng ell rus; do
  if ! tesseract --list-langs 2>/dev/null | grep -qx "$lang"; then
    echo "FAIL: tesseract cannot read '$lang' (scripts/setup.sh test installs tesseract-ocr-$lang)"
    exit 1
  fi
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The words of sentence that tesseract reads in the screens of a recorded pass, one a line.
read_words() {
  local lang=$1 sentence=$2 name=$3
  "$inkstrip" --record "$dir/$name.gif" --text "$sentence" --ink black --paper white >/dev/null
  convert "$dir/$name.gif" -coalesce "$dir/$name-%d.png"
  local frames k
  frames=$(identify "$dir/$name.gif" | wc -l)
  for k in $(seq 1 "$screens"); do
    tesseract "$dir/$name-$((frames * k / (screens + 1))).png" - -l "$lang" --psm 6 2>/dev/null
  done >"$dir/$name.txt"
  python3 - "$sentence" "$dir/$name.txt" <<'PY'
import re, sys, unicodedata

def folded(text):
    # µ read for μ, ς for σ, an accent left off or added: the same word.
    plain = unicodedata.normalize("NFKD", text.lower()).replace("ς", "σ")
    return "".join(c for c in plain if not unicodedata.combining(c))

read = set(re.findall(r"\w+", folded(open(sys.argv[2], encoding="utf-8").read())))
for word in re.findall(r"\w+", folded(sys.argv[1])):
    print(("read " if word in read else "missed ") + word)
PY
}

failed=0
check() {
  local lang=$1 needed=$2 sentence=$3
  local report found total
  report=$(read_words "$lang" "$sentence" "$lang")
  found=$(grep -c '^read ' <<<"$report" || true)
  total=$(wc -l <<<"$report")
  echo "$lang: read $found of $total words of '$sentence' (needs $needed):" $(grep '^read ' <<<"$report" | cut -d' ' -f2)
  if [ "$found" -lt "$needed" ]; then
    echo "FAIL: $lang read $found words, fewer than $needed"
    failed=1
  fi
}

check eng 5 'the quick brown fox jumps over lazy dogs'
check ell 3 'καλημέρα σας, τι κάνετε σήμερα φίλε μου'
check rus 3 'доброе утро, как дела у вас сегодня дома'
exit "$failed"
