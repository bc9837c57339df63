#!/usr/bin/env bash
# The build's tools write their declared outputs and nothing else: the
# navigation-mesh baker, run in an empty working folder, leaves that folder
# empty and puts only meshes into its output folder.
set -euo pipefail
navbake="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/cwd" "$work/out"
(cd "$work/cwd" && HOME="$work/home" "$navbake" --out "$work/out" >/dev/null)
stray="$(ls -A "$work/cwd")"
if [[ -n "$stray" ]]; then
  echo "houndline-navbake wrote into its working folder: $stray" >&2
  exit 1
fi
other="$(ls -A "$work/out" | grep -v '\.navmesh$' || true)"
if [[ -n "$other" ]]; then
  echo "houndline-navbake wrote more than meshes: $other" >&2
  exit 1
fi
[[ -n "$(ls -A "$work/out")" ]] || { echo "houndline-navbake wrote no mesh" >&2; exit 1; }
[[ ! -e "$work/home" ]] || { echo "houndline-navbake wrote into the home folder" >&2; exit 1; }
