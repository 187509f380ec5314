#!/usr/bin/env bash
# The program as a screen reader meets it, on X11 (in x_session.sh) or
# natively on Wayland (under weston's headless backend, where xdotool cannot
# reach): screen_reader.py drives it over the AT-SPI bus. Run inside
# dbus-run-session.
# usage: screen_reader.sh x11|wayland PROJECT1
set -uo pipefail
here="$(dirname "$0")"
. "$here/../lib.sh"
mode="$1"
program="$2"

work="$(mktemp -d)"
runtime="$(mktemp -d)"
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work" "$runtime"' EXIT

# The accessibility bus, and Qt on it without a running screen reader.
"${ahead[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

if [ "$mode" = wayland ]; then
  "${ahead[@]}" weston --backend=headless-backend.so --socket=soinsu-test >"$runtime/weston.log" 2>&1 &
  pids+=($!)
  wait_until test -S "$runtime/soinsu-test"
  [ -S "$runtime/soinsu-test" ]
  check "weston runs headless"
  unset DISPLAY
  export WAYLAND_DISPLAY=soinsu-test XDG_SESSION_TYPE=wayland WAYLAND_DEBUG=client
else
  start_window_manager
  pids+=("$wm")
fi

(cd "$work" && exec "$program") 2>"$runtime/program.log" &
app=$!
pids+=("$app")

/usr/bin/python3 "$here/screen_reader.py" "$work"
check "a screen reader can use the window ($mode)"
if [ "$mode" = wayland ]; then
  grep -q "set_app_id(\"org.soinsu.Soinsu\")" "$runtime/program.log"
  check "the window is a native Wayland window named after the menu entry"
fi
kill "$app" 2>/dev/null
finish
