#!/usr/bin/env bash
# The program with a Japanese input method switched on, as a Japanese user
# has it: fcitx5 with mozc, its state shared by every field. The number
# field takes the keys directly (123 typed and Enter factorise 123); the
# result list keeps the input method. mozc refuses to run as root: run as
# root, the session runs as the user nobody (user_session.sh). Run under
# x_session.sh.
# usage: input_method.sh PROJECT1
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$1"

if [ -z "${SOINSU_SESSION-}" ]; then
  exec "$here/user_session.sh" "$0" "$program"
fi

. "$here/../lib.sh"
mkdir -p "$HOME/.config/fcitx5" "$HOME/reports"
cat >"$HOME/.config/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
printf '[Behavior]\nShareInputState=All\n' >"$HOME/.config/fcitx5/config"

start_window_manager
fcitx5 --replace >"$SOINSU_SESSION/fcitx5.log" 2>&1 &
fcitx=$!
trap 'kill $app $fcitx $wm 2>/dev/null' EXIT
wait_until fcitx5-remote >/dev/null 2>&1

(cd "$HOME/reports" && QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx exec "$program") &
app=$!
win="$(timeout "$patience" xdotool search --sync --onlyvisible --name '^素因数分解$' | head -n 1)"
[ -n "$win" ]
check "the window opens"
xdotool windowactivate --sync "$win" >/dev/null 2>&1

# Switched on in the result list (mozc's first start takes some seconds),
# as a user who typed Japanese there; the state is shared with the field.
xdotool mousemove --window "$win" 220 130 click 1
fcitx5-remote -o
mozc_on() { [ "$(fcitx5-remote)" = 2 ]; }
wait_until mozc_on
[ "$(fcitx5-remote)" = 2 ] && [ "$(fcitx5-remote -n)" = mozc ]
check "the result list keeps the input method (mozc, on)"

# The field has the focus back, as after every press; typed and Enter.
xdotool mousemove --window "$win" 296 16 click 1
sleep 0.5
xdotool type --delay 50 123
xdotool key Return
wait_until test -f "$HOME/reports/123.txt"
cmp -s <(printf '3 ) 123\r\n41\r\n123 = 3 \x81\x7e 41\r\n') "$HOME/reports/123.txt"
check "with mozc on, 123 typed into the field and Enter factorise 123"
finish
