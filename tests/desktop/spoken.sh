#!/usr/bin/env bash
# What a blind user hears: Orca with speech-dispatcher (its dummy module,
# every utterance logged) as an ordinary user in a D-Bus session with the
# window, started before the program as on a desktop. Checked in Orca's log:
# the window's and the field's names at start, the product formula after
# Space on 因数分解 and after Enter in the field, the field's whole number
# read as selected when the focus comes back to it, the first line of the
# ladder on Shift+Tab into the result list and the next on Down, and an
# error box's text; answers a second and 0.3 s apart, each heard once and in
# order; the formula read whole on Down in the result list, and a
# refused paste spoken. Run under x_session.sh.
# usage: spoken.sh PROJECT1
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$1"

if [ -z "${SOINSU_SESSION-}" ]; then
  exec "$here/user_session.sh" "$0" "$program"
fi

. "$here/../lib.sh"
mkdir -p "$HOME/.config/speech-dispatcher" "$HOME/reports"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' >"$HOME/.config/speech-dispatcher/speechd.conf"
# Orca's log is written as each line comes (Orca runs this file of the
# user's at start), so the test reads every utterance once it is spoken.
mkdir -p "$HOME/.local/share/orca"
printf 'import orca.debug\norca.debug.debugFile.reconfigure(line_buffering=True)\n' \
  >"$HOME/.local/share/orca/orca-customizations.py"
log="$SOINSU_SESSION/orca.log"

start_window_manager
orca --replace --debug-file="$log" >"$SOINSU_SESSION/orca.out" 2>&1 &
orca=$!
trap 'kill $app $orca $wm 2>/dev/null' EXIT

# The utterances so far, one a line, as speech-dispatcher was given them.
spoken() { sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' *{'established.*$/\1/p" "$log" 2>/dev/null; }
# heard TEXT [SKIP]: waits until an utterance past the first SKIP holds the
# text; prints how many there are then.
said_since() { spoken | tail -n +"$(($2 + 1))" | grep -F -- "$1" >/dev/null; }
heard() {
  wait_until said_since "$1" "${2:-0}" && spoken | wc -l
}
# Orca speaks as soon as it is up.
heard "" >/dev/null
check "Orca starts and speaks"

(cd "$HOME/reports" && exec "$program") &
app=$!
win="$(timeout "$patience" xdotool search --sync --onlyvisible --name '^素因数分解$' | head -n 1)"
[ -n "$win" ]
check "the window opens"
xdotool windowactivate --sync "$win" >/dev/null 2>&1
heard "素因数分解" >/dev/null
check "the window is announced by its title"
heard "元の数字を入力" >/dev/null && ! spoken | grep -F "元の数字を入力=>" >/dev/null
check "the field is announced by its name, without the label's arrow"

# Space on 因数分解, then Enter in the field (which has the focus back, its
# text selected: the next number replaces it).
mark="$(spoken | wc -l)"
xdotool type --delay 50 12
xdotool key Tab
mark="$(heard "因数分解" "$mark")"
xdotool key space
pressed="$mark"
mark="$(heard "12 = 2 × 2 × 3" "$mark")"
check "Space on 因数分解: the formula is spoken"
heard "12 selected" "$pressed" >/dev/null
check "back in the field, its number is read whole, selected"
xdotool type --delay 50 2147483646
xdotool key Return
mark="$(heard "2147483646 = 2 × 3 × 3 × 7 × 11 × 31 × 151 × 331" "$mark")"
check "Enter in the field: the formula is spoken"

# Into the result list from the field: its first line, then the next.
xdotool key shift+Tab
mark="$(heard "2 ) 2147483646" "$mark")"
check "Shift+Tab into the result list reads its first line"
xdotool key Down
mark="$(heard "3 ) 1073741823" "$mark")"
check "Down reads the next line of the ladder"
# Down to the formula, wider than the list: read whole, in one line.
for _ in 1 2 3 4 5 6 7; do xdotool key --delay 300 Down; done
mark="$(heard "2147483646 = 2 × 3 × 3 × 7 × 11 × 31 × 151 × 331" "$mark")"
check "Down reads the formula whole, as one line"
# The next Down leaves the formula, however the list wraps it: it is read
# once, not again for its second row on the screen.
xdotool key Down
after="$(heard "" "$mark")"
! spoken | tail -n +"$((mark + 1))" | grep -F "2147483646 = 2" >/dev/null
check "the next Down leaves the formula: it is heard once"
mark="$after"

# A paste past the field's limit is refused, and the refusal is spoken.
xdotool key Tab
head -c 2000 /dev/zero | tr '\0' 1 | xclip -selection clipboard
pasted="$mark"
xdotool key ctrl+v
mark="$(heard "数字の欄に入るのは 1,024 文字までです" "$mark")"
check "a refused paste is spoken, with the limit"
! spoken | tail -n +"$((pasted + 1))" | grep -i "deleted" >/dev/null
check "a refused paste is not heard as a deletion"

# A menu opened from the keyboard: its opening, the item the highlight
# moves to (once), and its closing are spoken.
xdotool key shift+F10
mark="$(heard "メニューを開きました" "$mark")"
check "Shift+F10: the menu's opening is spoken"
menu="$mark"
xdotool key Down
mark="$(heard "元に戻す" "$mark")"
check "Down: the menu's highlighted item is spoken"
xdotool key Escape
mark="$(heard "メニューを閉じました" "$mark")"
check "Escape: the menu's closing is spoken"
[ "$(spoken | tail -n +"$((menu + 1))" | grep -c "元に戻す")" -eq 1 ]
check "the highlighted item is spoken once"

# In the field, a text that is not a number: the box is read, and nothing
# else says it (no notification after the box, or instead of it). Whatever
# the press let through would be spoken before the next press's answer.
errored="$mark"
xdotool key ctrl+a
xdotool type --delay 50 abc
xdotool key Return
heard "'abc' は整数ではありません" "$mark" >/dev/null
mark="$(heard "因数分解できるのは、0 以上の整数" "$mark")"
check "an error box is read out, with what can be factorised"
xdotool key Return
xdotool key ctrl+a
xdotool type --delay 50 49
xdotool key Return
mark="$(heard "49 = 7 × 7" "$mark")"
check "after the box, the next press is spoken"
! spoken | tail -n +"$((errored + 1))" | grep -F "abc" | grep -E "notification|通知" >/dev/null
check "an error press gives no notification: its box alone says it"

# Answers a second apart, and 0.3 s apart: each is heard once, as its own
# number, in order (one notification renamed for each answer was read with
# the next one's text, or not at all).
for pace in 1 0.3; do
  paced="$mark"
  for n in 51 52 53 54 55; do
    xdotool key ctrl+a
    xdotool type --delay 20 "$n"
    xdotool key Return
    sleep "$pace"
  done
  mark="$(heard "55 = 5 × 11" "$paced")"
  answers="$(spoken | tail -n +"$((paced + 1))" | grep -oE "5[1-5] = [^.]*" | tr '\n' '|')"
  [ "$answers" = "51 = 3 × 17|52 = 2 × 2 × 13|53 = 素数|54 = 2 × 3 × 3 × 3|55 = 5 × 11|" ]
  check "at a $pace s pace, each answer is heard once, in order"
done
cmp -s <(printf '2 ) 12\r\n2 ) 6\r\n3\r\n12 = 2 \x81\x7e 2 \x81\x7e 3\r\n') "$HOME/reports/12.txt"
check "the report of the number pressed with Space"
[ "$failed" -eq 0 ] || { echo "Spoken:"; spoken; }
finish
