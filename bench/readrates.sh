#!/usr/bin/env bash
# Prints figures, not a test: how well tesseract reads the hand in Latin, Greek and Russian, over
# eight everyday sentences each, read as tests/ocr.sh reads them (nineteen screens of a pass, a
# word read when one screen gives it whole, case and accents aside), and for each letter how often
# it is read where the reader's line lines up with the sentence: the letters to work on first.
# rus-latin is Russian made only of letters the hand writes as Latin ones.
# Usage: bench/readrates.sh [path/to/inkstrip] [eng|ell|rus|rus-latin ...]   (default: all four)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/../scripts/readpass.sh"
prog=$(realpath "${1:-$here/../build/inkstrip}")
names=("${@:2}")
[ ${#names[@]} -gt 0 ] || names=(eng ell rus rus-latin)
work=$(mktemp -d "${TMPDIR:-/tmp}/inkstrip-read.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat >"$work/eng" <<'EOF'
the quick brown fox jumps over lazy dogs
we walked to the market in the morning
she reads a good book every night
my sister reads a new book every evening
in summer the children like to swim
mother cooks a tasty dinner for the family
EOF
cat >"$work/ell" <<'EOF'
καλημέρα σας, τι κάνετε σήμερα φίλε μου
θέλω ένα ποτήρι νερό και λίγο ψωμί
η θάλασσα είναι ήσυχη και γαλάζια σήμερα
ο δάσκαλος διαβάζει ένα βιβλίο στα παιδιά
η μητέρα μου μαγειρεύει κάθε βράδυ για όλους
το καλοκαίρι τα παιδιά κολυμπούν στη θάλασσα
ο αδελφός μου διαβάζει ένα καινούργιο βιβλίο
τον χειμώνα κάνει κρύο και χιονίζει στα βουνά
EOF
cat >"$work/rus" <<'EOF'
доброе утро, как дела у вас сегодня дома
мы пошли в лес и нашли там много грибов
съешь же ещё этих мягких французских булок
завтра будет тёплый день и хорошая погода
моя сестра читает новую книгу каждый вечер
летом дети любят купаться в тёплой реке
мама готовит вкусный обед для всей семьи
зимой на улице холодно и идёт снег
EOF
cat >"$work/rus-latin" <<'EOF'
папа ест суп и торт
дети идут с тетей
у деда сад и пес
утро сухо, дети идут по саду
сестре дед дарит торт
папа и сестра едут
EOF

# Reads each sentence's pass into $work/NAME.N.txt, one screen's reading after another.
read_passes() {
  local name=$1 n=0 sentence
  while IFS= read -r sentence; do
    n=$((n + 1))
    read_pass "$prog" "${name%-*}" "$sentence" "$work" >"$work/$name.$n.txt"
  done <"$work/$name"
}

for name in "${names[@]}"; do
  [ -s "$work/$name" ] || {
    echo "readrates: no sentences in '$name' (eng, ell, rus or rus-latin)" >&2
    exit 2
  }
  read_passes "$name"
  python3 - "$work" "$name" "$here/../scripts" <<'PY'
import collections, difflib, sys
sys.path.insert(0, sys.argv[3])
from readwords import plain, read_whole, words
work, name = sys.argv[1], sys.argv[2]
seen, hit = collections.Counter(), collections.Counter()
total = read = 0
sentences = open(f"{work}/{name}", encoding="utf-8").read().splitlines()
for n, sentence in enumerate(sentences, 1):
    screens = open(f"{work}/{name}.{n}.txt", encoding="utf-8").read()
    s, found = plain(sentence), read_whole(sentence, screens)
    total, read = total + len(words(sentence)), read + len(found)
    print(f"{name}: {len(found)} of {len(words(sentence))}: {sentence}")
    for line in plain(screens).splitlines():
        matcher = difflib.SequenceMatcher(None, s, line.strip(), autojunk=False)
        blocks = [b for b in matcher.get_matching_blocks() if b.size]
        if sum(b.size for b in blocks) < 3:
            continue
        matched = {i for b in blocks for i in range(b.a, b.a + b.size)}
        for i in range(blocks[0].a, blocks[-1].a + blocks[-1].size):
            if s[i].isalpha():
                seen[s[i]] += 1
                hit[s[i]] += i in matched
print(f"{name}: {read} of {total} words read ({100 * read / total:.0f}%), "
      f"{100 * sum(hit.values()) // max(1, sum(seen.values()))}% of letters")
print(f"{name} letters, least read first:",
      " ".join(f"{c} {100 * hit[c] // seen[c]}%" for c in sorted(seen, key=lambda c: hit[c] / seen[c])))
PY
done
