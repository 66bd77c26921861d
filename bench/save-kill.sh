#!/usr/bin/env bash
# Kills during SAVE: a program saving two models in turn over one file is
# killed (SIGKILL) at a random moment, again and again, and after each kill
# the file must be one of the two models byte for byte (written in place,
# it may be followed by line ends, see intact below). Counted per way of
# saving: the kills that left a temporary file beside the model, and the
# files left after the next save (which must remove them: 0). Not a test:
# it takes a minute or two.
#
#   bench/save-kill.sh                # 300 kills for each way of saving
#   SAVE_KILLS=1000 bench/save-kill.sh
#
# The ways: "unnamed" (the file system's unnamed temporary file, linked and
# renamed into place), "named" (a named temporary file, as on a file system
# without unnamed ones), "in place" (the model has a second hard link, so it
# is written in place; a kill in the middle of that write can damage it,
# which the figures show). SAVE_PROBE names the saving program (default
# build/bench/save_probe; ./scripts/build makes it). SAVE_DIR is where the
# files go (default: a fresh directory under TMPDIR).
set -euo pipefail
cd "$(dirname "$0")/.."
probe=${SAVE_PROBE:-build/bench/save_probe}
kills=${SAVE_KILLS:-300}
[ -x "$probe" ] || { echo "save-kill: no program at $probe" >&2; exit 1; }
work=$(mktemp -d "${SAVE_DIR:-${TMPDIR:-/tmp}}/kx-save-kill.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A model of N particles named PREFIX1 ... (a few hundred KB, so that a
# save takes some milliseconds).
make_model() {
  local n=$1 prefix=$2
  {
    printf 'KINEMAXVER2.0\n150\n50\n350\n390\n10\n10\n120\n350\n'
    printf '0\n1.000000e+00\n1\n1.000000e-02\n1.000000e-01\n1.000000e-03\n'
    printf 'FIELD_SECTION\nGRAPH_SECTION\nSYSTEM_SECTION\n'
    awk -v n="$n" -v p="$prefix" 'BEGIN {
      for (i = 1; i <= n; i++)
        printf "%s%d\n1.0\n1.0\n%d\n2.0\n%d.5\n%d.25\n0\n0\n1\n0\nmass\n2.0\nNEW_OBJECT\n", p, i, i % 16, i, -i
    }'
  }
}
make_model 6000 a >"$work/a-source.kmx"
make_model 4000 b >"$work/b-source.kmx"
# What a save of each writes, taken from a save by the probe itself.
"$probe" "$work/a.kmx" "$work/a-source.kmx" --count 1
"$probe" "$work/b.kmx" "$work/b-source.kmx" --count 1

# FILE is the model REF byte for byte, or (written in place over a longer
# one, killed before the truncation) REF followed by line ends only, which
# a reader skips.
intact() {
  local size
  size=$(stat -c %s "$2")
  [ "$(stat -c %s "$1")" -ge "$size" ] && cmp -s -n "$size" "$1" "$2" &&
    [ -z "$(tail -c +$((size + 1)) "$1" | tr -d '\n')" ]
}

leftovers() {
  local n=0 f
  for f in "$1"/.model.kmx.kinemax-*; do
    [ -e "$f" ] && n=$((n + 1))
  done
  echo "$n"
}

# One way of saving: prints its row.
run_way() {
  local way=$1 dir="$work/$2" option=$3
  mkdir "$dir"
  cp "$work/a.kmx" "$dir/model.kmx"
  [ "$way" = "in place" ] && ln "$dir/model.kmx" "$dir/second.kmx"
  local damaged=0 left_by_kill=0 most_left=0 split=0 k left
  for ((k = 0; k < kills; k++)); do
    # shellcheck disable=SC2086
    "$probe" "$dir/model.kmx" "$work/a-source.kmx" "$work/b-source.kmx" $option &
    local pid=$!
    sleep "0.$(printf '%03d' $((RANDOM % 250)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if ! intact "$dir/model.kmx" "$work/a.kmx" && ! intact "$dir/model.kmx" "$work/b.kmx"; then
      damaged=$((damaged + 1))
      cp "$work/a.kmx" "$dir/model.kmx"
    fi
    if [ "$way" = "in place" ] && ! [ "$dir/model.kmx" -ef "$dir/second.kmx" ]; then
      split=$((split + 1))
    fi
    left=$(leftovers "$dir")
    [ "$left" -gt 0 ] && left_by_kill=$((left_by_kill + 1))
    [ "$left" -gt "$most_left" ] && most_left=$left
  done
  # shellcheck disable=SC2086
  "$probe" "$dir/model.kmx" "$work/a-source.kmx" --count 1 $option
  printf '%-9s %6d %8d %14d %13d %16d %7d\n' "$way" "$kills" "$damaged" "$left_by_kill" \
    "$most_left" "$(leftovers "$dir")" "$split"
}

printf '%-9s %6s %8s %14s %13s %16s %7s\n' way kills damaged "kills leaving" "most at once" \
  "left after next" split
run_way unnamed unnamed ""
run_way named named --named
run_way "in place" inplace ""
