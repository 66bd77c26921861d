#!/usr/bin/env bash
# Runs one end-to-end session: PROGRAM --headless --script SCRIPT in a fresh
# temporary directory, checks the exit status, then compares each listed
# screenshot pixel for pixel with its reference image.
#
#   run-session.sh --program P --script S --golden DIR --compare TOOL
#                  [--keep DIR] [--status N] [--arg A]...
#                  [--fixture-dir DIR [--fixture BUILDER] [--unchanged]]
#                  [--env NAME=VALUE]... [--all-shots PREFIX]
#                  [--before CMD]... [--after CMD]... [--expect-file FILE=EXPECTED]...
#                  [--golden-rename FROM=TO] SHOT[=REFERENCE]...
#
# SHOT is a file the script writes (relative to the temporary directory);
# it is compared with DIR/REFERENCE, which defaults to DIR/SHOT, so that two
# moments of a session can be shown to look exactly alike. --status is the
# expected exit status (1 by default: scripts end with the escape key).
# --arg passes one more argument to the program. A screenshot that differs
# is kept in the --keep directory (default: the current one) for
# inspection. With KINEMAX_UPDATE_GOLDEN=1 in the environment the
# screenshots become the reference images instead. --golden-rename FROM=TO
# replaces the first FROM in every reference name by TO, so that one script
# can be compared with the pictures of another language (kx_run_1.png with
# kx_greek_run_1.png); a shot stays its own reference under its new name.
#
# For programs that show where they are in the file system:
#   --fixture-dir DIR  the program runs in DIR, a fixed absolute path made
#                      afresh for the session and removed afterwards, so
#                      that the paths it shows are the same on every
#                      machine. Runs that name the same DIR take turns.
#   --fixture BUILDER  a bash script run in DIR first that fills it.
#   --unchanged        the tree in DIR (names, kinds and sizes) must be
#                      exactly as BUILDER left it when the session ends.
#   --env NAME=VALUE   one more environment variable for the program.
#   --all-shots PREFIX the session writes no PNG but the listed SHOTs, and
#                      every reference image named PREFIX*.png is listed.
# For programs whose work is a file:
#   --before CMD       a bash command run in the session's directory (with
#                      the --env variables, as the program) before
#                      the program (for instance to place a model file or a
#                      start-up file there).
#   --after CMD        a bash command run there after the program (for
#                      instance a batch run of the model the session saved).
#   --expect-file FILE=EXPECTED
#                      then FILE, which the program wrote in the directory
#                      it ran in, must hold exactly the bytes of EXPECTED
#                      (an absolute path, or one relative to the script's
#                      directory): a data file or a saved model, say.
# Every "@WORK@" in the script stands for the temporary directory, so that
# a program that changes its directory still writes its screenshots there;
# in --before and --after commands "@DATA@" is the directory holding the
# script, "@PROGRAM@" the program and "@WORK@" the temporary directory.
set -u

program= script= golden= compare= keep=$PWD status=1
fixture_dir= fixture= unchanged=0 all_shots=
args=() envs=() befores=() afters=() expects=() rename_from= rename_to=
while [ $# -gt 0 ]; do
  case "$1" in
    --program) program=$2; shift 2 ;;
    --script) script=$2; shift 2 ;;
    --golden) golden=$2; shift 2 ;;
    --compare) compare=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --status) status=$2; shift 2 ;;
    --arg) args+=("$2"); shift 2 ;;
    --fixture-dir) fixture_dir=$2; shift 2 ;;
    --fixture) fixture=$2; shift 2 ;;
    --unchanged) unchanged=1; shift ;;
    --env) envs+=("$2"); shift 2 ;;
    --all-shots) all_shots=$2; shift 2 ;;
    --before) befores+=("$2"); shift 2 ;;
    --after) afters+=("$2"); shift 2 ;;
    --expect-file) expects+=("$2"); shift 2 ;;
    --golden-rename) rename_from=${2%%=*}; rename_to=${2#*=}; shift 2 ;;
    --) shift; break ;;
    -*) echo "run-session: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
if [ -z "$program" ] || [ -z "$script" ] || [ -z "$golden" ] || [ -z "$compare" ]; then
  echo "run-session: --program, --script, --golden and --compare are needed" >&2
  exit 2
fi

