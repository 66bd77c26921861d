#!/usr/bin/env bash
# The program started with no display and no script, as a user would run
# it on a machine without one: it must say so, play its demonstration
# headless, name the directory of its screenshots, end with status 0 (the
# demonstration is no failure) and leave exactly the three screenshots,
# each equal to its reference image. With ODD, TMPDIR is a directory whose
# name ends in lines holding script commands ("wait 9", "type x"): the name
# is data, and the demonstration must play as with any other.
#   first-sight.sh PROGRAM COMPARE GOLDEN_DIR [odd]
set -u
program=$1 compare=$2 golden=$3 odd=${4:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-first-sight.XXXXXX")
trap 'rm -rf "$work"' EXIT
tmp="$work/tmp"
if [ -n "$odd" ]; then
  tmp="$work/tmp/x"$'\nwait 9\ntype x\nscreenshot /dev/null'
fi
mkdir -p "$work/run" "$tmp"
(cd "$work/run" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 TMPDIR="$tmp" \
  "$program") >"$work/stdout.txt" 2>"$work/stderr.txt"
rc=$?
failed=0
if [ "$rc" -ne 0 ]; then
  echo "first-sight: exit status $rc, expected 0"
  failed=1
fi
dirs=("$tmp"/kinemax-demo-*)
if [ ${#dirs[@]} -ne 1 ] || [ ! -d "${dirs[0]}" ]; then
  echo "first-sight: no single directory of screenshots in $tmp"
  cat "$work/stderr.txt"
  exit 1
fi
dir=${dirs[0]}
if ! grep -qx "kinemax: no display was found, so a short demonstration plays without one." \
  "$work/stderr.txt" || ! grep -qF "kinemax: its screenshots go to $dir/" "$work/stderr.txt"; then
  echo "first-sight: the program did not say what it does and where:"
  cat "$work/stderr.txt"
  failed=1
fi
shots="1-loaded.png 2-running-with-trails.png 3-graph-dialog.png"
if [ "$(cd "$dir" && ls | tr '\n' ' ')" != "$shots " ]; then
  echo "first-sight: the demonstration wrote $(ls "$dir")"
  failed=1
fi
n=0
for shot in $shots; do
  n=$((n + 1))
  reference=$golden/kx_first_sight_$n.png
  if [ "${KINEMAX_UPDATE_GOLDEN:-0}" = 1 ]; then
    cp "$dir/$shot" "$reference"
    echo "first-sight: updated $reference"
  elif ! "$compare" "$reference" "$dir/$shot"; then
    echo "first-sight: $shot differs from $reference"
    failed=1
  fi
done
exit $failed
