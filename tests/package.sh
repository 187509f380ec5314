#!/usr/bin/env bash
# The Debian package as a distribution would take it: built by
# scripts/package, accepted by lintian (no error, no warning), holding its
# files, stripped and hardened, and its version the one CMake holds.
# usage: package.sh SOURCE_DIR
set -uo pipefail
top="$1"
. "$top/tests/lib.sh"

deb="$("$top/scripts/package" | tail -n 1)"
check "scripts/package builds a package" '[ -f "$deb" ]'
[ -f "$deb" ] || { finish; exit 1; }

lintian_out="$(lintian --pedantic -I --fail-on error,warning "$deb" 2>/dev/null)"
status=$?
[ -z "$lintian_out" ] || echo "$lintian_out"
check "lintian --pedantic -I reports no error or warning" '[ "$status" -eq 0 ]'

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/soinsu usr/libexec/soinsu/Project1 usr/share/doc/soinsu/copyright \
  usr/share/doc/soinsu/changelog.gz usr/share/man/man1/soinsu.1.gz \
  usr/share/applications/org.soinsu.Soinsu.desktop usr/share/metainfo/org.soinsu.Soinsu.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/org.soinsu.Soinsu.svg usr/share/icons/hicolor/48x48/apps/org.soinsu.Soinsu.png; do
  check "package holds /$file" '[ -s "$root/$file" ]'
done
program="$root/usr/libexec/soinsu/Project1"
check "the program is stripped" 'file "$program" | grep -q ", stripped"'
check "the program is linked with BIND_NOW" 'readelf -d "$program" | grep "BIND_NOW" >/dev/null'
check "the program has the stack protector" 'readelf --dyn-syms -W "$program" | grep "__stack_chk_fail" >/dev/null'
check "the program has _FORTIFY_SOURCE checks" 'readelf --dyn-syms -W "$program" | grep "_chk@" >/dev/null'
check "the copyright file is machine-readable and MIT" \
  'head -n 1 "$root/usr/share/doc/soinsu/copyright" | grep -q "copyright-format/1.0" &&
   grep -q "^License: MIT" "$root/usr/share/doc/soinsu/copyright"'

depends="$(dpkg-deb --field "$deb" Depends)"
for dep in libqt6widgets6 fonts-ipafont-gothic qt6-translations-l10n; do
  check "package depends on $dep" 'grep -q "$dep" <<<"$depends"'
done
check "package needs no qt6-qpa-plugins" '! grep -q qt6-qpa-plugins <<<"$depends"'
check "package recommends qt6-wayland" 'dpkg-deb --field "$deb" Recommends | grep -q qt6-wayland'
check "the maintainer is the project's own" 'dpkg-deb --field "$deb" Maintainer | grep -q "soinsu developers <.*@soinsu.org>"'

check "metainfo passes appstreamcli validate --pedantic" \
  'appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/org.soinsu.Soinsu.metainfo.xml" >/dev/null'
check "menu entry passes desktop-file-validate" \
  'desktop-file-validate "$root/usr/share/applications/org.soinsu.Soinsu.desktop"'
check "no placeholder address anywhere" '! grep -rqi "example\.\(org\|com\)" "$root"/usr/share "$top/debian"'

# One version everywhere: CMake's.
version="$(sed -n 's/^project(Soinsu VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")"
check "the package's version is CMake's ($version)" '[ "$(dpkg-deb --field "$deb" Version)" = "$version" ]'
check "the changelog's version is CMake's" \
  '[ "$(cd "$top" && dpkg-parsechangelog -S Version)" = "$version" ]'
check "the metainfo's release is CMake's" \
  'grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.soinsu.Soinsu.metainfo.xml"'
check "soinsu --version prints CMake's version" '[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/soinsu" --version)" = "soinsu $version" ]'
check "the man page's version is CMake's" 'zcat "$root/usr/share/man/man1/soinsu.1.gz" | grep -q "soinsu $version"'

finish
