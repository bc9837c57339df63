#!/usr/bin/env bash
# Kill test: progress_writer plays cycles of purchases, rewarded videos
# (each completion reported twice), mission outcomes and notification
# batches on a data folder and is killed with SIGKILL, half the time at a
# random moment, half the time right after its N-th write or sync of a store
# (N random; the I/O tracer does it). After every kill the stores are checked
# with the sqlite3 command (check-progress.sh), and the writer starts again on
# the same folder, as a player restarts the game; a finished cycle starts a
# fresh folder.
#   kill-test.sh BUILD_DIR [KILLS] [PARALLEL]
# Prints its counts and fails on any loss, torn purchase or result, double
# payment or damaged store.
set -uo pipefail

build=${1:?usage: kill-test.sh BUILD_DIR [KILLS] [PARALLEL]}
kills=${2:-1000}
parallel=${3:-4}
here=$(cd "$(dirname "$0")" && pwd)
writer=$(cd "$build" && pwd)/tests/progress_writer
tracer=$(cd "$build" && pwd)/tests/iotrace.so
command -v sqlite3 >/dev/null || { echo "kill-test: the sqlite3 command is missing (package sqlite3)"; exit 2; }
[[ -x $writer ]] || { echo "kill-test: $writer is not built"; exit 2; }
use_tracer=1
[[ -f $tracer && ${KILL_TEST_RANDOM_ONLY:-0} != 1 ]] || use_tracer=0

work=$(mktemp -d "${TMPDIR:-/tmp}/hl-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT

# One worker: its own folder, its share of the kills; counts to $work/N.counts.
worker() {
  local id=$1 share=$2
  local folder=$work/data$id out=$work/out$id err=$work/err$id
  local done_kills=0 random=0 afterwrite=0 cycles=0 errors=0 reported=0 n=0
  local loss=0 torn=0 double=0 corrupt=0 checks=0
  RANDOM=$((id * 7919 + 1))
  mkdir -p "$folder"
  while ((done_kills < share)); do
    n=$((n + 1))
    local mode=random
    ((use_tracer && n % 2 == 0)) && mode=write
    if [[ $mode == write ]]; then
      HL_IOTRACE_DIR=$folder HL_IOTRACE_KILL_AT=$((RANDOM % 400 + 1)) LD_PRELOAD=$tracer \
        "$writer" run "$folder" >"$out" 2>"$err"
      status=$?
    else
      "$writer" run "$folder" >"$out" 2>"$err" &
      local pid=$!
      sleep "$(printf '0.%03d' $((RANDOM % 700)))"
      kill -KILL "$pid" 2>/dev/null
      wait "$pid"
      status=$?
    fi
    local last
    last=$(grep -o '^step [0-9]*' "$out" | tail -1)
    [[ -n $last ]] && reported=${last#step }
    if ((status == 137)); then
      done_kills=$((done_kills + 1))
      [[ $mode == write ]] && afterwrite=$((afterwrite + 1)) || random=$((random + 1))
    elif ((status != 0)); then
      errors=$((errors + 1))
      echo "worker $id run $n: the writer failed (status $status): $(tail -3 "$err")"
    fi
    checks=$((checks + 1))
    local report
    report=$("$here/check-progress.sh" "$writer" "$folder" "$reported")
    if [[ -n $report ]]; then
      echo "worker $id run $n ($mode kill, status $status):"
      echo "$report" | sed 's/^/  /'
      loss=$((loss + $(grep -c '^loss' <<<"$report")))
      torn=$((torn + $(grep -c '^torn' <<<"$report")))
      double=$((double + $(grep -c '^double' <<<"$report")))
      corrupt=$((corrupt + $(grep -c '^corrupt' <<<"$report")))
      # Go on from a clean folder, so one fault is not counted again and again.
      rm -rf "$folder" && mkdir -p "$folder" && reported=0
    fi
    if ((status == 0)) && grep -q '^cycle done' "$out"; then
      cycles=$((cycles + 1))
      rm -rf "$folder" && mkdir -p "$folder" && reported=0
    fi
  done
  echo "$done_kills $random $afterwrite $cycles $checks $loss $torn $double $corrupt $errors" >"$work/$id.counts"
}

share=$(((kills + parallel - 1) / parallel))
for ((w = 0; w < parallel; w++)); do
  this=$share
  ((w == parallel - 1)) && this=$((kills - share * (parallel - 1)))
  # (the shell's own "Killed" notices go to /dev/null; the worker's lines to stdout)
  ((this > 0)) && worker "$w" "$this" 2>/dev/null &
done
wait

read -r total random afterwrite cycles checks loss torn double corrupt errors < <(
  cat "$work"/*.counts | awk '{for (i = 1; i <= NF; i++) s[i] += $i} END {for (i = 1; i <= 10; i++) printf "%d ", s[i]; print ""}')
echo "kill test: $total kills ($random at a random moment, $afterwrite right after a write or sync), $cycles cycles finished, $checks checks"
echo "kill test: $loss losses, $torn torn purchases or results, $double double payments, $corrupt damaged stores, $errors writer failures"
((loss + torn + double + corrupt + errors == 0))
