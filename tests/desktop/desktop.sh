#!/usr/bin/env bash
# The installed package on a desktop (X11, in x_session.sh): started from its
# menu entry as a desktop starts it, the window matched to the entry and
# carrying its icon, the tables and reports in the user's documents folder
# and nothing else written under $HOME but what Qt keeps; --help and
# --version without a display.
# usage: desktop.sh PACKAGE.deb
set -uo pipefail
. "$(dirname "$0")/../lib.sh"
deb="$1"

root="$(mktemp -d)"
home="$(mktemp -d)"
start_window_manager
trap 'kill $wm ${app:-} 2>/dev/null; rm -rf "$root" "$home"' EXIT
dpkg-deb -x "$deb" "$root"
export HOME="$home" PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$root/usr/share:/usr/share"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
entry="$root/usr/share/applications/org.soinsu.Soinsu.desktop"

env -u DISPLAY -u WAYLAND_DISPLAY soinsu --help | grep "^Usage: soinsu" >/dev/null
check "soinsu --help prints usage and exits 0 without a display"
env -u DISPLAY -u WAYLAND_DISPLAY soinsu --version >/dev/null
check "soinsu --version exits 0 without a display"
! soinsu --frobnicate 2>/dev/null
check "an unknown option is refused"

# Starts the menu entry as a desktop does and waits for its window.
launch() {
  gio launch "$entry" >/dev/null 2>&1 &
  win="$(timeout "$patience" xdotool search --sync --onlyvisible --name '^素因数分解$' | head -n 1)"
  app="$(xdotool getwindowpid "$win" 2>/dev/null)"
}
quit() {
  xdotool windowactivate --sync "$win" key alt+F4 # the close box
  wait_until ended "$app"
}

# No documents folder set: ~/Documents/素因数分解, created.
launch
[ -n "$win" ]
check "the menu entry starts the window"
folder="$home/Documents/素因数分解"
[ "$(readlink -f "/proc/$app/cwd")" = "$folder" ]
check "it works in ~/Documents/素因数分解 when no documents folder is set"
wm_class="$(xprop -id "$win" WM_CLASS | sed 's/.*, "\(.*\)"/\1/')"
[ "$wm_class" = "$(sed -n "s/^StartupWMClass=//p" "$entry")" ] && [ "$wm_class.desktop" = "$(basename "$entry")" ]
check "the window class is the menu entry's StartupWMClass"
xprop -id "$win" _NET_WM_ICON | grep "Icon (.* x .*)" >/dev/null
check "the window carries the program's icon"

# The input field has the focus at start.
xdotool windowactivate --sync "$win" >/dev/null 2>&1
xdotool type --delay 5 12
xdotool key Return
wait_until test -f "$folder/12.txt"
cmp -s <(printf "2 ) 12\r\n2 ) 6\r\n3\r\n12 = 2 \x81\x7e 2 \x81\x7e 3\r\n") "$folder/12.txt"
check "the report is written in the documents folder"
[ "$(stat -c %s "$folder/素数.txt")" = 811 ] && [ "$(stat -c %s "$folder/素数.dll")" = 65718 ]
check "the prime tables are kept beside it"
quit
others="$(cd "$home" && find . -type f ! -path "./Documents/素因数分解/*" ! -path "./.cache/*" ! -path "./.config/QtProject.conf")"
[ -z "$others" ] || echo "$others"
[ -z "$others" ]
check "nothing else is written under \$HOME but what Qt and fontconfig keep"

# A Japanese desktop's documents folder.
mkdir -p "$home/.config"
echo 'XDG_DOCUMENTS_DIR="$HOME/ドキュメント"' >"$home/.config/user-dirs.dirs"
launch
[ "$(readlink -f "/proc/$app/cwd")" = "$home/ドキュメント/素因数分解" ]
check "it works in ~/ドキュメント/素因数分解 on a Japanese desktop"
quit

# A documents folder the program cannot work in: from the menu, a box says
# so (and the program does not start); answered, it is gone.
echo 'XDG_DOCUMENTS_DIR="$HOME/blocked"' >"$home/.config/user-dirs.dirs"
echo "a file, not a folder" >"$home/blocked"
launch
box_program="$(readlink -f "/proc/$app/exe" 2>/dev/null)"
[ "$box_program" = "$root/usr/libexec/soinsu/soinsu-message" ]
check "an unusable documents folder is reported in a box from the menu"
xdotool windowactivate --sync "$win" key Return >/dev/null 2>&1
wait_until ended "$app"
! kill -0 "$app" 2>/dev/null
check "the box closes when answered"

finish
