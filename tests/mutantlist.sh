#!/usr/bin/env bash
# The mutants' list keeps up with the code: each row's text stands exactly once in its file, so
# that scripts/mutants.sh breaks the line the row means and no other.
# Usage: mutantlist.sh path/to/source/tree
set -u
cd "$1" || exit 1
python3 - scripts/mutants.txt <<'PY'
import sys
failed = 0
for n, line in enumerate(open(sys.argv[1], encoding="utf-8"), 1):
    if line.startswith("#") or not line.strip():
        continue
    fields = line.rstrip("\n").split("\t")
    if len(fields) < 3:
        print(f"FAIL: row {n} has {len(fields)} fields, not file, text and replacement")
        failed = 1
        continue
    try:
        text = open(fields[0], encoding="utf-8").read()
    except OSError as e:
        print(f"FAIL: row {n}: cannot read {fields[0]}: {e.strerror}")
        failed = 1
        continue
    times = text.count(fields[1].replace("⏎", "\n"))
    if times != 1:
        print(f"FAIL: row {n}: its text stands {times} times in {fields[0]}: {fields[1][:70]}")
        failed = 1
if not failed:
    print("ok: every mutant's text stands once in its file")
sys.exit(failed)
PY
