#!/usr/bin/env bash
# A batch run draws nothing and runs without a glyph set, while the window
# still ends at once without one. The glyph set is hidden by mounting an
# empty directory over the data directory in a mount namespace of this
# test's own (nothing else sees it); where the system allows no such
# namespace the test is skipped (status 77).
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
datadir=$2
dir=$(cd "$(dirname "$0")" && pwd)
examples=$(cd "$dir/../../../examples" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-noglyph-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

if ! unshare -rm sh -c "mount -t tmpfs none '$datadir'" 2>/dev/null; then
  echo "no mount namespace for an unprivileged user: skipped"
  exit 77
fi

# without ARGS...: the program's ARGS in $work, the data directory empty.
without() {
  unshare -rm sh -c 'mount -t tmpfs none "$1" && cd "$2" && shift 2 && exec "$@"' \
    sh "$datadir" "$work" "$program" "$@"
}

without --batch "$examples/projectile.kmx" --steps 100 --every 50 --particles --method rk4 \
  >"$work/table.csv" 2>"$work/table.err"
status=$?
[ "$status" = 0 ] || { echo "batch: status $status"; cat "$work/table.csv"; failed=1; }
cmp -s "$dir/projectile-rk4.csv" "$work/table.csv" || { echo "batch: table differs"; failed=1; }
[ -s "$work/table.err" ] && { echo "batch: standard error:"; cat "$work/table.err"; failed=1; }

: >"$work/empty.script"
without --headless --script "$work/empty.script" >"$work/window.out" 2>&1
status=$?
[ "$status" = 1 ] || { echo "window: status $status, expected 1"; failed=1; }
[ "$(cat "$work/window.out")" = "Unable to read file pix.rsc" ] ||
  { echo "window: output:"; cat "$work/window.out"; failed=1; }
exit $failed
