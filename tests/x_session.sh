#!/usr/bin/env bash
# Runs a command in an X server of its own (Xvfb, 1024 x 768, 24 bits), as
# xvfb-run does, but the server picks a free display number itself
# (-displayfd): runs started side by side never race for one.
# usage: x_session.sh COMMAND [ARGUMENT...]
set -uo pipefail
state="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display" 2>"$state/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$state"' EXIT
for _ in $(seq 1200); do
  grep -q '^[0-9][0-9]*$' "$state/display" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
display="$(head -n 1 "$state/display" 2>/dev/null)"
if [ -z "$display" ]; then
  echo "x_session.sh: Xvfb did not start:" >&2
  cat "$state/log" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
