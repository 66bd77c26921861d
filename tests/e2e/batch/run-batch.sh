#!/usr/bin/env bash
# The batch command through the real program: its table matches the one
# committed here byte for byte, nothing else reaches standard output, and
# bad input ends with status 2 and a message on standard error only.
set -u
program=$1
dir=$(cd "$(dirname "$0")" && pwd)
examples=$(cd "$dir/../../../examples" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-batch-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

# expect NAME STATUS ARGS...: stdout must equal NAME.csv (or be empty when
# there is no such file), standard error empty exactly when STATUS is 0,
# unless NAME.err gives what it must be byte for byte (@EXAMPLES@ standing
# for the examples' directory). TABLE=OTHER takes OTHER.csv and OTHER.err
# instead of NAME's.
expect() {
  local name=$1 status=$2 table=${TABLE:-$1}
  shift 2
  (cd "$work" && "$program" --batch "$@" >"$work/$name.out" 2>"$work/$name.err")
  local got=$?
  if [ "$got" != "$status" ]; then
    echo "$name: status $got, expected $status"; cat "$work/$name.err"; failed=1
  fi
  if [ -f "$dir/$table.csv" ]; then
    cmp -s "$dir/$table.csv" "$work/$name.out" || { echo "$name: table differs"; diff "$dir/$table.csv" "$work/$name.out" | head; failed=1; }
  elif [ -s "$work/$name.out" ]; then
    echo "$name: standard output not empty"; failed=1
  fi
  if [ -f "$dir/$table.err" ]; then
    sed "s|@EXAMPLES@|$examples|g" "$dir/$table.err" | cmp -s - "$work/$name.err" || { echo "$name: standard error differs"; head -c 300 "$work/$name.err"; echo; failed=1; }
  elif [ "$status" = 0 ] && [ -s "$work/$name.err" ]; then
    echo "$name: standard error not empty"; cat "$work/$name.err"; failed=1
  fi
  if [ "$status" != 0 ] && [ ! -s "$work/$name.err" ]; then
    echo "$name: no message"; failed=1
  fi
}

expect projectile-rk4 0 "$examples/projectile.kmx" --steps 100 --every 50 --particles --method rk4
expect methods-euler 0 "$examples/methods.kmx" --steps 500 --every 100 --method euler
expect coulomb-adaptive 0 "$examples/coulomb.kmx" --steps 300 --every 100 --method adaptive
# A step too small to move the time on is an error, not a table of t = 0.
expect orbit-stalled 1 "$examples/orbit.kmx" --steps 2000 --method adaptive --dt 4.9e-324
grep -q "step 1: Error: step cannot advance the time" "$work/orbit-stalled.err" ||
  { echo "orbit-stalled: no message"; failed=1; }
# A particle of mass 0 among twelve on one force (66 pairs, enough for the
# parallel pair scan): its "zero mass " notes go to standard error, the same
# on every thread count, and never into the table.
TABLE=zero-mass expect zero-mass-default 0 "$dir/zero-mass.kmx" --steps 3
for threads in 1 2 4; do
  TABLE=zero-mass expect zero-mass-$threads 0 "$dir/zero-mass.kmx" --steps 3 --threads $threads
done
# A condition that never holds changes no bit of the table; one that does
# ends the table on its instant and names it on standard error.
TABLE=projectile-rk4 expect projectile-never 0 "$examples/projectile.kmx" --steps 100 --every 50 --particles --method rk4 --stop "y+1e6"
expect projectile-stop 0 "$examples/projectile.kmx" --steps 1000 --every 50 --particles --method rk4 --stop y
# A sweep: one summary row per run, the overrides first.
for vy in 5 10 20; do
  expect sweep-$vy 0 "$examples/projectile.kmx" --steps 10000 --set ball.y=0 --set ball.vy=$vy --set method=verlet --stop y --summary
done
expect bad-set 2 "$examples/projectile.kmx" --steps 10 --set ball.spin=1 --stop y
expect no-stop 2 "$examples/projectile.kmx" --steps 10 --summary
expect missing 2 "$work/none.kmx" --steps 10
expect no-steps 2 "$examples/projectile.kmx"
exit $failed
