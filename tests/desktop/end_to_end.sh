#!/usr/bin/env bash
# The built program in a real X window, driven as a person would with xdotool:
# type, click, read the report, answer the boxes, quit. Run in an X server
# of its own (x_session.sh).
# usage: end_to_end.sh PROJECT1 ARTEFACT_DIR
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../lib.sh"
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

start_window_manager
# The accessibility bus, to read what the boxes say (run in dbus-run-session);
# Qt registers on it without a screen reader running.
/usr/libexec/at-spi-bus-launcher --launch-immediately &
atspi=$!

work="$(mktemp -d)"
busy=() # processes that keep the cores busy
trap 'kill $wm $atspi ${app:-} "${busy[@]}" 2>/dev/null; rm -rf "$work"' EXIT

# Starts the program; with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 before it, on
# the accessibility bus, where its field can be read.
start() {
  reads_field="${QT_LINUX_ACCESSIBILITY_ALWAYS_ON-}"
  (cd "$work" && exec "$program") &
  app=$!
  win="$(timeout "$patience" xdotool search --sync --onlyvisible --name '^素因数分解$' | head -n 1)"
  [ -n "$win" ] || { echo "no window"; exit 1; }
  xdotool windowactivate --sync "$win" >/dev/null 2>&1
}

# Clicks at a point of the window's client area, in 96-dpi pixels; scale is
# QT_SCALE_FACTOR in thousandths.
scale=1000
click_at() { xdotool mousemove --window "$win" $(($1 * scale / 1000)) $(($2 * scale / 1000)) mousedown 1 mouseup 1; }
# Types into the input field what was given, as a person does: where the
# field can be read (accessibility on), looks that it shows that before going
# on, and types it again once when it does not, saying what it showed: once,
# on a busy machine, the report of '$C' never came, and a key the typing
# tool lost could not be told from a press the program lost.
field_text() { /usr/bin/python3 "$here/field_text.py" "$@"; }
type_input() {
  local attempt shown
  for attempt in 1 2; do
    click_at 296 16                     # the input field
    xdotool key --clearmodifiers ctrl+a BackSpace
    [ -z "$1" ] || xdotool type --delay 5 -- "$1"
    [ "$reads_field" = 1 ] || return 0
    shown="$(field_text "$1" $((attempt == 1 ? 20 : patience)))" && return 0
    echo "  typed '$1', the field shows '$shown'"
  done
  return 1
}
press() { click_at 317 252; }            # 因数分解
quit() { click_at 405 252; }             # 終り

