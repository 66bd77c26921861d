#!/usr/bin/env bash
# A batch run stopped by SIGTERM, SIGINT or SIGHUP keeps the rows it has
# computed: the table is flushed as rows come (at least once a second), and
# a stop signal ends the run between two rows, writes what is left and ends
# the program by that signal. The test waits for rows to arrive (at most a
# minute), stops the run and checks that every row is whole; it measures
# no time.
set -u
program=$1
dir=$(cd "$(dirname "$0")" && pwd)
examples=$(cd "$dir/../../../examples" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-stop-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Job control: background jobs of a script without it ignore SIGINT.
set -m
failed=0

for signal in TERM INT HUP; do
  table="$work/$signal.csv"
  "$program" --batch "$examples/orbit.kmx" --steps 1000000000 --every 20000 \
    >"$table" 2>"$work/$signal.err" &
  pid=$!
  # The header, the start row and one more: they come within a second of
  # being computed, long before a buffer of rows would fill.
  for _ in $(seq 600); do
    [ "$(wc -l <"$table")" -ge 3 ] && break
    sleep 0.1
  done
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  if [ "$status" != "$expected" ]; then
    echo "$signal: status $status, expected $expected"; failed=1
  fi
  lines=$(wc -l <"$table")
  if [ "$lines" -lt 3 ]; then
    echo "$signal: $lines lines after the stop"; failed=1
  fi
  if [ -s "$table" ] && [ "$(tail -c 1 "$table" | od -An -c | tr -d ' ')" != '\n' ]; then
    echo "$signal: the last row is cut"; failed=1
  fi
  # Every row has as many fields as the header, each a number.
  awk -F, 'NR == 1 { n = NF; next }
           NF != n { print FILENAME ": row " NR " has " NF " fields, the header " n; bad = 1 }
           { for (i = 1; i <= NF; i++) if ($i !~ /^-?[0-9.e+-]+$/) { print "row " NR ": " $i; bad = 1 } }
           END { exit bad }' "$table" || failed=1
  if [ -s "$work/$signal.err" ]; then
    echo "$signal: standard error not empty"; cat "$work/$signal.err"; failed=1
  fi
done
exit $failed
