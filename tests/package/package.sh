#!/usr/bin/env bash
# The Debian packages as a distribution would take them: built by
# scripts/package from the sources alone, source and binary accepted by
# lintian (no error, no warning), the unit suites run in the build, the
# binary holding its files, stripped and hardened, its dependencies and
# manual pages as a Debian system wants them, and its version the one CMake
# holds, released no later than its commit.
# usage: package.sh SOURCE_DIR
set -uo pipefail
top="$1"
. "$top/tests/lib.sh"

deb="$("$top/scripts/package" | tail -n 1)"
[ -f "$deb" ]
check "scripts/package builds a package"
[ -f "$deb" ] || { finish; exit 1; }

out="$(dirname "$deb")"
version="$("$top/scripts/version")"
dsc="$out/soinsu_$version.dsc"
tarball="$out/soinsu_$version.tar.xz"
[ -f "$dsc" ] && [ -f "$tarball" ]
check "the source package (.dsc and tarball) is beside it"
listing="$(tar -tJf "$tarball")"
! grep -qE "^soinsu-$version/(build|run|\.git|obj-[^/]*)/|CMakeCache|\.o\$" <<<"$listing" &&
   grep -q "^soinsu-$version/debian/tests/control\$" <<<"$listing"
check "the source tarball holds the sources alone"
grep -q "100% tests passed, 0 tests failed out of" "$out/build.log"
check "the build ran the unit suites"
# A package is built as an ordinary user: rows that need root skip there
# (scripts/check runs them as root). Each is shown, never counted as passed.
sed -n 's/^SKIP   : /SKIP   : in the package build: /p' "$out/build.log"

lintian_out="$(lintian --pedantic -I -E --display-experimental --fail-on error,warning \
  "$out/soinsu_${version}_"*.changes 2>/dev/null)"
status=$?
[ -z "$lintian_out" ] || echo "$lintian_out"
[ "$status" -eq 0 ]
check "lintian --pedantic on the source and binary packages: no error or warning"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/soinsu usr/libexec/soinsu/Project1 usr/libexec/soinsu/soinsu-message usr/share/doc/soinsu/copyright \
  usr/share/doc/soinsu/changelog.gz usr/share/doc/soinsu/README.md.gz usr/share/man/man1/soinsu.1.gz usr/share/man/ja/man1/soinsu.1.gz \
  usr/share/applications/org.soinsu.Soinsu.desktop usr/share/metainfo/org.soinsu.Soinsu.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/org.soinsu.Soinsu.svg usr/share/icons/hicolor/48x48/apps/org.soinsu.Soinsu.png; do
  [ -s "$root/$file" ]
  check "package holds /$file"
done
program="$root/usr/libexec/soinsu/Project1"
file "$program" | grep ", stripped" >/dev/null
check "the program is stripped"
readelf -d "$program" | grep "BIND_NOW" >/dev/null
check "the program is linked with BIND_NOW"
readelf --dyn-syms -W "$program" | grep "__stack_chk_fail" >/dev/null
check "the program has the stack protector"
readelf --dyn-syms -W "$program" | grep "_chk@" >/dev/null
check "the program has _FORTIFY_SOURCE checks"
copyright="$root/usr/share/doc/soinsu/copyright"
head -n 1 "$copyright" | grep -q "copyright-format/1.0" && grep -q "^License: Expat" "$copyright" &&
   ! grep -q "^License: MIT" "$copyright"
check "the copyright file is machine-readable and Expat (MIT)"
grep -A2 "^Files: dist/org.soinsu.Soinsu.metainfo.xml.in" "$copyright" | grep "^License: FSFAP" >/dev/null &&
   grep -q "<metadata_license>FSFAP</metadata_license>" "$top/dist/org.soinsu.Soinsu.metainfo.xml.in"
check "the copyright file gives the metainfo's licence, FSFAP"

depends="$(dpkg-deb --field "$deb" Depends)"
recommends="$(dpkg-deb --field "$deb" Recommends)"
grep -q libqt6widgets6 <<<"$depends"
check "package depends on Qt's widgets"
grep -q "fonts-ipafont-gothic | fonts-noto-cjk" <<<"$depends"
check "package depends on a Japanese font, IPA or Noto"
! grep -q qt6-translations-l10n <<<"$depends" && grep -q qt6-translations-l10n <<<"$recommends"
check "Qt's Japanese texts are recommended, not required"
! grep -q qt6-qpa-plugins <<<"$depends"
check "package needs no qt6-qpa-plugins"
grep -q qt6-wayland <<<"$recommends"
check "package recommends qt6-wayland"
# What CMakeLists.txt needs is what the source package asks for.
cmake_min="$(sed -n 's/^cmake_minimum_required(VERSION \([0-9.]*\)).*/\1/p' "$top/CMakeLists.txt")"
qt_min="$(sed -n 's/^find_package(Qt6 \([0-9.]*\) .*/\1/p' "$top/CMakeLists.txt")"
build_depends="$(sed -n '/^Build-Depends:/,/^[A-Z][A-Za-z-]*: /p' "$top/debian/control")"
grep -q "cmake (>= $cmake_min)" <<<"$build_depends" && grep -q "qt6-base-dev (>= $qt_min)" <<<"$build_depends"
check "Build-Depends asks for CMake $cmake_min and Qt $qt_min, as CMakeLists.txt does"
dpkg-deb --field "$deb" Maintainer | grep "soinsu developers <.*@soinsu.org>" >/dev/null
check "the maintainer is the project's own"

appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/org.soinsu.Soinsu.metainfo.xml" >/dev/null
check "metainfo passes appstreamcli validate --pedantic"
desktop-file-validate "$root/usr/share/applications/org.soinsu.Soinsu.desktop"
check "menu entry passes desktop-file-validate"
! grep -rqi "example\.\(org\|com\)" "$root"/usr/share "$top/debian"
check "no placeholder address anywhere"

composed="$(mktemp -d)"
appstreamcli compose --no-net --result-root="$composed" --origin=soinsu "$root" >/dev/null 2>&1
zcat "$composed"/usr/share/swcatalog/xml/soinsu.xml.gz | grep "<developer_name>" >/dev/null
check "the software centre's entry names its developer"
rm -rf "$composed"

# The manual pages, English and Japanese: lint-clean, lines within 80
# bytes, the English one whole in a C locale. The usage line is written
# three times (the launcher's --help and each page's synopsis): all say the
# same, in either language.
usage() { env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE LC_ALL="$1" "$root/usr/bin/soinsu" --help | head -n 1 | sed 's/^[^:]*: //'; }
synopsis() { mandoc -Tutf8 "$1" | sed 's/.\x08//g' | awk 'f && NF { sub(/^ +/, ""); print; exit } /^(SYNOPSIS|書式)/ { f = 1 }'; }
[ "$(usage ja_JP.UTF-8)" = "$(usage C.UTF-8)" ] && grep -F -- "-h | --help | -V | --version" >/dev/null <<<"$(usage C.UTF-8)"
check "soinsu --help gives one usage line in English and Japanese, every option in it"
for page in man1 ja/man1; do
  source="$(mktemp --suffix=.1)" # mandoc reads the section from the name
  zcat "$root/usr/share/man/$page/soinsu.1.gz" >"$source"
  [ -z "$(mandoc -Tlint -W warning "$source")" ]
  check "man/$page: mandoc -Tlint -W warning is clean"
  [ -z "$(LC_ALL=C awk "length(\$0) > 80" "$source")" ]
  check "man/$page: no line longer than 80 bytes"
  [ "$(synopsis "$source")" = "$(usage C.UTF-8)" ]
  check "man/$page: the synopsis is the usage line soinsu --help prints"
  rm -f "$source"
done
english="$(zcat "$root/usr/share/man/man1/soinsu.1.gz")"
! LC_ALL=C grep -q "[^ -~]" <<<"$english"
check "the English page is plain ASCII, whole in a C locale"
[ -z "$(LC_ALL=C MANWIDTH=80 man -l "$root/usr/share/man/man1/soinsu.1.gz" 2>&1 >/dev/null)" ]
check "the English page renders in a C locale without a warning"

# One version everywhere: CMake's.
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ]
check "the package's version is CMake's ($version)"
[ "$(cd "$top" && dpkg-parsechangelog -S Version)" = "$version" ]
check "the changelog's version is CMake's"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.soinsu.Soinsu.metainfo.xml"
check "the metainfo's release is CMake's"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/soinsu" --version)" = "soinsu $version" ]
check "soinsu --version prints CMake's version"
for page in man1 ja/man1; do
  zcat "$root/usr/share/man/$page/soinsu.1.gz" | grep "^\.TH .*\"soinsu $version\"" >/dev/null
  check "man/$page: the version is CMake's"
done
# A release is dated when it is made: the changelog's entry no later than
# the commit that wrote it (or now, before it is committed). A date ahead
# would become the build's reference time, and builds would differ.
released="$(date -d "$(dpkg-parsechangelog -l "$top/debian/changelog" -S Date)" +%s)"
committed="$(date +%s)"
if git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
  git -C "$top" diff --quiet HEAD -- debian/changelog 2>/dev/null; then
  committed="$(git -C "$top" log -1 --format=%ct -- debian/changelog)"
fi
[ "$released" -le "$committed" ]
check "the changelog's entry is dated no later than its commit"

finish
