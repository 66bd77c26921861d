#!/usr/bin/env bash
# The layering check finds what it should: run on a fixture tree with
# planted violations it must fail and name exactly those in expected.txt.
set -u
here=$(cd "$(dirname "$0")" && pwd)
out=$(bash "$here/check-includes.sh" "$here/fixture/src")
status=$?
if [ $status -ne 1 ]; then
  echo "the check ended with status $status on the fixture, expected 1"
  exit 1
fi
diff <(echo "$out") "$here/fixture/expected.txt" || exit 1
