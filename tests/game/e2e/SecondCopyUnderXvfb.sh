#!/usr/bin/env bash
# One game per user folder, under a virtual X server with a window manager
# and xdotool:
#   - copy A makes the player Wren through the menu and is minimised;
#   - copy B starts on the same user folder with a temporary and a runtime
#     folder of its own: it brings A forward and ends with status 0 and
#     one line saying so, and writes nothing there (A's log stays whole,
#     with one header; B makes no temporary folder);
#   - with A stopped (SIGSTOP), B gets no answer: it says that A (by its
#     process id) does not answer and ends with status 1;
#   - copy C starts on another user folder while A runs, minimised again:
#     C runs beside A (its own window and log), and A is not brought
#     forward by it;
#   - A stopped keeps Wren; B's folders started alone then run the game,
#     whose players' dialog makes Moss; once it is stopped profiles.xml
#     holds both players.
# Usage: SecondCopyUnderXvfb.sh PROGRAM. Exit 77 (skipped) only without Xvfb
# or xdotool.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

qm_e2e_init "${1:?usage: SecondCopyUnderXvfb.sh PROGRAM}"
qm_wm_start
profiles="$QM_USER/profiles.xml"
welcome="400 574"
activated="Game window has been activated."
deactivated="Game window has been deactivated."
mkdir -p "$QM_WORK/tmp2" "$QM_WORK/run2" "$QM_WORK/user2"
chmod 700 "$QM_WORK/run2"
own_folders=(TMPDIR="$QM_WORK/tmp2" XDG_RUNTIME_DIR="$QM_WORK/run2")

# Copy A: Wren made through the menu, then the window minimised.
QM_OUT="$QM_WORK/a.out" qm_game_start
a_pid=$QM_PID a_window=$QM_WINDOW a_log=$QM_LOG
# A is not always QM_PID (B and C take it in turn), and it is stopped for
# a while: a failure then must not leave it behind, halted.
trap '[ -z "$a_pid" ] || kill -KILL "$a_pid" 2>/dev/null; qm_cleanup' EXIT
qm_to_menu
qm_new_player Wren
minimise_a() {
  local before
  before=$(qm_log_count "$deactivated")
  xdotool windowminimize "$a_window"
  qm_wait_log 30 "$deactivated" $((before + 1))
}
minimise_a
cp "$a_log" "$QM_WORK/a_before.log"
raised=$(qm_log_count "$activated")
echo "copy A made Wren and is minimised"

# Copy B on the same user folder, nothing else shared: it raises A and
# ends, saying so, before it writes anything.
QM_OUT="$QM_WORK/b.out" qm_game_launch "${own_folders[@]}"
qm_game_wait_exit 60
[ "$(cat "$QM_WORK/b.out")" = "The Quillmarsh - Zenta is already running on the user folder $QM_USER/; its window was brought forward. This copy ends." ] ||
  qm_fail "copy B said: $(cat "$QM_WORK/b.out")"
QM_PID=$a_pid
qm_running || qm_fail "copy A ended"
qm_wait_log 30 "$activated" $((raised + 1))
cmp -s -n "$(stat -c %s "$QM_WORK/a_before.log")" "$QM_WORK/a_before.log" "$a_log" ||
  qm_fail "copy A's log was rewritten"
[ "$(qm_log_count "LLF library.")" = 1 ] || qm_fail "copy A's log holds another header"
[ -z "$(ls -A "$QM_WORK/tmp2")" ] || qm_fail "copy B made files in its temporary folder: $(ls -A "$QM_WORK/tmp2")"
echo "copy B brought A forward and ended; A's log is whole"

# Copy C on another user folder runs beside A and does not raise it.
minimise_a
raised=$(qm_log_count "$activated")
QM_OUT="$QM_WORK/c.out" qm_game_start XDG_DATA_HOME="$QM_WORK/user2"
c_log="$QM_WORK/user2/Brenvik/The Quillmarsh - Zenta/log.txt"
QM_LOG=$c_log
qm_wait_log 60 "Main application loop started..."
QM_LOG=$a_log
[ "$(qm_log_count "$activated")" = "$raised" ] || qm_fail "copy C brought A forward"
kill -0 "$a_pid" || qm_fail "copy A ended"
qm_game_stop
echo "copy C ran on its own user folder beside A, which stayed down"

# A halted (SIGSTOP): B's raise is taken by the kernel but never answered.
kill -STOP "$a_pid"
QM_OUT="$QM_WORK/b_stopped.out" qm_game_launch "${own_folders[@]}"
qm_game_ended 60
kill -CONT "$a_pid"
[ "$QM_STATUS" = 1 ] || qm_fail "copy B ended with status $QM_STATUS against a stopped A"
[ "$(cat "$QM_WORK/b_stopped.out")" = "A copy of The Quillmarsh - Zenta is already running on the user folder $QM_USER/ (process $a_pid) and does not answer; this copy ends." ] ||
  qm_fail "copy B said against a stopped A: $(cat "$QM_WORK/b_stopped.out")"
echo "against a stopped A, copy B said A does not answer and ended with status 1"

# A stopped: Wren kept. B's folders alone: the game runs and makes Moss.
QM_PID=$a_pid QM_WINDOW=$a_window
qm_game_stop
a_pid=""
grep -q 'name="Wren"' "$profiles" || qm_fail "Wren is not in profiles.xml"
QM_OUT="$QM_WORK/b2.out" qm_game_start "${own_folders[@]}"
qm_to_menu
qm_click $welcome
qm_wait_pixels 30 "$(qm_dialog_points 200 90 400 420)"
qm_click 300 418
mapfile -t players_new < <(qm_dialog_points 200 185 400 230)
qm_wait_pixels 30 "${players_new[@]}"
qm_type Moss
qm_key Return
qm_wait_until 20 grep -q 'name="Moss"' "$profiles" || qm_fail "Moss was not made"
qm_game_stop
grep -q 'name="Wren"' "$profiles" || qm_fail "Wren was lost"
grep -q 'name="Moss"' "$profiles" || qm_fail "Moss was lost"
echo "alone, B's folders made Moss; profiles.xml holds Wren and Moss"
