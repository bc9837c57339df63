#!/usr/bin/env bash
# Runs the game from a build folder: in a window where there is a display,
# else headless, so a machine without one still shows the game working.
set -euo pipefail
build=${1:-build}
shift || true
here=$(cd "$(dirname "$0")/.." && pwd)
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$build/houndline" play "$@"
fi
if "$build/houndline" --help 2>/dev/null | grep -qw autoplay; then
  echo "No display found: the autopilot plays the missions headless instead."
  exec "$build/houndline" -q autoplay --all
fi
echo "No display found: running the engine demo headless instead."
exec "$build/houndline" run "$here/tests/scenarios/demo.scenario"
