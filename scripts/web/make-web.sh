#!/usr/bin/env bash
# make web: the libraries (cached per version under $HOUNDLINE_WEB_CACHE,
# build-web/cache by default), the desktop build whose baked navigation
# meshes and promotion catalogue the page ships, then the web build itself
# into build-web/: houndline.html (.js, .wasm, .data) and houndline-node.js.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${WEB_BUILD:-$root/build-web}
native=${NATIVE_BUILD:-$root/build}
cache=${HOUNDLINE_WEB_CACHE:-$out/cache}
jobs=${JOBS:-$(nproc)}
# Debian's emscripten runs its JavaScript tools on Node with Debian's Node
# modules (acorn); a Node from elsewhere does not look there by itself.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
mkdir -p "$out" "$cache"
cache=$(cd "$cache" && pwd)
JOBS=$jobs "$root/scripts/web/build-libs.sh" "$cache" "$out/libs.cmake"
# The desktop tools that make the shipped data.
[ -f "$native/build.ninja" ] || cmake -S "$root" -B "$native" -G Ninja
cmake --build "$native" -j "$jobs" --target navmesh promo_catalogue
# The page's H.264 copies of the built-in clips and the sample catalogue's
# (browsers do not play the originals' MPEG-4 part 2); once per clip.
JOBS=$jobs python3 "$root/scripts/web/make-page-clips.py" "$out/page-clips" "$out/clip-cache" \
  assets="$root/assets" promo-catalogue="$native/promo-catalogue"
if [ ! -f "$out/game/build.ninja" ] || ! grep -q '^HOUNDLINE_PAGE_CLIPS:' "$out/game/CMakeCache.txt"; then
  emcmake cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DHOUNDLINE_WEB_LIBS="$out/libs.cmake" -DHOUNDLINE_NATIVE_BUILD="$native" -DHOUNDLINE_PAGE_CLIPS="$out/page-clips"
fi
cmake --build "$out/game" -j "$jobs"
for f in houndline.html houndline.js houndline.wasm houndline.data houndline.worker.js houndline-node.js \
  houndline-node.wasm; do
  [ -f "$out/game/$f" ] && cp -p "$out/game/$f" "$out/$f"
done
# The Node build has no threads now: a worker script left by an earlier,
# threaded one would only mislead.
rm -f "$out/game/houndline-node.worker.js" "$out/houndline-node.worker.js"
# The page's own files, its offline worker and icons, and the sample
# promotion catalogue served beside it.
python3 "$root/scripts/web/package-page.py" "$out" "$native/promo-catalogue" "$out/page-clips/promo-catalogue"
echo "make web: $out/houndline.html and $out/houndline-node.js"
