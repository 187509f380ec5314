# Shared by the shell tests: counted checks and the closing count.
# Window titles are matched as UTF-8: a C locale would make the program set
# its legacy title property as Latin-1, which xdotool cannot match.
export LC_ALL=C.UTF-8
passed=0
failed=0
skipped=0
pass() { passed=$((passed + 1)); echo "PASS: $1"; }
fail() { failed=$((failed + 1)); echo "FAIL: $1"; }
# skip NAME: a check this machine cannot make, and why; it is never counted
# as passed. The line has Qt Test's form, so scripts/check lists and counts
# it with the suites' skipped rows.
skip() { skipped=$((skipped + 1)); echo "SKIP   : $1"; }
# CONDITION; check NAME: passes when the command just before it succeeded.
# The scripts run with pipefail: a condition that pipes into grep lets grep
# read to the end (grep >/dev/null, not grep -q), or the writer may die of
# SIGPIPE after the match and fail a check that held.
check() { if [ $? -eq 0 ]; then pass "$1"; else fail "$1"; fi; }
# Prints the count and fails the script when any check failed.
finish() {
  echo "$passed passed, $failed failed, $skipped skipped"
  [ "$failed" -eq 0 ]
}
# Prefix for the commands that need root (installing a package, FUSE):
# nothing as root, sudo for a user, never waiting for a password.
as_root=""
[ "$(id -u)" -eq 0 ] || as_root="sudo -n"
# needs_root NAME: skips the rest of the test, saying why, where it cannot
# run commands as root (sudo would ask for a password).
needs_root() {
  [ -z "$as_root" ] && return 0
  sudo -n true 2>/dev/null && return 0
  skip "$1: needs root, and sudo asks for a password here"
  finish
  exit 0
}
# Waits, up to ten minutes, until no apt-get or dpkg holds the package
# system's locks (another install running beside the tests).
wait_for_dpkg() {
  for _ in $(seq 600); do
    $as_root /usr/bin/python3 -c '
import fcntl, sys
for name in ("/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock"):
    with open(name, "a") as lock:
        try:
            fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            sys.exit(1)
' && return 0
    sleep 1
  done
  return 1
}
# How long any wait lasts at most, in seconds: long enough to end a hang,
# never reached by a slow but working machine (one kept busy by other
# work: at a load of 10 on two cores a window took over two minutes to
# come). xdotool's waits take it too.
patience=300
. "$(dirname "${BASH_SOURCE[0]}")/ahead.sh"
# wait_until COMMAND...: runs the command every tenth of a second until it
# succeeds, for $patience seconds at most.
wait_until() {
  local _
  for _ in $(seq $((patience * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# ended PID: the process is gone.
ended() { ! kill -0 "$1" 2>/dev/null; }
# Starts openbox and waits until it manages windows: a window mapped while
# it is still starting may never be managed. One that ends before it does
# (seen once, in a full run with every lane busy) says why and is started
# again, twice at most. Sets wm to its process id.
wm_manages() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep "window id" >/dev/null; }
wm_settled() { wm_manages || ended "$wm"; }
start_window_manager() {
  local started=$SECONDS log _
  log="$(mktemp)"
  for _ in 1 2 3; do
    "${ahead[@]}" openbox >"$log" 2>&1 &
    wm=$!
    wait_until wm_settled
    if wm_manages; then
      rm -f "$log"
      [ $((SECONDS - started)) -lt 10 ] || echo "openbox took $((SECONDS - started)) s to manage windows"
      return 0
    fi
    if ! ended "$wm"; then
      rm -f "$log"
      echo "openbox did not manage windows within $patience s"
      return 1
    fi
    echo "openbox ended before it managed windows:"
    cat "$log"
  done
  rm -f "$log"
  echo "openbox ended three times without managing windows"
  return 1
}
