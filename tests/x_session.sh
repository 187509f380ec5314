#!/usr/bin/env bash
# Runs a command in an X server of its own (Xvfb, 1024 x 768, 24 bits, or
# the screen SOINSU_SCREEN names, as 1600x1000x24), as xvfb-run does, but
# without racing for a display number: the server picks a free one itself
# (-displayfd), so runs started side by side never take the same. Where
# the machine assigns this run a range (SOINSU_DISPLAYS, as 100-199), the
# first of them that is free.
# The server runs ahead of other work where this runs as root (a higher
# priority), as a desktop's own does: a busy machine slows it, never
# starves it.
# usage: x_session.sh COMMAND [ARGUMENT...]
set -uo pipefail
. "$(dirname "$0")/ahead.sh"
state="$(mktemp -d)"
server=""
trap '[ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }; rm -rf "$state"' EXIT

# start_server [:N]: starts Xvfb (on display N, or one it picks) and waits
# until it is ready; fails when it stops first (N is taken).
start_server() {
  : >"$state/display"
  "${ahead[@]}" Xvfb "$@" -displayfd 3 -screen 0 "${SOINSU_SCREEN:-1024x768x24}" -nolisten tcp 3>"$state/display" 2>"$state/log" &
  server=$!
  for _ in $(seq 1200); do
    grep -q '^[0-9][0-9]*$' "$state/display" 2>/dev/null && return 0
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  wait "$server" 2>/dev/null
  server=""
  return 1
}

if [ -n "${SOINSU_DISPLAYS-}" ]; then
  first="${SOINSU_DISPLAYS%-*}" last="${SOINSU_DISPLAYS#*-}"
  for number in $(seq "$first" "$last"); do
    start_server ":$number" && break
  done
else
  start_server
fi
display="$(head -n 1 "$state/display" 2>/dev/null)"
if [ -z "$server" ] || [ -z "$display" ]; then
  echo "x_session.sh: Xvfb did not start${SOINSU_DISPLAYS:+ on any display of $SOINSU_DISPLAYS}:" >&2
  cat "$state/log" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
