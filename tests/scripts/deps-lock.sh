#!/usr/bin/env bash
# scripts/deps and the package manager's lock, against stand-ins for
# dpkg-query and apt-get (first on PATH), so nothing is installed:
#   - while another installation holds the lock it says that it waits, tries
#     again, and installs once the lock is free;
#   - when the lock stays taken it gives up after KINEMAX_LOCK_WAIT seconds
#     and says so;
#   - any other failure of apt-get ends it at once.
#   deps-lock.sh SCRIPTS_DIR
set -u
deps="$(cd "${1:?usage: deps-lock.sh SCRIPTS_DIR}" && pwd)/deps"
work=$(mktemp -d "${TMPDIR:-/tmp}/kx-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# Every package but cmake counts as installed.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
[ "${!#}" = cmake ] && exit 1
printf 'install ok installed'
STUB
# Fails with the lock message while $work/locked holds a number above 0,
# counting it down; else an install fails when $work/broken exists. Logs
# its calls.
cat >"$work/bin/apt-get" <<STUB
#!/usr/bin/env bash
echo "\$*" >>"$work/calls"
n=\$(cat "$work/locked" 2>/dev/null || echo 0)
if [ "\$n" -gt 0 ]; then
  echo \$((n - 1)) >"$work/locked"
  echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
if [ -e "$work/broken" ] && [ "\$1" = install ]; then
  echo "E: Unable to locate package cmake" >&2
  exit 100
fi
echo "apt-get \$1 done"
STUB
# Non-root runs go through sudo.
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work"/bin/*

failed=0
run() { # name expected-status lock-wait
  : >"$work/calls"
  PATH="$work/bin:$PATH" KINEMAX_LOCK_WAIT=$3 bash "$deps" >"$work/out" 2>"$work/err"
  local status=$?
  if [ $status -ne "$2" ]; then
    echo "$1: status $status, expected $2"
    cat "$work/out" "$work/err"
    failed=1
  fi
}
expect() { # name file pattern
  grep -q -- "$3" "$work/$2" || { echo "$1: no \"$3\" in $2:"; cat "$work/$2"; failed=1; }
}
calls() { # name expected-count
  local n
  n=$(wc -l <"$work/calls")
  [ "$n" -eq "$2" ] || { echo "$1: $n calls of apt-get, expected $2"; cat "$work/calls"; failed=1; }
}

echo 2 >"$work/locked"
run waits 0 60
expect waits err "Installing: cmake"
expect waits err "Waiting for another package installation to finish"
expect waits err "held by process 4242"
expect waits out "apt-get install done"
calls waits 4 # update twice refused, then update and install
[ "$(grep -c Waiting "$work/err")" -eq 1 ] || { echo "waits: said it waits more than once"; failed=1; }

echo 1000 >"$work/locked"
run gives-up 1 0
expect gives-up err "Gave up after waiting 0 s for the package manager's lock"
calls gives-up 1

rm -f "$work/locked"
touch "$work/broken"
run other-failure 1 60
expect other-failure out "Unable to locate package cmake"
calls other-failure 2 # update, then the install that fails
if grep -q Waiting "$work/err"; then
  echo "other-failure: waited for a lock nobody held"
  failed=1
fi
exit $failed
