#!/usr/bin/env bash
# Runs a test script as an ordinary user in a D-Bus session of its own, as
# a desktop user has it: as root, the user nobody (mozc and a screen reader
# run as a user); otherwise the user running it. Whatever the script runs or
# reads (the test scripts, their helpers and the program) is first copied
# into a folder that user can reach, made here and removed at the end, so
# the checkout may be anywhere (root's home is mode 700). Every process
# the session left behind (a server its programs started) is ended.
# The script runs with SOINSU_SESSION set to that folder, a home and a
# runtime folder of the session's own in it (the session bus and what it
# starts have them too), and is given the copied program's path and the
# further arguments.
# usage: user_session.sh SCRIPT PROJECT1 [ARGUMENT...]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
script="$(basename "$1")"
program="$2"
shift 2

# /tmp itself: a private TMPDIR (a package build may set one) would shut the
# other user out.
state="$(mktemp -d -p /tmp soinsu-session.XXXXXX)"
cleanup() {
  # Processes that inherited the session's marker: those the session left.
  local pid
  for pid in $(grep -lzx "SOINSU_SESSION=$state" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
    kill "$pid" 2>/dev/null
  done
  rm -rf "$state"
}
trap cleanup EXIT
chmod 755 "$state"
mkdir -p "$state/tests/desktop" "$state/home" "$state/runtime"
chmod 700 "$state/runtime"
cp "$here"/*.sh "$here"/*.py "$state/tests/desktop/"
cp "$here/../lib.sh" "$here/../ahead.sh" "$state/tests/"
cp "$program" "$state/Project1"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if ! "${as_user[@]}" true 2>/dev/null; then
    echo "SKIP   : $script: this machine cannot switch from root to the user nobody (uid 65534)"
    echo "0 passed, 0 failed, 1 skipped"
    exit 0
  fi
  chown -R 65534:65534 "$state"
fi
export SOINSU_SESSION="$state" HOME="$state/home" XDG_RUNTIME_DIR="$state/runtime"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
# The whole session (its bus, the screen reader, speech, the input method,
# the program) ahead of other work, as a desktop's is: its priority is
# raised before the user is taken on, and the user keeps it.
. "$here/../ahead.sh"
"${ahead[@]}" "${as_user[@]}" dbus-run-session -- "$state/tests/desktop/$script" "$state/Project1" "$@"
