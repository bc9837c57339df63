#!/usr/bin/env bash
# Draws and encodes the game's own built-in promotion media with the
# houndline_media tool (app/PromoMedia.cpp) and puts them under assets/.
# The output is the same on every run; run it again after changing the tool.
#   scripts/make-promo-media.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target houndline_media >/dev/null
tool="$build/houndline_media"
out=assets/promo/builtin
mkdir -p "$out"
# The publisher's account as a whole: "Lantern Bay works".
"$tool" clip "$out/LbwVideo.mp4" --title "Lantern Bay works" --hue 0.62 --width 320 --height 180 --seconds 3 --fps 30
"$tool" icon "$out/LbwIcon.png" --title "LBW" --hue 0.62 --size 128
echo "promotion media written to $out"
