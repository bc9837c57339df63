#!/usr/bin/env bash
# Checks the include rules of the source tree: the engine's folders and the
# game's folders each include only the layers below them (the engine core no
# other engine folder), game code reaches libraries only through the
# platform facades, and each library is included by its backend file only.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
fail() { echo "check-layers: $*"; status=1; }

src() { find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort; }

# Layers: each folder includes only the folders before it in its list (and
# itself). The engine's folders, bottom first; the runner is the scenario
# harness, desktop the play front end and web the page's frame loop and
# toolchain bridge, which only app/ reaches.
platform_order=(core image net storage i18n audio notify ads ui physics navigation video render services runner desktop web)
# The game's folders by role, bottom first; each may include platform/ too.
game_order=(state analytics sound loading ads rewards promo notify startup menu mission samples scenes app)

# check_order PREFIX FOLDERS...: every "#include "PREFIXX/" in folder F names
# an X at or before F in the list.
check_order() {
  local prefix=$1; shift
  local -a order=("$@")
  local -A rank=()
  local i
  for i in "${!order[@]}"; do rank[${order[$i]}]=$i; done
  for i in "${!order[@]}"; do
    local folder=${order[$i]}
    while IFS=: read -r file line text; do
      local target=${text#*\#include \"$prefix}
      target=${target%%/*}
      [ -n "${rank[$target]+x}" ] || continue  # not a layered folder (platform/ from game code)
      if [ "${rank[$target]}" -gt "$i" ]; then
        fail "$prefix$folder/ includes $prefix$target/, a layer above it: $file:$line:$text"
      fi
    done < <(src "$prefix$folder" | xargs -r grep -nHE "#include \"$prefix[a-z]+/")
  done
}
check_order platform/ "${platform_order[@]}"
check_order "" "${game_order[@]}"

# Every folder sits in its list, so a new one cannot slip past the order.
for dir in platform/*/; do
  dir=${dir%/}; dir=${dir#platform/}
  [[ " ${platform_order[*]} " == *" $dir "* ]] || fail "platform/$dir/ is in no layer: add it to platform_order"
done
for dir in */; do
  dir=${dir%/}
  case $dir in platform | tests | bench | build* | scripts | assets | docs) continue ;; esac
  [ -n "$(src "$dir" | head -1)" ] || continue
  [[ " ${game_order[*]} " == *" $dir "* ]] || fail "$dir/ is in no layer: add it to game_order"
done

# Game code never includes a library that a facade stands for.
libs='<(SDL2?/|GL/|EGL/|bullet/|btBullet|Bullet|Recast|Detour|DetourNav|curl/|sqlite3|libav|libsw|nlohmann/|re2/|libnotify/|emscripten)'
while IFS= read -r line; do fail "game code includes a library: $line"; done < <(
  src "${game_order[@]}" | xargs grep -nE "#include $libs")

# One file per library.
only() {  # pattern, allowed files...
  local pattern=$1; shift
  while IFS= read -r file; do
    local ok=0
    for allowed in "$@"; do [[ $file == $allowed ]] && ok=1; done
    [ $ok -eq 1 ] || fail "$file includes $pattern (only $* may)"
  done < <(src platform app | xargs grep -lE "#include <$pattern")
}
only 're2/' platform/runner/TextPatternRe2.cpp
only 'nlohmann/' platform/core/Json.h
only 'GL/' platform/render/GlRenderer.cpp
only 'sqlite3' 'platform/*/*Sqlite*.cpp'
only 'libnotify/' 'platform/notify/NotificationDisplayLibnotify.cpp'
only 'curl/' platform/net/HttpTransferCurl.cpp
only '(libav|libsw)' platform/video/VideoLibav.cpp
only 'emscripten' 'platform/*/*Web.cpp' 'platform/web/*.cpp'
exit $status
