#!/usr/bin/env bash
# Prints the CPU share of one core that an idle window uses: starts a
# program with its window under Xvfb, lets it settle, then reads its CPU
# time from /proc/PID/stat over a measuring interval.
#
# usage: tools/idle-cpu.sh [SECONDS] [PROGRAM ARGS...]
#   SECONDS  measuring interval, default 10
#   PROGRAM  default: the window probe of the platform tests in the build
#            directory ($KINEMAX_BUILD_DIR, else build/); e.g. also
#            tools/idle-cpu.sh 10 build/src/kinemax; options after the
#            program go to it (--passes-per-second 0 measures the unpaced loop)
# Needs xvfb-run (scripts/deps installs it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
shift || true
if [ "${IDLE_CPU_INNER:-}" != 1 ]; then
  IDLE_CPU_INNER=1 exec xvfb-run -a -s "-screen 0 1400x1100x24" "$0" "$seconds" "$@"
fi
out=$(mktemp -d)
if [ $# -eq 0 ]; then
  build=${KINEMAX_BUILD_DIR:-$root/build}
  probe=$build/tests/platform/window_probe
  [ -x "$probe" ] || { echo "no $probe; build the tests first" >&2; exit 1; }
  set -- "$probe" "$out"
fi

"$@" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$out"' EXIT
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks); s1=$(date +%s.%N)
kill "$pid" 2>/dev/null || true
awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" \
  'BEGIN { printf "idle CPU share: %.2f %% of one core over %.1f s\n", 100 * t / hz / (b - a), b - a }'
