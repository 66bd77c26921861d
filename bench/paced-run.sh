#!/usr/bin/env bash
# Whether the program keeps its pace with a large model: writes an N-body
# model (default 200 bodies, one gravitation force, RK4), runs the real
# program headless at 200 loop passes per second with a script that clicks
# RUN and waits 2000 passes, and prints the wall time, once on the default
# threads and once with --threads 1. At pace, 2000 passes take 10 s (a step
# every second pass: 1000 steps); a longer time means steps fell behind.
#   bench/paced-run.sh [BUILD_DIR] [BODIES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-$root/build}"
bodies="${2:-200}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The examples' N-body model up to its particles, then the bodies.
sed '/^SYSTEM_SECTION$/q' "$root/examples/nbody.kmx" > "$work/bodies.kmx"
awk -v n="$bodies" 'BEGIN {
  srand(7)
  for (i = 0; i < n; i++) {
    m = 1 + rand()
    printf "body\n1.000000e+00\n1.000000e+00\n%d\n%e\n", 9 + int(rand() * 7), m
    for (k = 0; k < 3; k++) printf "%e\n", -10 + 20 * rand()
    for (k = 0; k < 3; k++) printf "%e\n", -0.5 + rand()
    printf "mass\n%e\nNEW_OBJECT\n", m
  }
}' >> "$work/bodies.kmx"
printf 'wait 10\nclick 204 264\nwait 2000\n' > "$work/pace.script"
for threads in default 1; do
  option=()
  [ "$threads" = default ] || option=(--threads "$threads")
  start=$(date +%s.%N)
  (cd "$work" && "$build/src/kinemax" "${option[@]}" --headless --passes-per-second 200 \
    --script pace.script bodies.kmx) || true
  end=$(date +%s.%N)
  printf '%s bodies, threads %s: %.1f s for 2010 passes (10.05 s at pace)\n' \
    "$bodies" "$threads" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')"
done
