#!/usr/bin/env bash
# The installed package's own tests (debian/tests), run as Debian's CI runs
# them: autopkgtest installs the package on this machine (the null
# testbed, so it runs as root) and runs them; every test must pass, none
# be skipped.
# usage: autopkgtest.sh DEB DSC
set -uo pipefail
. "$(dirname "$0")/lib.sh"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

$as_root autopkgtest "$1" "$2" -- null >"$log" 2>&1
status=$?
sed -n '/@@@@ summary/,$p' "$log" | grep -v "^Get:\|^Fetched\|^Reading"
check "autopkgtest passes, nothing skipped" '[ "$status" -eq 0 ] && ! grep -q "SKIP" "$log"'
[ "$status" -eq 0 ] || tail -n 40 "$log"
finish
