#!/usr/bin/env bash
# Losses the game could not prevent are told on screen, once, in its own
# notice dialog:
#   a. profiles.xml that can't be read (and game.xml naming ALICE as the
#      player): past the splash the menu shows the notice, which names the
#      file kept aside ("profiles.xml.bad-YYYYMMDD-HHMMSS", there in the
#      user folder); the menu's buttons take no click while it is open;
#      Return closes it and the menu works; the next start tells nothing;
#   b. the user folder made read-only while the game runs (the program
#      started without root's power to write anywhere): choosing the player
#      in the players' dialog saves, the save fails, and once the dialog is
#      closed the menu shows the notice; the next failed save tells
#      nothing more; the folder writable again, SIGTERM ends the game with
#      status 0 and the player's choice saved.
# The captures (notice_set_aside.png, notice_save_failed.png) are kept in
# the work folder with QM_E2E_KEEP=1.
# Usage: NoticesUnderXvfb.sh PROGRAM. Exit 77 (skipped) only without Xvfb
# or xdotool.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
qm_e2e_init "${1:?usage: NoticesUnderXvfb.sh PROGRAM}"

# The menu's Play and its welcome line; the notice dialog's frame; the
# players' dialog's frame and its first row.
play="400 270"
welcome="400 574"
mapfile -t notice < <(qm_dialog_points 150 140 500 320)
mapfile -t players < <(qm_dialog_points 200 90 400 420)
first_row="300 161"
players_ok="410 470"
notice_line="Notice for the player: "

# The notice on the screen, kept as NAME.png; fails unless exactly count
# notices were told by then. (Screen captures: in b the game can't save its
# own screenshots.)
notice_shown() { # name count
  qm_wait_pixels 30 "${notice[@]}"
  cp "$QM_SHOT" "$QM_WORK/$1.png"
  [ "$(qm_log_count "$notice_line")" = "$2" ] ||
    qm_fail "$(qm_log_count "$notice_line") notices were told, not $2"
}
# Return closes the notice: its frame leaves the screen.
notice_gone() {
  qm_capture && ! qm_screen_matches "${notice[@]}"
}
notice_closed() {
  qm_key Return
  qm_wait_until 30 notice_gone || qm_fail "the notice did not close on Return"
}
# Past the splash until the menu works (its columns need not show yet: the
# notice darkens them).
menu_state() {
  local deadline
  qm_deadline deadline 60
  until qm_menu_state_reached MM_STATE_MENU 1; do
    qm_running || qm_fail "the program ended before the menu"
    ! qm_past deadline || qm_fail "no menu within 60 s"
    qm_key space
    sleep 0.5
  done
}
menu_works() {
  local menu
  mapfile -t menu < <(qm_menu_points)
  qm_wait_pixels 30 "${menu[@]}"
}

# a. An unreadable players' file, and the options naming ALICE.
mkdir -p "$QM_USER"
printf '<profiles><profile name="ALICE"><stats score="120"' >"$QM_USER/profiles.xml"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<config><game currentProfile="ALICE" /></config>\n' \
  >"$QM_USER/game.xml"
qm_game_start
qm_window_geometry
menu_state
notice_shown notice_set_aside 1
backup=$(cd "$QM_USER" && ls profiles.xml.bad-* 2>/dev/null | head -n 1)
[ -n "$backup" ] || qm_fail "profiles.xml was not kept aside"
grep -q 'name="ALICE"><stats score="120"' "$QM_USER/$backup" || qm_fail "$backup does not hold the old list"
told=$(grep -a "$notice_line" "$QM_LOG")
grep -qF "$backup in $QM_USER/" <<<"$told" || qm_fail "the notice does not name $backup in the user folder: $told"
echo "a. told: ${told#*"$notice_line"}"
# The cover takes the click meant for Play.
qm_click $play
qm_settle 1
[ "$(qm_log_count "ZentaMainMenu::DoState() - ZENTAMM_STATE_MENUTOMAP")" = 0 ] ||
  qm_fail "Play took a click under the notice"
notice_closed
menu_works
qm_game_stop
qm_game_start
qm_to_menu
qm_settle 1
[ "$(qm_log_count "$notice_line")" = 0 ] || qm_fail "the next start told again: $(grep -a "$notice_line" "$QM_LOG")"
qm_game_stop
echo "a. the menu waits under the notice; Return closes it; the next start tells nothing"

# b. A read-only user folder: the game runs without root's power to write
# where it may not (for root, a folder's mode binds only so).
rm -rf "$QM_USER"
mkdir -p "$QM_USER"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<profiles><profile name="Wren" /></profiles>\n' \
  >"$QM_USER/profiles.xml"
if [ "$(id -u)" = 0 ]; then
  # setpriv stands before the program in qm_game_launch's env line.
  qm_game_start setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search
else
  qm_game_start
fi
qm_window_geometry
qm_to_menu
chmod 500 "$QM_USER"
# Each choice saves game.xml and profiles.xml: two failed writes.
choose_player() { # failed writes by then
  qm_click $welcome
  qm_wait_pixels 30 "${players[@]}"
  qm_click $first_row
  qm_wait_log 30 "Error: SaveToFile failed" "$1"
  qm_click $players_ok
}
choose_player 2
notice_shown notice_save_failed 1
told=$(grep -a "$notice_line" "$QM_LOG")
# Both files failed; the players' progress is what the player hears of.
grep -qF "Your progress could not be saved in profiles.xml: the game may not write in its folder" <<<"$told" ||
  qm_fail "the notice does not say what and why in the player's words: $told"
echo "b. told: ${told#*"$notice_line"}"
notice_closed
menu_works
choose_player 4
menu_works
# A notice is told as its save fails, before the failure's lines end.
[ "$(qm_log_count "$notice_line")" = 1 ] || qm_fail "a second failed save was told again"
chmod 700 "$QM_USER"
qm_game_stop
grep -q 'currentProfile="Wren"' "$QM_USER/game.xml" || qm_fail "the choice was not saved at the end"
echo "b. one notice for the failed saves; the folder writable again, the end saved the choice"
