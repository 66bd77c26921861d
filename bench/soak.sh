#!/usr/bin/env bash
# Soak: every example model run with each method in a batch, for 10^6 steps
# by default, printing steps per second and the peak memory. Each run is
# also made for a hundredth of its steps; the two peaks must match (within
# SOAK_SLACK_KB, default 1024: the peak of one run varies by a few hundred
# KB from run to run), or the run is marked GROWS: memory must stay flat
# however long a model runs. A run that ends early (a formula error, say)
# is marked with its status and the step it reached. Not a test: it takes
# minutes.
#
#   bench/soak.sh                      # every example, 10^6 steps
#   SOAK_STEPS=100000 bench/soak.sh    # shorter
#   SOAK_JOBS=4 bench/soak.sh          # runs side by side
#
# Models named in SOAK_REDUCED (default: nbody, whose 50 bodies make an RK4
# step about a thousand times dearer) run SOAK_REDUCED_STEPS steps (default
# 10^4); their rows say so. KINEMAX names the program (default
# build/src/kinemax; ./scripts/build or cmake --build build makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
kinemax=${KINEMAX:-build/src/kinemax}
steps=${SOAK_STEPS:-1000000}
reduced=${SOAK_REDUCED:-nbody}
reduced_steps=${SOAK_REDUCED_STEPS:-10000}
jobs=${SOAK_JOBS:-1}
slack=${SOAK_SLACK_KB:-1024}
[ -x "$kinemax" ] || { echo "soak: no program at $kinemax" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "soak: needs /usr/bin/time (scripts/deps installs it)" >&2; exit 1; }

# One model and method: "model method steps seconds steps/s peak-KB short-peak-KB verdict".
run_one() {
  local model=$1 method=$2 n=$3
  local name; name=$(basename "$model" .kmx)
  local short=$(( n / 100 > 0 ? n / 100 : 1 ))
  local m1 m2 t status errors timing
  errors=$(mktemp)
  timing=$(mktemp)
  /usr/bin/time -o "$timing" -f "%M" "$kinemax" --batch "$model" --steps "$short" \
    --every "$short" --method "$method" >/dev/null 2>&1
  m1=$(tail -n 1 "$timing")
  /usr/bin/time -o "$timing" -f "%e %M %x" "$kinemax" --batch "$model" --steps "$n" \
    --every "$n" --method "$method" >/dev/null 2>"$errors"
  read -r t m2 status < <(tail -n 1 "$timing")
  local verdict=flat
  [ $(( m2 - m1 )) -gt "$slack" ] && verdict=GROWS
  if [ "$status" != 0 ]; then
    verdict="$verdict; status $status: $(grep -o 'step [0-9]*: .*' "$errors" | head -n 1)"
  fi
  awk -v n="$name" -v me="$method" -v s="$n" -v t="$t" -v a="$m2" -v b="$m1" -v v="$verdict" \
    'BEGIN { r = t > 0 ? s / t : 0; printf "%-11s %-9s %8d %9.2f %12.0f %9d %9d  %s\n", n, me, s, t, r, a, b, v }'
  rm -f "$errors" "$timing"
}
export -f run_one
export kinemax slack

printf "%-11s %-9s %8s %9s %12s %9s %9s  %s\n" model method steps seconds steps/s peak-KB "1%-KB" memory
for model in examples/*.kmx; do
  name=$(basename "$model" .kmx)
  n=$steps
  for r in $reduced; do [ "$r" = "$name" ] && n=$reduced_steps; done
  for method in euler modified rk4 adaptive; do
    echo "$model $method $n"
  done
done | xargs -P "$jobs" -n 3 bash -c 'run_one "$@"' _
