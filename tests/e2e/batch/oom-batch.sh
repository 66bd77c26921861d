#!/usr/bin/env bash
# A batch run that runs out of memory (in 400 MB of address space, a pair
# force whose x formula is a sum of four million terms: the file holds 12 MB
# of text, compiling it at the first step takes far more) says so on
# standard error and ends with status 3; standard output holds the table
# only, here its header.
set -u
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-oom-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

model="$work/crowd.kmx"
{
  printf 'KINEMAXVER2.0\n150\n50\n350\n390\n10\n10\n120\n350\n'
  printf '0\n1.000000e+00\n1\n1.000000e-02\n1.000000e-01\n1.000000e-03\n'
  printf 'pull\nmass\n'
  awk 'BEGIN { printf "x2"; for (i = 0; i < 4000000; i++) printf "+x1"; printf "\n" }'
  printf '(y2-y1)*mass2\n0\nFIELD_SECTION\nGRAPH_SECTION\nSYSTEM_SECTION\n'
  awk 'BEGIN { for (i = 0; i < 2; i++)
                 printf "p%d\n1\n1\n15\n1\n%d\n0\n0\n0\n0\n0\nmass\n1\nNEW_OBJECT\n", i, i }'
} >"$model"

(ulimit -v 400000 && exec "$program" --batch "$model" --steps 1 --threads 1) \
  >"$work/out" 2>"$work/err"
status=$?
if [ "$status" != 3 ]; then
  echo "status $status, expected 3"; failed=1
fi
if [ "$(cat "$work/out")" != "t,dt" ]; then
  echo "standard output is not the table's header:"; cat "$work/out"; failed=1
fi
if [ "$(cat "$work/err")" != "kinemax: out of memory" ]; then
  echo "standard error:"; cat "$work/err"; failed=1
fi
exit $failed
