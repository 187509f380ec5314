#!/usr/bin/env bash
# The launcher's choice of working folder: the documents folder of
# user-dirs.dirs with its name kept byte for byte, a relative one ignored,
# ~/Documents where none is set, and no HOME refused with nothing created; a
# folder it cannot work in reported where the user sees it. The program it
# starts is stood in for by one that notes its folder, its error box by one
# that notes its text.
# usage: launcher.sh SOINSU (the configured launcher)
set -uo pipefail
. "$(dirname "$0")/../lib.sh"
# Each check sets the language it means: one the caller chose (reprotest's
# varied builds set LANGUAGE) would come first.
unset LANGUAGE LC_MESSAGES LANG

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/libexec/soinsu"
cp "$1" "$root/bin/soinsu"
chmod +x "$root/bin/soinsu"
printf '#!/bin/sh\npwd -P >"$SOINSU_FOLDER_SEEN"\n' >"$root/libexec/soinsu/Project1"
printf '#!/bin/sh\nprintf "%%s" "$1" >"$SOINSU_BOX_SEEN"\n' >"$root/libexec/soinsu/soinsu-message"
chmod +x "$root/libexec/soinsu/Project1" "$root/libexec/soinsu/soinsu-message"
export SOINSU_FOLDER_SEEN="$root/seen" SOINSU_BOX_SEEN="$root/box"
# The stand-in needs no display, but the launcher asks for one.
export QT_QPA_PLATFORM=offscreen

# Starts the launcher with a fresh home whose user-dirs.dirs holds the
# line given (none when empty), from an empty folder; prints the folder the
# program was started in.
folder_for() {
  local home="$root/home"
  rm -rf "$home" "$root/cwd" "$SOINSU_FOLDER_SEEN"
  mkdir -p "$home/.config" "$root/cwd"
  [ -z "$1" ] || printf '%s\n' "$1" >"$home/.config/user-dirs.dirs"
  (cd "$root/cwd" && HOME="$home" XDG_CONFIG_HOME= "$root/bin/soinsu") && cat "$SOINSU_FOLDER_SEEN"
}
expect() { # NAME LINE FOLDER (under the home)
  local seen
  seen="$(folder_for "$2")"
  if [ "$seen" = "$root/home/$3/素因数分解" ] && [ -z "$(ls -A "$root/cwd")" ]; then
    pass "$1"
  else
    fail "$1: started in '$seen'"
  fi
}

expect "no user-dirs.dirs: ~/Documents" "" "Documents"
expect "a Japanese desktop's folder" 'XDG_DOCUMENTS_DIR="$HOME/ドキュメント"' "ドキュメント"
expect "two blanks in a row are kept" 'XDG_DOCUMENTS_DIR="$HOME/My  Docs"' "My  Docs"
expect "an escaped backslash is one backslash" 'XDG_DOCUMENTS_DIR="$HOME/a\\cb"' 'a\cb'
expect "an escaped quote and dollar are kept" 'XDG_DOCUMENTS_DIR="$HOME/\"$x\""' '"$x"'
mkdir -p "$root/home/DocX"
expect "a star is a star" 'XDG_DOCUMENTS_DIR="$HOME/Doc*"' 'Doc*'
expect "bytes that are not UTF-8 are kept" "$(printf 'XDG_DOCUMENTS_DIR="$HOME/\351t\351"')" "$(printf '\351t\351')"
expect "the last line wins" "$(printf 'XDG_DOCUMENTS_DIR="$HOME/first"\nXDG_DOCUMENTS_DIR="$HOME/second"')" "second"
expect "a relative folder is ignored" 'XDG_DOCUMENTS_DIR="docs"' "Documents"
expect "a folder unquoted is ignored" 'XDG_DOCUMENTS_DIR=$HOME/docs' "Documents"
expect "the home folder itself means ~/Documents" 'XDG_DOCUMENTS_DIR="$HOME/"' "Documents"
seen="$(cd "$root" && HOME="$root/home/" XDG_CONFIG_HOME= "$root/bin/soinsu" && cat "$SOINSU_FOLDER_SEEN")"
[ "$seen" = "$root/home/Documents/素因数分解" ]
check "so it does when HOME ends in a slash"
rm -f "$root/home/.config/user-dirs.dirs"
mkfifo "$root/home/.config/user-dirs.dirs"
seen="$(cd "$root" && HOME="$root/home" XDG_CONFIG_HOME= timeout 120 "$root/bin/soinsu" && cat "$SOINSU_FOLDER_SEEN")"
[ "$seen" = "$root/home/Documents/素因数分解" ]
check "a FIFO at user-dirs.dirs is not read"
rm -f "$root/home/.config/user-dirs.dirs"
expect "an absolute folder" "XDG_DOCUMENTS_DIR=\"$root/home/elsewhere\"" "elsewhere"

