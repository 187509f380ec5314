#!/usr/bin/env bash
# What a desktop test starts ahead of other work (tests/ahead.sh) is the
# process it ends: $! is the command itself, not a shell or wrapper around
# it, so killing it ends the server; and, as root, it runs at the higher
# priority.
set -uo pipefail
. "$(dirname "$0")/../lib.sh"

"${ahead[@]}" sleep 300 &
started=$!
wait_until test -r "/proc/$started/comm"
[ "$(cat "/proc/$started/comm")" = sleep ]
check "the process started ahead is the command itself"
kill "$started" 2>/dev/null
wait "$started" 2>/dev/null
! kill -0 "$started" 2>/dev/null
check "ending it ends the command"
if [ "$(id -u)" -eq 0 ]; then
  "${ahead[@]}" sleep 300 &
  started=$!
  wait_until test -r "/proc/$started/stat"
  [ "$(awk '{print $19}' "/proc/$started/stat")" -lt "$(awk '{print $19}' /proc/$$/stat)" ]
  check "as root, it runs ahead of the test (a nicer value below the test's)"
  kill "$started" 2>/dev/null
fi
finish
