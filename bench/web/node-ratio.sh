#!/usr/bin/env bash
# The Node build's speed against the desktop build's on the same work:
# `autoplay --all` (and `--from-start`), each round timing one native run
# and then one Node run back to back on a fresh data folder, so both sides
# share whatever load the machine has in that round. Prints every round,
# then the Node/native speed ratio's min, median and max (goal: at least
# 0.5, Node at half the native speed or better). Node's start-up is part
# of the Node time, as a player's command line pays it.
#   bench/web/node-ratio.sh [NATIVE_BUILD [WEB_BUILD]]      (make web-bench)
# ROUNDS (5) sets the rounds; CORES (for example 2,3) pins both sides to
# those cores with taskset.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=${1:-$root/build}/houndline
node_js=${2:-$root/build-web}/houndline-node.js
rounds=${ROUNDS:-5}
pin=()
[ -n "${CORES:-}" ] && pin=(taskset -c "$CORES")
work=$(mktemp -d /tmp/houndline-node-ratio.XXXXXX)
trap 'rm -rf "$work"' EXIT

# seconds COMMAND...: wall time of one run on a fresh data folder.
seconds() {
  rm -rf "$work/data"; mkdir "$work/data"
  local t0 t1
  t0=$(date +%s.%N)
  "${pin[@]}" "$@" --data "$work/data" "${args[@]}" >/dev/null 2>&1 || { echo "node-ratio: failed: $* ${args[*]}" >&2; exit 1; }
  t1=$(date +%s.%N)
  echo "$t1 - $t0" | bc
}

for name in all from-start; do
  args=(autoplay --all); [ "$name" = from-start ] && args+=(--from-start)
  ratios=()
  for r in $(seq "$rounds"); do
    n=$(seconds "$native")
    w=$(seconds node "$node_js")
    ratio=$(echo "scale=3; $n / $w" | bc)
    ratios+=("$ratio")
    printf 'node-ratio  autoplay %-10s round %d: native %.2f s, node %.2f s, ratio %.2f\n' "$name" "$r" "$n" "$w" "$ratio"
  done
  printf '%s\n' "${ratios[@]}" | sort -n | awk -v n="$name" -v c="${CORES:-any}" \
    '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
       printf "node-ratio  autoplay %-10s node/native speed over %d rounds (cores %s): min %.2f, median %.2f, max %.2f (goal >= 0.5)\n", n, NR, c, v[1], m, v[NR] }'
done
