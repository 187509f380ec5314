#!/usr/bin/env bash
# The package builds bit for bit the same again, as Debian's reproducible
# builds check it: reprotest builds the source package once more on this
# machine, varying the build path, the time, the umask, the locale, the time
# zone, the number of processors, the order in which the file system lists
# files, and more, and compares its packages with those scripts/package
# built beside the source package (the control build). The unit suites are
# left out of this build: the packages do not depend on them.
# usage: reproducible.sh DSC
set -uo pipefail
. "$(dirname "$0")/../lib.sh"
needs_root "reprotest (it mounts a FUSE file system)"
dsc="$1"
store="$(mktemp -d)"
rmdir "$store"
control="$(mktemp -d)"
trap '$as_root rm -rf "$store"; rm -rf "$control"' EXIT
# Laid out as reprotest lays out a build's packages, times and all.
mkdir "$control/source-root"
cp -p "$(dirname "$dsc")"/*.deb "$control/source-root/"
touch -d@0 "$control" "$control/source-root" "$control"/source-root/*.deb

(cd "$(dirname "$dsc")" && $as_root reprotest --store-dir="$store" --control-build="$control" \
  --variations=-all,+environment,+build_path,+kernel,+aslr,+num_cpus,+time,+fileordering,+home,+locales,+exec_path,+timezone,+umask \
  --auto-preset-expr '_.str_replace.build_command("dpkg-buildpackage", "DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage")' \
  "$(basename "$dsc")" -- null) >"$store.log" 2>&1
status=$?
tail -n 5 "$store.log"
[ "$status" -eq 0 ]
check "reprotest: a varied build gives the same packages"
[ "$status" -eq 0 ] || { grep -A20 "diffoscope" "$store.log" | head -40; }
rm -f "$store.log"
finish
