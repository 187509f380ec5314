#!/usr/bin/env bash
# The installed program: its files where a desktop looks for them, accepted
# by the desktop-entry and AppStream validators, a Debian package with the
# right dependencies, and the launcher starting the window in the user's own
# data folder. Run under xvfb-run.
# usage: install.sh BUILD_DIR
set -uo pipefail
# Window titles are matched as UTF-8: a C locale would make the program set
# its legacy title property as Latin-1, which xdotool cannot match.
export LC_ALL=C.UTF-8
build="$1"
passed=0
failed=0
check() { if eval "$2"; then passed=$((passed + 1)); echo "PASS: $1"; else failed=$((failed + 1)); echo "FAIL: $1"; fi; }

stage="$(mktemp -d)"
home="$(mktemp -d)"
trap 'rm -rf "$stage" "$home"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
share="$stage/usr/share"
check "program in lib/soinsu" '[ -x "$stage/usr/lib/soinsu/Project1" ]'
check "launcher in bin" '[ -x "$stage/usr/bin/soinsu" ]'
check "menu entry accepted by desktop-file-validate" \
  'desktop-file-validate "$share/applications/org.soinsu.Soinsu.desktop"'
check "metainfo accepted by appstreamcli" \
  'appstreamcli validate --no-net "$share/metainfo/org.soinsu.Soinsu.metainfo.xml" >/dev/null'
check "icon in the hicolor theme" '[ -s "$share/icons/hicolor/scalable/apps/org.soinsu.Soinsu.svg" ]'

# The launcher starts the window in the user's data folder, and creates it.
HOME="$home" XDG_DATA_HOME= "$stage/usr/bin/soinsu" &
app=$!
win="$(timeout 20 xdotool search --sync --onlyvisible --name '^素因数分解$' | head -n 1)"
check "installed program shows its window" '[ -n "$win" ]'
check "working folder is the user's data folder" \
  '[ "$(readlink -f "/proc/$app/cwd")" = "$(readlink -f "$home/.local/share/soinsu")" ]'
kill "$app"
wait "$app" 2>/dev/null

(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/soinsu_*.deb | head -n 1)"
depends="$(dpkg-deb --field "$deb" Depends)"
for dep in libqt6widgets6 qt6-qpa-plugins fonts-ipafont-gothic; do
  check "package depends on $dep" 'grep -q "$dep" <<<"$depends"'
done
contents="$(dpkg-deb --contents "$deb")"
check "package holds the program, launcher, entry, icon and metainfo" \
  'grep -q "./usr/lib/soinsu/Project1" <<<"$contents" && grep -q "./usr/bin/soinsu" <<<"$contents" &&
   grep -q "applications/org.soinsu.Soinsu.desktop" <<<"$contents" &&
   grep -q "hicolor/scalable/apps/org.soinsu.Soinsu.svg" <<<"$contents" &&
   grep -q "metainfo/org.soinsu.Soinsu.metainfo.xml" <<<"$contents"'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
