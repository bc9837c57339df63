#!/usr/bin/env bash
# The README's list of scenario commands, readouts, object properties and
# settings is what `houndline run --list` prints, between two marker lines.
#   scripts/runner-list.sh [BIN]            fails (and shows the difference)
#                                           when the README's copy is stale
#   scripts/runner-list.sh --update [BIN]   writes the current list into it
set -euo pipefail
cd "$(dirname "$0")/.."
update=0
if [ "${1:-}" = --update ]; then update=1; shift; fi
bin=${1:-build/houndline}
readme=README.md
begin='<!-- runner-list: begin (scripts/runner-list.sh --update writes this block) -->'
end='<!-- runner-list: end -->'

grep -qxF "$begin" "$readme" && grep -qxF "$end" "$readme" || {
  echo "runner-list: $readme has no block between the marker lines"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{ echo '```'; "$bin" --quiet run --list; echo '```'; } >"$work/list"
awk -v begin="$begin" -v end="$end" -v list="$work/list" '
  $0 == begin { print; while ((getline line < list) > 0) print line; skip = 1; next }
  $0 == end { skip = 0 }
  !skip { print }' "$readme" >"$work/readme"

if [ $update -eq 1 ]; then
  cp "$work/readme" "$readme"
  exit 0
fi
if ! diff -u "$readme" "$work/readme"; then
  echo "runner-list: the README's runner list differs from \`houndline run --list\`; run scripts/runner-list.sh --update"
  exit 1
fi