# XDG_CONFIG_HOME, where set to a folder, holds user-dirs.dirs.
mkdir -p "$root/config"
echo 'XDG_DOCUMENTS_DIR="$HOME/from config"' >"$root/config/user-dirs.dirs"
rm -f "$SOINSU_FOLDER_SEEN"
(cd "$root" && HOME="$root/home" XDG_CONFIG_HOME="$root/config" "$root/bin/soinsu")
[ "$(cat "$SOINSU_FOLDER_SEEN")" = "$root/home/from config/素因数分解" ]
check "XDG_CONFIG_HOME is read"

# Without a home there is no documents folder: a message, and nothing made.
for home in unset "" relative; do
  rm -f "$SOINSU_FOLDER_SEEN"
  rm -rf "$root/cwd" && mkdir "$root/cwd"
  if [ "$home" = unset ]; then
    message="$(cd "$root/cwd" && env -u HOME "$root/bin/soinsu" 2>&1)"
  else
    message="$(cd "$root/cwd" && HOME="$home" "$root/bin/soinsu" 2>&1)"
  fi
  status=$?
  [ "$status" -ne 0 ] && grep -q "HOME" <<<"$message" && [ ! -e "$SOINSU_FOLDER_SEEN" ] && [ -z "$(ls -A "$root/cwd")" ] && [ ! -e /Documents ]
  check "HOME ${home:-empty}: refused with a message, nothing made"
done

# Help in the user's language, as gettext chooses it: LANGUAGE (but not
# under the C or POSIX locale, or none), then LC_ALL, then LC_MESSAGES, then
# LANG.
help_for() { env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE "$@" "$root/bin/soinsu" --help | head -n 1; }
[ "$(help_for LANG=ja_JP.UTF-8)" = "使い方: soinsu [-h | --help | -V | --version]" ]
check "--help in Japanese under LANG=ja_JP.UTF-8"
[ "$(help_for LANG=ja_JP.UTF-8 LC_MESSAGES=en_GB.UTF-8)" = "Usage: soinsu [-h | --help | -V | --version]" ] &&
  [ "$(help_for LANG=C LC_MESSAGES=ja_JP.UTF-8)" = "使い方: soinsu [-h | --help | -V | --version]" ]
check "--help follows LC_MESSAGES before LANG"
[ "$(help_for LC_ALL=C.UTF-8 LC_MESSAGES=ja_JP.UTF-8)" = "Usage: soinsu [-h | --help | -V | --version]" ]
check "--help follows LC_ALL before both"
[ "$(help_for LANGUAGE=en LANG=ja_JP.UTF-8)" = "Usage: soinsu [-h | --help | -V | --version]" ] &&
  [ "$(help_for LANGUAGE=fr:ja:en LANG=en_US.UTF-8)" = "使い方: soinsu [-h | --help | -V | --version]" ] &&
  [ "$(help_for LANGUAGE=en_GB:ja LANG=ja_JP.UTF-8)" = "Usage: soinsu [-h | --help | -V | --version]" ]
check "--help follows LANGUAGE before the locale, the first language it speaks"
for locale in C POSIX ""; do
  [ "$(help_for LANGUAGE=ja ${locale:+LANG=$locale})" = "Usage: soinsu [-h | --help | -V | --version]" ]
  check "--help ignores LANGUAGE under the ${locale:-unset} locale, as gettext does"
