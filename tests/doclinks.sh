#!/usr/bin/env bash
# Every relative link of the README and of docs/*.md leads to a file of the tree, and a link to a
# heading of a Markdown file to a heading that is there, so that text moved between them keeps
# its readers. Usage: doclinks.sh path/to/source/tree
set -u
root=$1
failed=0

# A heading's anchor as Markdown renderers make it: lower case, spaces as hyphens, no punctuation.
anchors() {
  sed -n 's/^#\{1,6\} \(.*\)$/\1/p' "$1" | tr '[:upper:]' '[:lower:]' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

for page in "$root"/README.md "$root"/docs/*.md; do
  dir=$(dirname "$page")
  while IFS= read -r target; do
    case "$target" in http://* | https://* | mailto:*) continue ;; esac
    file=${target%%#*}
    anchor=${target#"$file"}
    path=$dir/$file
    [ -z "$file" ] && path=$page
    name=${page#"$root"/}
    if [ ! -e "$path" ]; then
      echo "FAIL: $name links to $target, which is not there"
      failed=1
    elif [ -n "$anchor" ] && ! anchors "$path" | grep -qxF "${anchor#\#}"; then
      echo "FAIL: $name links to $target, a heading that is not there"
      failed=1
    fi
  done < <(grep -o '](\([^)]*\))' "$page" | sed 's/^](//; s/)$//')
done
[ "$failed" = 0 ] && echo "ok: every link of the README and docs/ leads somewhere"
exit "$failed"
