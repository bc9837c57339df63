#!/usr/bin/env bash
# Runs the game from a build folder. Until the window front end lands, the
# game plays headless: the engine demo scenario, its queries printed.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
exec "$build/houndline" run "$here/tests/scenarios/demo.scenario"
