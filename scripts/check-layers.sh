#!/usr/bin/env bash
# Checks the include rules of the source tree: the engine core includes no
# other engine subsystem, game code reaches libraries only through the
# platform facades, and each library is included by its backend file only.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
fail() { echo "check-layers: $*"; status=1; }

src() { find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort; }

# The core includes only the core.
while IFS= read -r line; do fail "core reaches another subsystem: $line"; done < <(
  src platform/core | xargs grep -nE '#include "platform/' | grep -v '#include "platform/core/')

# Game code never includes a library that a facade stands for.
libs='<(SDL2?/|GL/|EGL/|bullet/|btBullet|Bullet|Recast|Detour|DetourNav|curl/|sqlite3|libav|libsw|nlohmann/|re2/|libnotify/)'
while IFS= read -r line; do fail "game code includes a library: $line"; done < <(
  src state analytics sound loading ads rewards promo notify startup menu mission samples scenes app | xargs grep -nE "#include $libs")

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
exit $status
