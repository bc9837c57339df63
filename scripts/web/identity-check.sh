#!/usr/bin/env bash
# The Node build against the desktop build: every scenario in
# tests/scenarios, `autoplay --all` and `autoplay --all --from-start`, each
# with the same seed and the same (fresh) data folder, and a few refused
# command lines, must print the same
# bytes on stdout and stderr and end with the same status. Prints the
# autoplay timings side by side and the speed ratio (Node / native).
# Usage: identity-check.sh [NATIVE_BUILD [WEB_BUILD]]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=${1:-$root/build}/houndline
node_js=${2:-$root/build-web}/houndline-node.js
jobs=${JOBS:-$(nproc)}
# A run that hangs ends with status 124 here, and so differs.
limit=${IDENTITY_RUN_LIMIT:-600}
work=$(mktemp -d /tmp/houndline-identity.XXXXXX)
trap 'rm -rf "$work"' EXIT

# compare NAME ARGS...: one run of each build on the same data folder path.
compare() {
  local name=$1; shift
  local dir=$work/$name
  mkdir -p "$dir"
  rm -rf "$dir/data"; mkdir "$dir/data"
  date +%s.%N >"$dir/native.start"
  timeout "$limit" "$native" --data "$dir/data" "$@" >"$dir/native.out" 2>"$dir/native.err"; echo $? >"$dir/native.rc"
  rm -rf "$dir/data"; mkdir "$dir/data"
  date +%s.%N >"$dir/node.start"
  timeout "$limit" node "$node_js" --data "$dir/data" "$@" >"$dir/node.out" 2>"$dir/node.err"; echo $? >"$dir/node.rc"
  date +%s.%N >"$dir/node.end"
  local bad=""
  for part in out err rc; do
    cmp -s "$dir/native.$part" "$dir/node.$part" || bad="$bad $part"
  done
  if [ -n "$bad" ]; then
    echo "DIFFERS $name ($bad )"
    for part in $bad; do diff "$dir/native.$part" "$dir/node.$part" | head -8 | sed 's/^/    /'; done
    return 1
  fi
  echo "same    $name"
}
export -f compare
export native node_js work limit

failed=0
ls "$root"/tests/scenarios/*.scenario | xargs -P "$jobs" -I{} bash -c \
  'compare "scenario.$(basename {} .scenario)" run {}' >"$work/scenarios.log"
sort "$work/scenarios.log"
grep -q '^DIFFERS' "$work/scenarios.log" && failed=1

# Refused command lines: the parser's errors travel as exceptions, which
# a threaded build must still catch by their type.
compare args.unknown-command bogus || failed=1
compare args.bad-seed --seed x run /dev/null || failed=1
compare args.bad-mission autoplay --mission 99 || failed=1

# `play` needs a window, which Node has not: one line that says where to
# play instead, and the no-window status (3) that scripts/play.sh knows.
mkdir -p "$work/play/data"
node "$node_js" --data "$work/play/data" play --frames 1 >"$work/play/out" 2>"$work/play/err"
rc=$?
if [ "$rc" -eq 3 ] && [ "$(wc -l <"$work/play/err")" -eq 1 ] && grep -q '^houndline play: needs a window' "$work/play/err"; then
  echo "said    play.no-window: $(cat "$work/play/err")"
else
  echo "WRONG   play.no-window: status $rc, said: $(head -c 300 "$work/play/err")"
  failed=1
fi

# Downloads over http from a server on this machine: the Node build,
# which has no thread to wait on, fetches on a helper Node thread.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/tests/scenarios/data" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for i in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
cat >"$work/http.scenario" <<EOF
setting reachable yes
setting promo.video off
setting promo.moreapps http://127.0.0.1:$port/moreapps-v2.json
start PromoPreview
advance 2
expect net.requests ~ moreapps-v2\\.json
expect promo.current ~ ^"more-apps v2 n1;
expect @MoreAppsTitle.text = "Tide Racer"
relaunch
setting reachable yes
setting promo.video off
setting promo.moreapps http://127.0.0.1:$port/missing.json
start PromoPreview
advance 2
expect promo.current ~ ^"more-apps v2 n1;
EOF
compare http.moreapps run "$work/http.scenario" || failed=1

# timed NAME ARGS...: compare, then the two runs' times side by side (the
# runs are back to back, alone on the machine as far as this script goes;
# bench/web/node-ratio.sh takes several rounds).
timed() {
  compare "$@" || failed=1
  local dir=$work/$1
  awk -v n="$1" -v a="$(cat "$dir/native.start")" -v b="$(cat "$dir/node.start")" -v c="$(cat "$dir/node.end")" \
    'BEGIN { printf "timing  %s: native %.2f s, node %.2f s, node runs at %.2fx native speed\n", n, b-a, c-b, (b-a)/(c-b) }'
}
timed autoplay.all autoplay --all
timed autoplay.all.from-start autoplay --all --from-start

total=$(ls "$root"/tests/scenarios/*.scenario | wc -l)
differs=$(grep -c '^DIFFERS' "$work/scenarios.log" || true)
echo "identity: $((total - differs)) of $total scenarios the same"
if [ "$failed" -ne 0 ]; then echo "identity: the Node build differs from the desktop build"; exit 1; fi
echo "identity: the Node build prints what the desktop build prints"
