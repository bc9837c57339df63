#!/usr/bin/env bash
# Power-loss test: progress_writer plays whole cycles (purchases, rewarded
# videos, mission outcomes, notification batches) under the I/O tracer, with
# a few kills and restarts on the way, recording every write and sync of the
# stores. Then each cut replays a prefix of that trace as a power cut would
# leave the disk: writes after a file's last sync dropped ("drop"), or kept in
# part, in any order, one of them torn at a sector ("torn"). Each result is
# checked with the sqlite3 command (check-progress.sh): it must be whole,
# hold every step the writer had reported on disk, and pay nothing twice.
#   power-cut-test.sh BUILD_DIR [CUTS] [PARALLEL]
# Prints its counts and fails on any loss, torn purchase or result, double
# payment or damaged store.
set -uo pipefail

build=${1:?usage: power-cut-test.sh BUILD_DIR [CUTS] [PARALLEL]}
cuts=${2:-1000}
parallel=${3:-4}
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$build" && pwd)/tests
writer=$bin/progress_writer replay=$bin/power_cut tracer=$bin/iotrace.so
command -v sqlite3 >/dev/null || { echo "power-cut test: the sqlite3 command is missing (package sqlite3)"; exit 2; }
for f in "$writer" "$replay" "$tracer"; do [[ -f $f ]] || { echo "power-cut test: $f is not built"; exit 2; }; done

work=$(mktemp -d "${TMPDIR:-/tmp}/hl-cut-XXXXXX")
trap 'rm -rf "$work"' EXIT
trace=$work/trace
data=$work/data

# Two cycles, each with two kills after a store write and a restart.
RANDOM=4242
for cycle in 1 2; do
  rm -rf "$data" && mkdir -p "$data"
  for killAt in $((RANDOM % 300 + 50)) $((RANDOM % 300 + 50)) 0; do
    # (in a subshell, so the shell's "Killed" notice is not printed)
    (HL_IOTRACE_DIR=$data HL_IOTRACE_LOG=$trace HL_IOTRACE_KILL_AT=$killAt LD_PRELOAD=$tracer \
      "$writer" run "$data" >/dev/null 2>"$work/err"; exit $?) 2>/dev/null
    status=$?
    if ((status != 0 && status != 137)); then
      echo "power-cut test: the writer failed (status $status): $(tail -3 "$work/err")"
      exit 2
    fi
  done
  # The next cycle's trace starts from an empty folder again.
  [[ $cycle == 1 ]] && mv "$trace" "$work/trace1"
done
mv "$trace" "$work/trace2"

# One worker: its share of cuts, spread over both traces; counts to N.counts.
worker() {
  local id=$1 share=$2
  local dropped=0 torn_cuts=0 loss=0 torn=0 double=0 corrupt=0
  RANDOM=$((id * 104729 + 7))
  for ((i = 0; i < share; i++)); do
    local t=$work/trace$((i % 2 + 1))
    local records
    records=$("$replay" "$t" count)
    local at=$(((RANDOM * 32768 + RANDOM) % records + 1)) mode=drop
    ((i % 4 >= 2)) && mode=torn
    local out=$work/cut$id
    rm -rf "$out" && mkdir -p "$out"
    local reported
    reported=$("$replay" "$t" cut "$at" "$mode" "$((id * 100000 + i))" "$out")
    reported=${reported#reported }
    [[ $mode == drop ]] && dropped=$((dropped + 1)) || torn_cuts=$((torn_cuts + 1))
    local report
    report=$("$here/check-progress.sh" "$writer" "$out" "$reported")
    if [[ -n $report ]]; then
      echo "cut at record $at of $(basename "$t") ($mode):"
      echo "$report" | sed 's/^/  /'
      loss=$((loss + $(grep -c '^loss' <<<"$report")))
      torn=$((torn + $(grep -c '^torn' <<<"$report")))
      double=$((double + $(grep -c '^double' <<<"$report")))
      corrupt=$((corrupt + $(grep -c '^corrupt' <<<"$report")))
    fi
  done
  echo "$dropped $torn_cuts $loss $torn $double $corrupt" >"$work/$id.counts"
}

share=$(((cuts + parallel - 1) / parallel))
for ((w = 0; w < parallel; w++)); do
  this=$share
  ((w == parallel - 1)) && this=$((cuts - share * (parallel - 1)))
  ((this > 0)) && worker "$w" "$this" &
done
wait

read -r dropped torncuts loss torn double corrupt < <(
  cat "$work"/*.counts | awk '{for (i = 1; i <= NF; i++) s[i] += $i} END {for (i = 1; i <= 6; i++) printf "%d ", s[i]; print ""}')
r1=$("$replay" "$work/trace1" count) r2=$("$replay" "$work/trace2" count)
echo "power-cut test: $((dropped + torncuts)) cuts ($dropped with unsynced writes dropped, $torncuts with them torn) over two traced cycles of $r1 and $r2 records"
echo "power-cut test: $loss losses, $torn torn purchases or results, $double double payments, $corrupt damaged stores"
((loss + torn + double + corrupt == 0))
