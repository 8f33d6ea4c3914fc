#!/usr/bin/env bash
# Damaged screens of the shipped data never leave the player on a screen
# with nothing to press. Each case runs the game from a copy of its scripts
# with one kind of damage and a fresh user folder:
#   a. mainmenu.xml cut in half: past the splash, the game's message dialog
#      names the file; Return closes it and the game ends with status 0;
#   b. levelsmap.xml cut in half: Play, a new player, Normal; the message
#      names levelsmap.xml; Return ends the game with status 0;
#   c. every position of mainmenu.xml "-99999999,-1e308" (each control off
#      the screen): the message names mainmenu.xml; Return ends the game;
#   d. the files of level d1_jigsaw cut in half: its card clicked, the
#      message names one of its files; Return leads back to the map;
#   e. mainmenu.xml and the message dialog's own layout cut: the system's
#      message box names mainmenu.xml; Return closes it and the game ends;
#   f. fonts/DejaVuSans.ttf cut in half: the menu's words and the game's own
#      message would show nothing, so the system's box names the font;
#      Return closes it and the game ends.
# Captures of each message are kept in the work folder with QM_E2E_KEEP=1.
# Usage: DamagedScreensUnderXvfb.sh PROGRAM. Exit 77 (skipped) only without
# Xvfb or xdotool.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
qm_e2e_init "${1:?usage: DamagedScreensUnderXvfb.sh PROGRAM}"
original_program=$QM_PROGRAM
original_data=$QM_DATA

# A fresh copy of the scripts and an empty user folder for the next case.
fresh_case() {
  QM_PROGRAM=$original_program
  QM_DATA=$original_data
  rm -rf "$QM_WORK/program" "$QM_WORK/user"
  mkdir -p "$QM_WORK/user"
  qm_own_scripts
  echo "--- case $1"
}
cut_half() { # file
  local size
  size=$(stat -c %s "$1")
  [ "$size" -gt 1 ] || qm_fail "$1 is too small to cut"
  head -c $((size / 2)) "$1" >"$1.cut" && mv "$1.cut" "$1"
}
# Space until the line is logged (the splash skipped on the way).
space_until_log() { # seconds text
  local deadline
  qm_deadline deadline "$1"
  until qm_log_has "$2" 1; do
    qm_running || qm_fail "the program ended before logging \"$2\""
    ! qm_past deadline || qm_fail "no \"$2\" within $1 s"
    qm_key space
    sleep 0.5
  done
}
# Clicks at a point until the line is logged (through the map's opening
# animation and story page, which take clicks as they come).
click_until_log() { # seconds x y text
  local deadline
  qm_deadline deadline "$1"
  until qm_log_has "$4" 1; do
    qm_running || qm_fail "the program ended before logging \"$4\""
    ! qm_past deadline || qm_fail "no \"$4\" within $1 s"
    qm_click "$2" "$3"
    sleep 0.5
  done
}
# The game's message dialog on the screen, kept as NAME.png; Return closes
# it. With LINE, fails when LINE was logged before then (what must wait
# for the player's OK came while the message stood on the screen).
message_shown() { # name [line]
  qm_wait_dialog 30 220 220 360 170
  cp "$QM_GAME_SHOT" "$QM_WORK/$1.png"
  if [ -n "${2:-}" ] && qm_log_has "$2" 1; then
    qm_fail "\"$2\" was logged before the player closed the message"
  fi
  qm_key Return
}
to_map() {
  qm_to_menu
  qm_new_player Fox
  local easy_mode
  mapfile -t easy_mode < <(qm_dialog_points 200 170 400 250)
  qm_wait_pixels 30 "${easy_mode[@]}"
  qm_click 520 372
  qm_wait_log 30 "ZentaLevelMap::DoState() - LM_STATE_INIT"
}

# a. The main menu's layout cut in half.
fresh_case a
cut_half "$QM_DATA/scripts/dialogs/mainmenu.xml"
qm_game_start
qm_window_geometry
space_until_log 60 "Error: damaged game file scripts/dialogs/mainmenu.xml: it is not well-formed XML"
message_shown menu_cut
qm_game_wait_exit 60
echo "a. mainmenu.xml cut: the message names it; OK ends the game with status 0"

# b. The level map's layout cut in half.
fresh_case b
cut_half "$QM_DATA/scripts/dialogs/levelsmap.xml"
qm_game_start
qm_window_geometry
to_map
click_until_log 120 400 300 "Error: damaged game file scripts/dialogs/levelsmap.xml"
message_shown map_cut
qm_game_wait_exit 60
echo "b. levelsmap.xml cut: the message names it; OK ends the game with status 0"

