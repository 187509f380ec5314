#!/usr/bin/env bash
# The keys as their readers find them: the help the launcher prints in each
# language and both manual pages, as built (their keys written in from
# dist/keys.txt), and the README, written by hand. Each manual page and
# each help names every key of the table (keys.list, as the build lists
# it) and no other, and the README names them all; each says how to quit
# and what a screen reader hears.
# usage: help.sh SOURCE_DIR SOINSU (the launcher as built, the pages beside it)
set -uo pipefail
. "$(dirname "$0")/../lib.sh"
top="$1"
launcher="$2"

# The keys of a manual page's keys section, one per line, sorted: the words
# of each tag line (.B or .BR) under it, quotes and separators gone.
page_keys() {
  awk -v section="$2" '
    /^\.SH / { inside = ($0 == ".SH " section); next }
    inside && tag { sub(/^\.BR? /, ""); gsub(/"/, ""); n = split($0, k, / *, */)
                    for (i = 1; i <= n; i++) if (k[i] != "") print k[i] }
    { tag = inside && $0 == ".TP" }
  ' "$1" | sort -u
}
# The keys of a help's keys section: its first column, up to two blanks (or
# the whole line, where the keys are too long to share one with their text).
help_keys() {
  env -u LC_MESSAGES -u LANGUAGE LC_ALL="$1" LANG="$1" sh "$launcher" --help | awk -v section="$2" '
    $0 == section { inside = 1; next }
    inside && /^$/ { inside = 0 }
    inside && /^  [^ ]/ && !/^  (To quit|終了する)/ {
      sub(/^  /, ""); sub(/   .*/, ""); sub(/ +$/, ""); n = split($0, k, /, /)
      for (i = 1; i <= n; i++) print k[i] }
  ' | sort -u
}
help_text() { env -u LC_MESSAGES -u LANGUAGE LC_ALL="$1" LANG="$1" sh "$launcher" --help; }

pages="$(dirname "$launcher")"
# The table's keys, as the build lists them (keys.list): each page and each
# help names them all and no other.
table="$(cut -f1 "$pages/keys.list" | sort -u)"
[ "$(wc -l <<<"$table")" -ge 10 ] && grep -qx "Shift+F10" <<<"$table" && grep -qx "Escape" <<<"$table"
check "the table lists the keys ($(wc -l <<<"$table") of them)"
for page in "soinsu.1:KEYS:English" "ja/soinsu.1:キー操作:Japanese"; do
  IFS=: read -r file section language <<<"$page"
  keys="$(page_keys "$pages/$file" "$section")"
  [ "$keys" = "$table" ]
  check "the $language page names every key of the table, and no other${keys:+}$(
    [ "$keys" = "$table" ] || printf ' (differs by: %s)' "$(comm -3 <(printf '%s\n' "$keys") <(printf '%s\n' "$table") | tr -d '\t' | tr '\n' ' ')")"
done
english="$table"
for language in C.UTF-8:Keys: ja_JP.UTF-8:キー操作:; do
  locale="${language%%:*}"
  keys="$(help_keys "$locale" "${language#*:}")"
  [ "$keys" = "$table" ]
  check "soinsu --help under $locale names every key of the table, and no other"
done
readme="$(tr '\n' ' ' <"$top/README.md" | sed 's/  */ /g')"
missing=""
while IFS= read -r key; do
  grep -qF -- "$key" <<<"$readme" || missing="$missing '$key'"
done <<<"$english"
[ -z "$missing" ]
check "the README names every key of the pages${missing:+ (not:$missing)}"

# How to quit, in each: the quit button, or closing the window.
grep -q "To quit, press the quit button, or close the window" "$pages/soinsu.1" &&
  grep -q "終了するには「終り」を押すか" "$pages/ja/soinsu.1" &&
  grep -q "To quit, press 終り (quit) or close the window" <<<"$(help_text C.UTF-8)" &&
  grep -q "終了するには「終り」を押すか、ウィンドウを閉じます" <<<"$(help_text ja_JP.UTF-8)" &&
  grep -qF "To quit, press 終り or close the window" <<<"$readme"
check "each says how to quit"
grep -q "^\.SH SCREEN READER" "$pages/soinsu.1" && grep -q "^\.SH スクリーンリーダー" "$pages/ja/soinsu.1" &&
  grep -q "^With a screen reader (Orca):" <<<"$(help_text C.UTF-8)" &&
  grep -q "^スクリーンリーダー (Orca):" <<<"$(help_text ja_JP.UTF-8)"
check "each manual page and help has a part for screen-reader users"

finish
