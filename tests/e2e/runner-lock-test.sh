#!/usr/bin/env bash
# The runner's lock on a fixture directory: runs that name the same
# directory at the same time all pass, and none leaves its lock file (or
# the directory) behind.
#
#   runner-lock-test.sh RUNNER PROGRAM COMPARE
set -u
runner=$1 program=$2 compare=$3
dir=$(mktemp -d "${TMPDIR:-/tmp}/kx-runner-lock.XXXXXX")
trap 'rm -rf "$dir"' EXIT
echo "wait 5" >"$dir/session.script"
echo "touch made" >"$dir/fill.sh"

pids=()
for _ in 1 2 3 4 5 6; do
  "$runner" --program "$program" --script "$dir/session.script" --golden "$dir" \
    --compare "$compare" --keep "$dir/keep" \
    --fixture-dir "$dir/tree" --fixture "$dir/fill.sh" --unchanged &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
left=$(cd "$dir" && ls -A | grep -v -x -e session.script -e fill.sh -e keep)
if [ -n "$left" ]; then
  echo "runner-lock-test: left behind:" $left
  failed=1
fi
exit $failed