done
for locale in C.UTF-8 C.utf8 en_US.UTF-8; do
  [ "$(help_for LANGUAGE=ja LANG=$locale)" = "使い方: soinsu [-h | --help | -V | --version]" ]
  check "--help follows LANGUAGE under $locale, as gettext does"
done

# Without a display: a message and status 1, not Qt's abort.
message="$(cd "$root" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$root/home" "$root/bin/soinsu" 2>&1)"
status=$?
[ "$status" -eq 1 ] && [ "$message" = "soinsu: there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)" ]
check "without a display: refused with a message, status 1"

# A documents folder the program cannot work in: the launcher says so, with
# the folder's name as it is and why, in the user's language; in a box as
# well when started from a menu (stderr no terminal, a display there).
unusable() { # NAME SETUP WHY_ENGLISH WHY_JAPANESE
  local home="$root/home" message status english="$3" japanese="$4"
  rm -rf "$home" "$SOINSU_FOLDER_SEEN" "$SOINSU_BOX_SEEN"
  mkdir -p "$home/.config"
  echo 'XDG_DOCUMENTS_DIR="$HOME/書類 docs"' >"$home/.config/user-dirs.dirs"
  (cd "$home" && eval "$2")
  message="$(cd "$root" && HOME="$home" XDG_CONFIG_HOME= DISPLAY=:99 QT_QPA_PLATFORM= "$root/bin/soinsu" 2>&1 >/dev/null)"
  status=$?
  [ "$status" -eq 1 ] && [ ! -e "$SOINSU_FOLDER_SEEN" ] &&
     [ "$message" = "soinsu: cannot work in the folder $home/書類 docs/素因数分解: $english (the documents folder is chosen by XDG_DOCUMENTS_DIR in user-dirs.dirs)" ]
  check "$1: refused, the folder named, why and what to do"
  [ "$(cat "$SOINSU_BOX_SEEN" 2>/dev/null)" = "${message#soinsu: }" ]
  check "$1: the same in a box, started from a menu"
  rm -f "$SOINSU_BOX_SEEN"
  message="$(cd "$root" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME= LANG=ja_JP.UTF-8 LC_ALL= "$root/bin/soinsu" 2>&1)"
  [ "$message" = "soinsu: 作業フォルダー $home/書類 docs/素因数分解 を使えません: $japanese (ドキュメントフォルダーは user-dirs.dirs の XDG_DOCUMENTS_DIR で選べます)" ] && [ ! -e "$SOINSU_BOX_SEEN" ]
  check "$1: in Japanese under a Japanese locale, no box without a display"
}
# Each says what to do, as the window does of a report it cannot save.
docs="$root/home/書類 docs"
unusable "documents folder a file" 'echo x >"書類 docs"' \
  "it is a file, not a folder; move the file $docs or rename it" \
  "フォルダーではなくファイルです。ファイル $docs を移すか、名前を変えてください"
unusable "documents folder a dangling symlink" 'ln -s nowhere "書類 docs"' \
  "it is a symbolic link to nothing; remove the link $docs or make what it points to" \
  "指す先のないシンボリックリンクです。リンク $docs を消すか、指す先を作ってください"
unusable "素因数分解 a file" 'mkdir "書類 docs" && echo x >"書類 docs/素因数分解"' \
  "it is a file, not a folder; move the file $docs/素因数分解 or rename it" \
  "フォルダーではなくファイルです。ファイル $docs/素因数分解 を移すか、名前を変えてください"
if [ "$(id -u)" -ne 0 ]; then
  unusable "documents folder read-only" 'mkdir "書類 docs" && chmod 555 "書類 docs"' \
    "it may not be written to; allow writing to $docs" \
    "書き込みが許可されていません。$docs への書き込みを許可してください"
  chmod 755 "$root/home/書類 docs"
else
  skip "documents folder read-only: root may write anywhere; run as a user"
fi

finish
