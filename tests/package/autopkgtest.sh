#!/usr/bin/env bash
# The installed package's own tests (debian/tests), run as Debian's CI runs
# them: autopkgtest installs the package on this machine (the null
# testbed, so it runs as root) and runs them; every test must pass, none
# be skipped.
# usage: autopkgtest.sh DEB DSC
set -uo pipefail
. "$(dirname "$0")/../lib.sh"
needs_root "autopkgtest (it installs the package)"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

# It installs packages: another install beside it is waited for first, and
# one that starts meanwhile and collides with it is waited for and tried
# again once.
run() {
  wait_for_dpkg || echo "the package system stayed locked for ten minutes"
  $as_root autopkgtest "$1" "$2" -- null >"$log" 2>&1
}
run "$1" "$2"
status=$?
if [ "$status" -ne 0 ] && grep -E "aargh|Could not get lock|dpkg.*(lock|locked)" "$log" >/dev/null; then
  echo "autopkgtest collided with another install; trying again"
  run "$1" "$2"
  status=$?
fi
sed -n '/@@@@ summary/,$p' "$log" | grep -v "^Get:\|^Fetched\|^Reading"
[ "$status" -eq 0 ] && ! grep -q "SKIP" "$log"
check "autopkgtest passes, nothing skipped"
[ "$status" -eq 0 ] || tail -n 40 "$log"
finish
