#!/usr/bin/env bash
# Runs the game from a build folder: in a window where there is a display,
# else headless, so a machine without one still shows the game working.
set -uo pipefail
build=${1:-build}
shift || true
here=$(cd "$(dirname "$0")/.." && pwd)

headless() {
  if "$build/houndline" autoplay --help 2>/dev/null | grep -q -- --from-start; then
    echo "$1: the autopilot plays the game from its first start headless instead."
    exec "$build/houndline" -q autoplay --all --from-start
  fi
  if "$build/houndline" --help 2>/dev/null | grep -qw autoplay; then
    echo "$1: the autopilot plays the missions headless instead."
    exec "$build/houndline" -q autoplay --all
  fi
  echo "$1: running the engine demo headless instead."
  exec "$build/houndline" run "$here/tests/scenarios/demo.scenario"
}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  headless "No display found"
fi
"$build/houndline" play "$@"
status=$?
# Status 3: the window or its OpenGL 3.3 context could not be had; the game
# plays headless instead. Status 4: an internal error stopped the game (its
# message is above); that is reported, never hidden behind the headless run.
if [[ $status -eq 3 ]]; then
  headless "No window could be opened on this display"
fi
if [[ $status -eq 4 ]]; then
  echo "houndline stopped on an internal error (status 4); the message above says where." >&2
fi
exit $status
