#!/bin/sh
# Renders the game's look-over set into BUILD/screenshots: the menu, the
# garage with each dog, the mission grid with stars, each mission's
# hand-over, a chase, the result panels, in English and German, the menus
# in the phone layout, the figures up close and one moment at each
# graphics quality. Off screen, so it runs on any machine with Mesa.
set -eu
BUILD=${1:-build}
OUT="$BUILD/screenshots"
GAME="$BUILD/houndline"
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
mkdir -p "$OUT"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
count=0

# shot NAME LANG PLAY-ARGS...: one picture, from a fresh data folder.
shot() {
  name=$1 lang=$2
  shift 2
  rm -rf "$DATA/run" && mkdir -p "$DATA/run"
  if ! "$GAME" --quiet --data "$DATA/run" --lang "$lang" play --no-audio --frames 12 \
      --screenshot "$OUT/$name-$lang.png" "$@" >/dev/null 2>"$DATA/err"; then
    echo "screenshot $name-$lang failed:" >&2
    cat "$DATA/err" >&2
    exit 1
  fi
  count=$((count + 1))
}

stars() {
  for level in 1 2 3 4 5; do
    printf -- '--run\npref set Level%s_isLocked int 0\n--run\npref set Level%s_earnedStars int %s\n' \
      "$level" "$level" $(( (level % 3) + 1 ))
  done
}

for lang in en de; do
  shot menu "$lang" --scene MainMenu --run "advance 1"
  for dog in 1 2 3 4; do
    set -- --scene MainMenu --run "advance 1" --run "tap MainMenuPlayButton" --run "advance 1.2"
    i=1
    while [ "$i" -lt "$dog" ]; do
      set -- "$@" --run "tap NextDogButton" --run "advance 2.6"
      i=$((i + 1))
    done
    shot "garage-dog$dog" "$lang" "$@" --run "advance 2"
  done
  # The grid with stars earned on the first missions.
  IFS='
'
  # shellcheck disable=SC2046
  shot grid "$lang" --scene MainMenu $(stars) --run "pref save" --run "start MainMenu" --run "advance 1" \
    --run "tap MainMenuPlayButton" --run "advance 1.2" --run "tap DogPlayButton" --run "advance 1.2"
  unset IFS
  for mission in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
    shot "handover-$mission" "$lang" --mission "$mission" --dog 1 --run "advance 6.8"
  done
  shot chase "$lang" --mission 1 --dog 3 --run "advance 6.8" --run "call PlayUI.OnSkipClick" --run "axes 0 1" \
    --run "advance 2.5"
  shot result-complete "$lang" --mission 1 --dog 2 --run "advance 6.8" --run "call PlayUI.OnSkipClick" \
    --run "call PlayUI.MissionComplete" \
    --run "advance 2"
  shot result-failed "$lang" --mission 2 --dog 4 --run "advance 6.8" --run "call PlayUI.MissionFailed" \
    --run "advance 2"
  shot pause "$lang" --mission 3 --dog 1 --run "advance 6.8" --run "call PlayUI.OnPauseClick"
done
# The phone layout: a 844 x 390 CSS px phone at 2 device pixels a CSS px,
# whose fingertip (48 CSS px) is 96 pixels.
PHONE="--width 1688 --height 780 --fingertip 96"
for lang in en de; do
  # shellcheck disable=SC2086
  shot phone-menu "$lang" $PHONE --scene MainMenu --run "advance 1"
  # shellcheck disable=SC2086
  shot phone-settings "$lang" $PHONE --scene MainMenu --run "advance 1" --run "tap SettingsButton" --run "advance 1"
  # shellcheck disable=SC2086
  shot phone-garage "$lang" $PHONE --scene MainMenu --run "advance 1" --run "tap MainMenuPlayButton" --run "advance 2"
  # shellcheck disable=SC2086
  shot phone-grid "$lang" $PHONE --scene MainMenu --run "advance 1" --run "tap MainMenuPlayButton" \
    --run "advance 1.2" --run "tap DogPlayButton" --run "advance 1.2"
done
# shellcheck disable=SC2086
shot phone-consent en $PHONE --scene StartUp --run "advance 1"
# shellcheck disable=SC2086
shot phone-pause en $PHONE --mission 3 --dog 1 --run "advance 6.8" --run "call PlayUI.OnPauseClick"
shot lineup en --scene ModelLineup
# The airliner on the apron, seen through the terminal's window wall.
shot apron en --mission 10 --dog 1 --run "advance 6.8" --run "call PlayUI.OnSkipClick" --run "axes 1 0" \
  --run "advance 1.2" --run "axes 0 1" --run "advance 0.4"
# One moment at each graphics quality (draw distance, shadows, detail).
for quality in 0 1 2; do
  shot "quality-$quality" en --mission 4 --dog 3 --run "setting quality $quality" --run "advance 6.8"
done
echo "$count screenshots in $OUT"
