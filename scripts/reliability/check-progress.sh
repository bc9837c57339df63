#!/usr/bin/env bash
# Checks a data folder that progress_writer left behind (killed, or rebuilt
# from a power cut) with the sqlite3 command:
#   check-progress.sh WRITER FOLDER REPORTED
# REPORTED is the last step the writer said was on disk (0 for none). The
# stores are checked on a copy, so the folder stays exactly as the writer
# left it for the next run. Prints one line per fault, each starting with its
# kind:
#   corrupt  an integrity check that is not ok
#   loss     a step reported on disk that is not there
#   torn     a purchase, outcome or request only partly there
#   double   more money than was earned (a reward paid twice)
# and exits 1 when there was any.
set -uo pipefail

writer=$1 folder=$2 reported=$3
copy=$(mktemp -d "${TMPDIR:-/tmp}/hl-check-XXXXXX")
trap 'rm -rf "$copy"' EXIT
for f in "$folder"/*.sqlite "$folder"/*.sqlite-wal "$folder"/*.sqlite-shm "$folder"/*.sqlite-journal; do
  [[ -e $f ]] && cp "$f" "$copy/"
done
prefs=$copy/preferences.sqlite
notes=$copy/notifications.sqlite
faults=0
fault() {
  echo "$1 $2"
  faults=$((faults + 1))
}
sql() { sqlite3 -batch "$@"; }

for db in "$prefs" "$notes"; do
  [[ -s $db ]] || continue
  result=$(sql "$db" "PRAGMA integrity_check" 2>&1)
  [[ $result == ok ]] || fault corrupt "$(basename "$db"): $result"
done

declare -A v=()
if [[ -s $prefs ]]; then
  while IFS='|' read -r key value; do v[$key]=$value; done < <(sql "$prefs" "SELECT key, value FROM prefs" 2>/dev/null)
fi
get() { echo "${v[$1]:-$2}"; }

step=$(get Step 0)
((step >= reported)) || fault loss "step $reported was reported on disk, the store holds step $step"

declare -A want=()
while read -r key value; do want[$key]=$value; done < <("$writer" expect "$step")
declare -A reward=() price=()
while read -r kind id amount; do
  case $kind in
    mission) reward[$id]=$amount ;;
    dog) price[$id]=$amount ;;
  esac
done < <("$writer" plan)

# Missions complete in order: mission n's outcome unlocks n + 1.
missions=0 earned=0
for ((n = 1; n <= ${#reward[@]}; n++)); do
  if [[ $(get "Level$((n + 1))_isLocked" 1) == 0 ]]; then
    ((missions == n - 1)) || fault torn "mission $((n + 1)) is unlocked but mission $n's is not"
    missions=$n
    earned=$((earned + reward[$n]))
  fi
done
dogs=0 spent=0
for ((d = 2; d <= ${#price[@]}; d++)); do
  if [[ $(get "Dog${d}_isLocked" 1) == 0 ]]; then
    dogs=$((dogs + 1))
    spent=$((spent + price[$d]))
  fi
done
((missions == want[missions])) || fault torn "step $step: $missions missions completed, the cycle had ${want[missions]}"
((dogs == want[dogs])) || fault torn "step $step: $dogs dogs bought, the cycle had ${want[dogs]}"
if ((dogs > 0)); then
  [[ $(get _UpdatedVehicle 0) == "$dogs" ]] || fault torn "step $step: last dog bought at $(get _UpdatedVehicle 0), expected $dogs"
fi
l100=$(get Ledger100 0) l40=$(get Ledger40 0)
((l100 == want[ledger100] && l40 == want[ledger40])) ||
  fault torn "step $step: requests $l100 + $l40 on the ledger, the cycle had ${want[ledger100]} + ${want[ledger40]}"

# Every request is paid or still owed, exactly once. A pending doubling owes
# its prize only (the free-cash flag it set goes with it).
if [[ $(get DoubleDailyReward 0) == 1 ]]; then owed=40; else owed=$((100 * $(get FreeCash 0))); fi
expected=$((earned + 100 * l100 + 40 * l40 - owed - spent))
balance=$(get FreeCash1 0)
if ((balance > expected)) && [[ ${want[op]} == purchase || ${want[op]} == outcome ]]; then
  fault torn "step $step (a ${want[op]}): balance $balance, earned $expected"
elif ((balance > expected)); then
  fault double "step $step: balance $balance, earned $expected"
elif ((balance < expected)); then
  fault torn "step $step: balance $balance, earned $expected"
fi

# A batch is scheduled whole once "NotificationsSent" says so, and never twice.
sent=$(get NotificationsSent 0)
if [[ ${want[sent]} != either && $sent != "${want[sent]}" ]]; then
  fault torn "step $step: NotificationsSent $sent, the cycle had ${want[sent]}"
fi
if [[ -s $notes ]]; then
  # A first start cut off before the schema committed leaves a store with no
  # tables, which the next start takes for a new one.
  tables=$(sql "$notes" "SELECT count(*) FROM sqlite_master WHERE name = 'notifications'" 2>&1)
  rows=0
  [[ $tables == 1 ]] && rows=$(sql "$notes" "SELECT count(*) FROM notifications" 2>&1)
  [[ $tables == 0 || $tables == 1 ]] || rows=$tables
  if ! [[ $rows =~ ^[0-9]+$ ]]; then
    fault corrupt "notifications.sqlite: $rows"
  elif ((rows > 7)); then
    fault double "$rows notifications scheduled, a batch has 7"
  elif [[ $sent == 1 ]] && ((rows != 7)); then
    fault loss "NotificationsSent is 1 with $rows notifications kept"
  fi
elif [[ $sent == 1 ]]; then
  fault loss "NotificationsSent is 1 and there is no notification store"
fi
((faults == 0))