# c. Every position of the main menu's layout far off the screen.
fresh_case c
menu_layout="$QM_DATA/scripts/dialogs/mainmenu.xml"
grep -q 'pos="' "$menu_layout" || qm_fail "mainmenu.xml holds no position"
sed -i 's/pos="[^"]*"/pos="-99999999,-1e308"/g' "$menu_layout"
qm_game_start
qm_window_geometry
space_until_log 60 "Error: damaged game file scripts/dialogs/mainmenu.xml: every button of the menu lies off the screen"
message_shown menu_off_screen
qm_game_wait_exit 60
echo "c. mainmenu.xml's controls off the screen: the message names it; OK ends the game with status 0"

# d. The files of a level cut in half: back to the map after the message.
fresh_case d
rm "$QM_DATA/levels"
mkdir "$QM_DATA/levels"
for level in "$original_data"/levels/*; do
  ln -s "$level" "$QM_DATA/levels/$(basename "$level")"
done
rm "$QM_DATA/levels/d1_jigsaw"
cp -r "$original_data/levels/d1_jigsaw" "$QM_DATA/levels/d1_jigsaw"
for file in "$QM_DATA"/levels/d1_jigsaw/*; do
  [ -f "$file" ] && cut_half "$file"
done
qm_game_start
qm_window_geometry
to_map
click_until_log 120 165 175 "Error: damaged game file levels/d1_jigsaw/"
message_shown level_cut "TheZentaScript::DoState() - CS_STATE_AFTERGAME_SHOWMAP"
qm_wait_log 30 "TheZentaScript::DoState() - CS_STATE_AFTERGAME_SHOWMAP"
qm_wait_log 30 "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISHED"
qm_running || qm_fail "the game ended instead of going back to the map"
echo "d. d1_jigsaw's files cut: $(grep -a 'damaged game file' "$QM_LOG" | tail -n 1 | sed 's/.*damaged game file //')"
echo "   OK leads back to the map"
qm_game_stop

# e. The message dialog's own layout damaged too: the system's message box.
fresh_case e
cut_half "$QM_DATA/scripts/dialogs/mainmenu.xml"
cut_half "$QM_DATA/scripts/dialogs/dlg_message.xml"
qm_game_start
qm_window_geometry
space_until_log 60 "System message: The game's files are damaged: The game's file scripts/dialogs/mainmenu.xml is damaged"
# SDL's box is a top-level window of its own, transient for the game's
# window; it carries neither the process id nor a class, and its title is
# UTF-8 only (which xdotool's name search does not read), so it is found
# by its title in the server's tree and checked by its owner.
box_shown() {
  box=$(xwininfo -root -tree | awk '/"The game.s files are damaged"/ {print $1; exit}')
  [ -n "$box" ] && xprop -id "$box" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$QM_WINDOW")"
}
box=""
qm_wait_until 30 box_shown || {
  xwininfo -root -tree >&2
  qm_fail "no system message box on the screen"
}
qm_capture "$QM_WORK/system_message.png"
# The box's text is wrapped: the whole box is on the screen.
read -r box_x box_width < <(xwininfo -id "$box" | awk '/Absolute upper-left X:/ {x = $4} /^ *Width:/ {w = $2} END {print x, w}')
screen_width=$(xwininfo -root | awk '/^ *Width:/ {print $2}')
echo "e. the system's box: x $box_x, $box_width px wide, on a screen $screen_width px wide"
[ -n "$box_width" ] && [ "$box_x" -ge 0 ] && [ $((box_x + box_width)) -le "$screen_width" ] ||
  qm_fail "the system message box runs past the screen: x $box_x, $box_width px wide, screen $screen_width px"
qm_running || qm_fail "the program ended before the box was closed"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key --window "$box" Return
qm_game_wait_exit 60
qm_log_has "dlg_message.xml is damaged too" 1 || qm_fail "the system message does not name the dialog's own file"
echo "e. the message dialog damaged too: the system's box names mainmenu.xml; Return ends the game with status 0"

# f. The font of the menu and of the game's message cut in half.
fresh_case f
rm "$QM_DATA/fonts"
cp -r "$original_data/fonts" "$QM_DATA/fonts"
cut_half "$QM_DATA/fonts/DejaVuSans.ttf"
qm_game_start
qm_window_geometry
space_until_log 60 "System message: The game's files are damaged: The game's file fonts/DejaVuSans.ttf is damaged"
box=""
qm_wait_until 30 box_shown || {
  xwininfo -root -tree >&2
  qm_fail "no system message box on the screen"
}
qm_capture "$QM_WORK/system_message_font.png"
qm_running || qm_fail "the program ended before the box was closed"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key --window "$box" Return
qm_game_wait_exit 60
echo "f. DejaVuSans.ttf cut: the system's box names it; Return ends the game with status 0"