# The message box captioned with the program name: waits for it, answers it.
# An optional check runs on the box's id first (it prints what it measured
# when it fails); the box is answered anyway. Each failure says which step
# failed.
box_closed() { ! xdotool search --onlyvisible --name '^Project1$' >/dev/null; }
answer_box() {
  local box verdict=0
  box="$(timeout "$patience" xdotool search --sync --onlyvisible --name '^Project1$' | head -n 1)"
  [ -n "$box" ] || { echo "  no box was shown within $patience s"; return 1; }
  [ $# -eq 0 ] || "$@" "$box" || verdict=1
  xdotool windowactivate --sync "$box" key Return
  wait_until box_closed && return $verdict
  echo "  the box was still open $patience s after Return"
  return 1
}

wait_for_file() { wait_until test -f "$1"; }
sjis() { printf '%s' "$1" | iconv -f UTF-8 -t CP932; }

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start
[ -z "$(ls -A "$work")" ]
check "nothing is written at start-up"
read -r w h < <(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
[ "$w" = 449 ] && [ "$h" = 274 ]
check "client area is 449 x 274"
hints="$(xprop -id "$win" WM_NORMAL_HINTS)"
grep -q "minimum size: 449 by 274" <<<"$hints" && grep -q "maximum size: 449 by 274" <<<"$hints"
check "cannot be resized (minimum = maximum size)"
# Whether a window, frame included, is centred on the screen: its frame's
# centre is at most half a pixel from the screen's each way, and at most half
# a pixel of the scaled layout when scaled, where a position is a whole one.
# When the frame is wider or taller than the screen, its top-left corner is
# on the screen instead. The window manager frames a window after it is
# mapped and the program centres it again then: this waits for it.
centred() {
  local id="$1" limit=$(((scale + 999) / 1000)) x y w h left right top bottom dx dy
  for _ in $(seq $((patience * 10))); do
    read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
      /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    if [ -n "$bottom" ]; then
      # twice the offset of the frame's centre from the screen's
      dx=$(( 2 * (x - left) + left + w + right - screen_w )) dy=$(( 2 * (y - top) + top + h + bottom - screen_h ))
      if [ $((left + w + right)) -gt "$screen_w" ]; then dx=$(( x - left >= 0 && x - left <= limit ? 0 : 99 )); fi
      if [ $((top + h + bottom)) -gt "$screen_h" ]; then dy=$(( y - top >= 0 && y - top <= limit ? 0 : 99 )); fi
      if [ "${dx#-}" -le "$limit" ] && [ "${dy#-}" -le "$limit" ]; then return 0; fi
    fi
    sleep 0.05
  done
  if [ -z "$bottom" ]; then
    echo "  the window manager stated no frame (_NET_FRAME_EXTENTS) within 5 s"
  else
    echo "  off-centre: the frame at $((x - left)),$((y - top)), $((left + w + right)) x $((top + h + bottom)), its centre" \
      "$(awk -v d="$dx" 'BEGIN {print d / 2}') px across and $(awk -v d="$dy" 'BEGIN {print d / 2}') px down from the screen's"
  fi
  return 1
}
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
centred "$win"
check "centred on the desktop, frame included"

# Inputs and their reports, as files of Shift-JIS lines with CR LF.
reports=(
  "12|2 ) 12;2 ) 6;3;12 = 2 × 2 × 3"
  "2147483646|2 ) 2147483646;3 ) 1073741823;3 ) 357913941;7 ) 119304647;11 ) 17043521;31 ) 1549411;151 ) 49981;331;2147483646 = 2 × 3 × 3 × 7 × 11 × 31 × 151 × 331"
  "\$C|2 ) 12;2 ) 6;3;\$C = 2 × 2 × 3"
  " 12|2 ) 12;2 ) 6;3; 12 = 2 × 2 × 3"
  "0|0 = 素数ではありません"
  "-0|-0 = 素数ではありません"
)
for row in "${reports[@]}"; do
  input="${row%%|*}"
  expected="$(printf '%s' "${row#*|}" | tr ';' '\n' | sed 's/$/\r/')"$'\n'
  type_input "$input"
  press
  if wait_for_file "$work/$input.txt" && cmp -s <(sjis "$expected") "$work/$input.txt"; then
    pass "report of '$input'"
  else
    fail "report of '$input'"
    echo "  the field holds '$(field_text)'; the folder holds: $(ls -A "$work" | tr '\n' ' ')"
    import -window "$win" "$artefacts/no-report.png"
  fi
  if [ "$input" = 2147483646 ]; then sleep 0.3; import -window "$win" "$artefacts/window.png"; fi
done
[ "$(stat -c %s "$work/素数.txt")" = 811 ] && [ "$(stat -c %s "$work/素数.dll")" = 65718 ]
check "the prime tables were built once"

# Inputs answered by a box captioned with the program name, saying what it
# says as a screen reader reads it, and no report.
says() { # TEXT BOX
  local seen
  seen="$(/usr/bin/python3 "$here/box_text.py")"
  [ "$seen" = "$1" ] || { echo "  the box says '$seen'"; return 1; }
}
# After the platform's sentence for an input that cannot be factorised, what can be.
can_be="。因数分解できるのは、0 以上の整数 (10 進数は何桁でも、\$、x、0x に続く 16 進数は 7FFFFFFF まで) です."
boxes=(
  "|素因数分解する数字を入力して下さい。"
  "abc|'abc' は整数ではありません$can_be"
  "-12|不正な浮動小数点数演算命令$can_be"
)
for row in "${boxes[@]}"; do
  input="${row%%|*}"
  type_input "$input"
  press
  answer_box says "${row#*|}" && [ ! -e "$work/$input.txt" ]
  check "box for '$input': ${row#*|}"
done

type_input 17
press
wait_for_file "$work/17.txt"
check "the program goes on after the boxes"
type_input 49
xdotool key Return
wait_for_file "$work/49.txt" && cmp -s <(sjis $'7 ) 49\r\n7\r\n49 = 7 × 7\r\n') "$work/49.txt"
check "Enter in the input field factorises"

# A middle click pastes the X selection, as every other paste: narrowed,
# and an undo step of its own (Ctrl+Z leaves the 5 typed before it).
type_input 5
printf '４５６' | xclip -selection primary -i
xdotool mousemove --window "$win" 410 16 click 2
press
wait_for_file "$work/5456.txt"
check "a middle click pastes the X selection narrowed: ４５６ after 5 is 5456"
xdotool key --clearmodifiers ctrl+z
press
wait_for_file "$work/5.txt"
check "Ctrl+Z undoes the middle click's paste alone"

# A paste the result list refuses shows a tip; the next click, on the
# number field, reaches the field (it does not only close the tip), so the
# number typed then is factorised.
head -c 30000 /dev/zero | tr '\0' 7 | xclip -selection clipboard -i
click_at 200 130                         # the result list
xdotool key --clearmodifiers ctrl+v
tip_shown() { [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -ge 2 ]; }
wait_until tip_shown
type_input 12
xdotool key Return
wait_for_file "$work/12.txt"
check "after a refused paste, a click on the field reaches it"

quit
wait "$app"
status=$?
[ "$status" -eq 0 ]
check "終り ends the program with status 0"

# The close box does the same.
rm -rf "${work:?}"/*
start
xdotool windowactivate --sync "$win" key alt+F4
wait "$app"
status=$?
[ "$status" -eq 0 ]
check "the close box ends the program with status 0"
[ -z "$(ls -A "$work")" ]
check "nothing is written at exit"

# The whole ladder of 2147483646, the longest there is, in view at once
# with IPA's fonts alone and with Noto Sans CJK's alone, as a screen reader
# measures where its first and last characters are drawn.
for font in ipa noto; do
  rm -rf "${work:?}"/*
  FONTCONFIG_FILE="$here/../data/fonts/$font-only.conf" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start
  type_input 2147483646
  press
  wait_for_file "$work/2147483646.txt" && sleep 0.3 && /usr/bin/python3 "$here/ladder_in_view.py"
  check "with the $font font alone, the whole ladder of 2147483646 is in view"
  import -window "$win" "$artefacts/window-$font.png"
  quit
  wait "$app"
done

# At two and three times the pixel density (a low-vision user's scale) the
# window keeps its layout at two and three times the size. The screen is
# large enough for scale 3 (SOINSU_SCREEN, set where this test is added).
for factor in 2 3; do
  rm -rf "${work:?}"/*
  export QT_SCALE_FACTOR=$factor
  scale=$((factor * 1000))
  start
  read -r w h < <(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  [ "$w" = $((449 * factor)) ] && [ "$h" = $((274 * factor)) ]
  check "at scale $factor the client area is $((449 * factor)) x $((274 * factor))"
  type_input 2147483646
  press
  wait_for_file "$work/2147483646.txt"
  check "at scale $factor the press works"
  sleep 0.3
  import -window "$win" "$artefacts/window@${factor}x.png"
  quit
  wait "$app"
done

# Every box opens centred on the screen, frame included, while both cores
# are kept busy: under load the window manager is still framing a box when
# the program first looks for its frame, and may report the box at the size
# it was created with. Short and long texts, the empty input's message and
# the error box, at three scales.
for _ in $(seq "$(nproc)"); do yes >/dev/null & busy+=($!); done
long_word="$(printf 'x%.0s' $(seq 300))"
for factor in 1 1.5 2; do
  export QT_SCALE_FACTOR="$factor"
  scale="$(awk -v f="$factor" 'BEGIN {print f * 1000}')"
  rm -rf "${work:?}"/*
  start
  centred "$win"
  check "at scale $factor the window is centred under load"
  for input in abc 4294967296x -5 1111111111111111111111111111111111111111x "$long_word" ""; do
    type_input "$input"
    press
    answer_box centred
    check "at scale $factor the box for '${input:0:12}' is centred under load"
  done
  quit
  wait "$app"
done
kill "${busy[@]}"
busy=()
unset QT_SCALE_FACTOR

finish
