#!/usr/bin/env bash
# Runs one end-to-end session: PROGRAM --headless --script SCRIPT in a fresh
# temporary directory, checks the exit status, then compares each listed
# screenshot pixel for pixel with its reference image.
#
#   run-session.sh --program P --script S --golden DIR --compare TOOL
#                  [--keep DIR] [--status N] [--arg A]... SHOT[=REFERENCE]...
#
# SHOT is a file the script writes (relative to the temporary directory);
# it is compared with DIR/REFERENCE, which defaults to DIR/SHOT, so that two
# moments of a session can be shown to look exactly alike. --status is the
# expected exit status (1 by default: scripts end with the escape key).
# --arg passes one more argument to the program. A screenshot that differs
# is kept in the --keep directory (default: the current one) for
# inspection. With KINEMAX_UPDATE_GOLDEN=1 in the environment the
# screenshots become the reference images instead.
set -u

program= script= golden= compare= keep=$PWD status=1
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --program) program=$2; shift 2 ;;
    --script) script=$2; shift 2 ;;
    --golden) golden=$2; shift 2 ;;
    --compare) compare=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --status) status=$2; shift 2 ;;
    --arg) args+=("$2"); shift 2 ;;
    --) shift; break ;;
    -*) echo "run-session: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ -z "$program" ] || [ -z "$script" ] || [ -z "$golden" ] || [ -z "$compare" ]; then
  echo "run-session: --program, --script, --golden and --compare are needed" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kx-session.XXXXXX")
trap 'rm -rf "$work"' EXIT
script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")

(cd "$work" && "$program" --headless --script "$script" ${args[@]+"${args[@]}"}) \
  >"$work/stdout.txt" 2>"$work/stderr.txt"
rc=$?
if [ "$rc" -ne "$status" ]; then
  echo "run-session: $(basename "$script"): exit status $rc, expected $status"
  cat "$work/stdout.txt" "$work/stderr.txt"
  exit 1
fi

failed=0
mkdir -p "$keep"

# compare SHOT REFERENCE
compare_shot() {
  if ! "$compare" "$golden/$2" "$work/$1"; then
    cp "$work/$1" "$keep/$1"
    echo "run-session: $1 differs from $golden/$2; kept as $keep/$1"
    failed=1
  fi
}

# Shots with a reference of their own first, so that in update mode the
# shots that must look like another one are checked against the new image.
for pass in own alias; do
  for spec in "$@"; do
    shot=${spec%%=*}
    reference=${spec#*=}
    if [ "$pass" = own ] && [ "$shot" != "$reference" ]; then continue; fi
    if [ "$pass" = alias ] && [ "$shot" = "$reference" ]; then continue; fi
    if [ ! -f "$work/$shot" ]; then
      echo "run-session: the session wrote no $shot"
      failed=1
      continue
    fi
    if [ "${KINEMAX_UPDATE_GOLDEN:-0}" = 1 ] && [ "$shot" = "$reference" ]; then
      cp "$work/$shot" "$golden/$reference"
      echo "run-session: updated $golden/$reference"
    else
      compare_shot "$shot" "$reference"
    fi
  done
done
exit $failed
