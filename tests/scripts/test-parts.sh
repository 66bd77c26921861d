#!/usr/bin/env bash
# scripts/test runs every part and names each failed one at the end, against
# stand-ins for cmake, ctest, node and dpkg-query (first on PATH) in a copy
# of the scripts, so that nothing is built or installed:
#   - a plain build that fails does not stop the Greek and sanitizer parts,
#     and the summary names it;
#   - failed tests in one part are named the same way, and so is a failed
#     build of another variant;
#   - the browser build's sessions run last, and their failure is named;
#   - when every part passes the status is 0;
#   - scripts/greek and scripts/sanitize build their variant in its own
#     directory and hand their arguments to ctest.
#   test-parts.sh SCRIPTS_DIR
set -u
scripts="$(cd "${1:?usage: test-parts.sh SCRIPTS_DIR}" && pwd)"
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-test-parts.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/tree" "$work/bin"
cp -r "$scripts" "$work/tree/scripts"
# The format check lists the C++ files git tracks: here there are none.
git -C "$work/tree" init -q

# Every package counts as installed.
printf '#!/usr/bin/env bash\nprintf "install ok installed"\n' >"$work/bin/dpkg-query"
# cmake logs its calls and makes the build directory it configures;
# building the directory named in $work/fail-build fails.
cat >"$work/bin/cmake" <<STUB
#!/usr/bin/env bash
echo "cmake \$*" >>"$work/calls"
[ "\$3" = -B ] && mkdir -p "\$4"
if [ "\$1" = --build ] && [ "\$2" = "\$(cat "$work/fail-build" 2>/dev/null)" ]; then
  echo "stand-in build fails" >&2
  exit 2
fi
exit 0
STUB
# ctest logs where it runs and its arguments; it fails in the directory
# named in $work/fail-tests.
cat >"$work/bin/ctest" <<STUB
#!/usr/bin/env bash
echo "ctest in \$PWD: \$*" >>"$work/calls"
[ "\$PWD" != "\$(cat "$work/fail-tests" 2>/dev/null)" ]
STUB
# node logs the browser sessions it is asked to play; they fail while
# $work/fail-web exists.
cat >"$work/bin/node" <<STUB
#!/usr/bin/env bash
echo "node \$*" >>"$work/calls"
[ ! -e "$work/fail-web" ]
STUB
chmod +x "$work"/bin/*

tree="$work/tree"
failed=0
run() { # name expected-status build-that-fails tests-that-fail expected-summary
  : >"$work/calls"
  echo "$3" >"$work/fail-build"
  echo "$4" >"$work/fail-tests"
  (unset KINEMAX_BUILD_DIR KINEMAX_GREEK KINEMAX_SANITIZERS KINEMAX_GREEK_BUILD_DIR \
     KINEMAX_SANITIZE_BUILD_DIR KINEMAX_BUILD_TARGET KINEMAX_WEB KINEMAX_WEB_DIR \
     KINEMAX_WEB_LANGS
   PATH="$work/bin:$PATH" bash "$tree/scripts/test" >"$work/out" 2>"$work/err")
  local status=$?
  if [ $status -ne "$2" ]; then
    echo "$1: status $status, expected $2"; cat "$work/err"; failed=1
  fi
  for dir in build-greek build-asan; do
    [ "$tree/$dir" = "$3" ] && continue
    grep -q "^ctest in $tree/$dir: " "$work/calls" || {
      echo "$1: no tests run in $dir"; cat "$work/calls"; failed=1; }
  done
  local summary
  summary=$(grep '^test: failed: ' "$work/err")
  if [ "$summary" != "$5" ]; then
    echo "$1: summary '$summary', expected '$5'"; failed=1
  fi
}

run "plain build fails" 1 "$tree/build" "" "test: failed: the build"
grep -q "^ctest in $tree/build: " "$work/calls" && { echo "tests run after a failed build"; failed=1; }
run "Greek tests fail" 1 "" "$tree/build-greek" "test: failed: the tests in the Greek build"
run "sanitizer build fails" 1 "$tree/build-asan" "" "test: failed: the sanitizer build"
run "all pass" 0 "" "" ""
grep -q "^ctest in $tree/build: " "$work/calls" || { echo "the plain tests did not run"; failed=1; }
tail -1 "$work/calls" | grep -q "^node $tree/tests/web/sessions.js $tree/build-web/site$" || {
  echo "the browser sessions did not run last"; cat "$work/calls"; failed=1; }
touch "$work/fail-web"
run "browser sessions fail" 1 "" "" "test: failed: the browser build's sessions"
rm "$work/fail-web"
run "browser build fails" 1 "$tree/build-web/en" "" "test: failed: the browser build's sessions"
grep -q "^node " "$work/calls" && { echo "sessions played after a failed browser build"; failed=1; }

# The two variants alone, with arguments for ctest.
for variant in greek:build-greek:-DKINEMAX_LANG=1 sanitize:build-asan:-DKINEMAX_SANITIZE=ON; do
  IFS=: read -r script dir flag <<<"$variant"
  : >"$work/calls"
  : >"$work/fail-build"
  : >"$work/fail-tests"
  (unset KINEMAX_BUILD_DIR KINEMAX_GREEK_BUILD_DIR KINEMAX_SANITIZE_BUILD_DIR
   PATH="$work/bin:$PATH" bash "$tree/scripts/$script" -R Differential >"$work/out" 2>&1) || {
    echo "scripts/$script failed"; cat "$work/out"; failed=1; }
  grep -q "^cmake -S $tree -B $tree/$dir .*$flag" "$work/calls" || {
    echo "scripts/$script: not configured in $dir with $flag"; cat "$work/calls"; failed=1; }
  grep -qx "ctest in $tree/$dir: --output-on-failure -j[0-9]* -R Differential" "$work/calls" || {
    echo "scripts/$script: ctest not run in $dir with the arguments"; cat "$work/calls"; failed=1; }
done
exit $failed
