#!/usr/bin/env bash
# The package builds bit for bit the same twice, as Debian's reproducible
# builds check it: reprotest builds the source package twice on this
# machine, varying the build path, the time, the umask, the locale, the time
# zone, the order in which the file system lists files, and more, and
# compares the packages. The unit suites are left out of these builds.
# usage: reproducible.sh DSC
set -uo pipefail
. "$(dirname "$0")/lib.sh"
dsc="$1"
store="$(mktemp -d)"
rmdir "$store"
trap '$as_root rm -rf "$store"' EXIT

(cd "$(dirname "$dsc")" && $as_root reprotest --store-dir="$store" \
  --variations=-all,+environment,+build_path,+kernel,+aslr,+num_cpus,+time,+fileordering,+home,+locales,+exec_path,+timezone,+umask \
  --auto-preset-expr '_.str_replace.build_command("dpkg-buildpackage", "DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage")' \
  "$(basename "$dsc")" -- null) >"$store.log" 2>&1
status=$?
tail -n 5 "$store.log"
[ "$status" -eq 0 ]
check "reprotest: two builds, varied, give the same packages"
[ "$status" -eq 0 ] || { grep -A20 "diffoscope" "$store.log" | head -40; }
rm -f "$store.log"
finish