case "$fixture_dir" in
  '' | /*/*) ;;
  *) echo "run-session: --fixture-dir needs an absolute path below the root" >&2; exit 2 ;;
esac
if [ -z "$fixture_dir" ] && { [ -n "$fixture" ] || [ "$unchanged" = 1 ]; }; then
  echo "run-session: --fixture and --unchanged need --fixture-dir" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kx-session.XXXXXX")
trap 'rm -rf "$work"' EXIT
script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
datadir=$(dirname "$script")
if [ -n "$fixture" ]; then
  fixture=$(cd "$(dirname "$fixture")" && pwd)/$(basename "$fixture")
fi
if grep -q '@WORK@' "$script"; then
  sed "s|@WORK@|$work|g" "$script" >"$work/session.script"
  script=$work/session.script
fi

# The tree as a sorted list of names with their kind, and the size of
# every file.
tree_listing() {
  (cd "$fixture_dir" && find . \( -type d -printf '%p d\n' \) -o -printf '%p %y %s\n' |
    LC_ALL=C sort)
}

# Runs that name the same fixture directory take turns through a lock file
# beside it. The holder removes the lock file when it is done, so none is
# left behind; a run that was waiting on the removed file then holds a lock
# nobody else can see, so it takes the lock again on whatever file the name
# now gives, until the file it holds is the one the name gives.
take_fixture_lock() {
  lock=$fixture_dir.lock
  while :; do
    exec 9>>"$lock"
    flock 9
    if [ "$lock" -ef /proc/self/fd/9 ]; then
      return
    fi
    exec 9>&-
  done
}

rundir=$work
if [ -n "$fixture_dir" ]; then
  take_fixture_lock
  trap 'rm -rf "$work" "$fixture_dir"; rm -f "$lock"' EXIT
  rm -rf "$fixture_dir"
  mkdir -p "$fixture_dir"
  if [ -n "$fixture" ] && ! (cd "$fixture_dir" && bash "$fixture"); then
    echo "run-session: the fixture $fixture failed"
    exit 1
  fi
  tree_listing >"$work/tree-before.txt"
  rundir=$fixture_dir
fi

# run_commands WHEN CMD...: each in the session's directory; 0 when all ran.
run_commands() {
  local when=$1 cmd
  shift
  for cmd in "$@"; do
    cmd=${cmd//@DATA@/$datadir}
    cmd=${cmd//@WORK@/$work}
    if ! (cd "$rundir" && env ${envs[@]+"${envs[@]}"} bash -c "${cmd//@PROGRAM@/$program}"); then
      echo "run-session: --$when $cmd failed"
      return 1
    fi
  done
}
run_commands before ${befores[@]+"${befores[@]}"} || exit 1

(cd "$rundir" && env ${envs[@]+"${envs[@]}"} \
  "$program" --headless --script "$script" ${args[@]+"${args[@]}"} 9>&-) \
  >"$work/stdout.txt" 2>"$work/stderr.txt"
rc=$?
if [ "$rc" -ne "$status" ]; then
  echo "run-session: $(basename "$script"): exit status $rc, expected $status"
  cat "$work/stdout.txt" "$work/stderr.txt"
  exit 1
fi

failed=0
mkdir -p "$keep"

if [ "$unchanged" = 1 ]; then
  tree_listing >"$work/tree-after.txt"
  if ! diff "$work/tree-before.txt" "$work/tree-after.txt"; then
    echo "run-session: the session changed the tree in $fixture_dir"
    failed=1
  fi
fi

# --after and --expect-file: the files the session left.
run_commands after ${afters[@]+"${afters[@]}"} || failed=1
for entry in ${expects[@]+"${expects[@]}"}; do
  file=${entry%%=*}
  expected=${entry#*=}
  case "$expected" in /*) ;; *) expected=$datadir/$expected ;; esac
  if [ ! -f "$rundir/$file" ]; then
    echo "run-session: the session left no $file"
    failed=1
    continue
  fi
  if [ "${KINEMAX_UPDATE_GOLDEN:-0}" = 1 ]; then
    cp "$rundir/$file" "$expected"
    echo "run-session: updated $expected"
  elif ! cmp -s "$expected" "$rundir/$file"; then
    echo "run-session: $file differs from $expected:"
    diff "$expected" "$rundir/$file" | head -20
    failed=1
  fi
done

# golden_name REFERENCE: its name in the golden directory.
golden_name() {
  if [ -n "$rename_from" ]; then
    echo "${1/"$rename_from"/"$rename_to"}"
  else
    echo "$1"
  fi
}

# --all-shots: the listed shots, the PNGs written and the reference images
# with the prefix must be the same set.
if [ -n "$all_shots" ]; then
  listed=$(for entry in "$@"; do echo "${entry%%=*}"; done | LC_ALL=C sort)
  named=$(for entry in "$@"; do golden_name "${entry#*=}"; done | LC_ALL=C sort -u)
  written=$(cd "$work" && ls -1 -- *.png 2>/dev/null | LC_ALL=C sort)
  references=$(cd "$golden" && ls -1 -- "$all_shots"*.png 2>/dev/null | LC_ALL=C sort)
  if [ "$listed" != "$written" ]; then
    echo "run-session: the session wrote" $written "but the shots are" $listed
    failed=1
  fi
  if [ "${KINEMAX_UPDATE_GOLDEN:-0}" != 1 ] && [ "$named" != "$references" ]; then
    echo "run-session: the reference images are" $references "but the shots name" $named
    failed=1
  fi
fi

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
  for entry in "$@"; do
    shot=${entry%%=*}
    reference=${entry#*=}
    if [ "$pass" = own ] && [ "$shot" != "$reference" ]; then continue; fi
    if [ "$pass" = alias ] && [ "$shot" = "$reference" ]; then continue; fi
    if [ ! -f "$work/$shot" ]; then
      echo "run-session: the session wrote no $shot"
      failed=1
      continue
    fi
    own=0
    [ "$shot" = "$reference" ] && own=1
    reference=$(golden_name "$reference")
    if [ "${KINEMAX_UPDATE_GOLDEN:-0}" = 1 ] && [ "$own" = 1 ]; then
      cp "$work/$shot" "$golden/$reference"
      echo "run-session: updated $golden/$reference"
    else
      compare_shot "$shot" "$reference"
    fi
  done
done
exit $failed
