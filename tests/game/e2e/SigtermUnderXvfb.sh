#!/usr/bin/env bash
# A new player's first level ended from outside (as at a logout, or when
# the display goes away), under a virtual X server with xdotool and a user
# folder that starts empty:
#   - Play opens the new-profile dialog; "Wren" and Enter make the player,
#     Easy answers the easy-mode question, and the map opens on day 1's
#     opening page, which two clicks take away (the map's opening
#     animation is left out of this walk's copy of its layout);
#   - the map's first thumbnail starts d1_jigsaw; its goal message is
#     closed with OK;
#   - two clicks swap two pieces, which the screen shows once the move has
#     ended;
#   - the program is ended by the walk's END: SIGTERM ("term", the
#     default) or SIGHUP ("hup") end it with status 0; the walk's own X
#     server killed ("display") ends it with status 1 and one line saying
#     that the display was lost, on standard error and in log.txt, before
#     which it saved; either way profiles.xml holds the level to resume,
#     its board as the screen last showed it and the time it has run, with
#     the swap's;
#   - the next start (on a new X server after "display") resumes the level
#     at once from Play, the swapped pieces where they were left.
# Usage: SigtermUnderXvfb.sh PROGRAM [END]. Exit 77 (skipped) only without
# Xvfb or xdotool.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

qm_e2e_init "${1:?usage: SigtermUnderXvfb.sh PROGRAM [term|hup|display]}"
end=${2:-term}
case "$end" in
  term | hup | display) ;;
  *) qm_fail "no end \"$end\": term, hup or display" ;;
esac
# The map's 30 s opening animation for a new player is walked by the Map
# walk: here the map's layout lacks it, so the map goes without it and logs
# that one error line.
qm_own_scripts
layout="$QM_DATA/scripts/dialogs/levelsmap.xml"
grep -q '<control name="mapanimation"' "$layout" || qm_fail "the map's layout has no mapanimation"
sed -i 's/<control name="mapanimation"/<control name="walk_without_animation"/' "$layout"
no_animation='has no "mapanimation"; the map goes without it.'
# Error lines of log.txt but that one.
errors() {
  grep -aF "Error:" "$QM_LOG" | grep -cvF "$no_animation"
}
picture="$QM_DATA/levels/d1_jigsaw/picture.jpg"
[ -f "$picture" ] || qm_fail "no picture at $picture"
profiles="$QM_USER/profiles.xml"
play="400 270"
ok_button="400 358"

# The board: 4 x 3 square cells at (44, 44), their side the picture's width
# over its four columns. Two points of each cell, away from its edges (a
# piece grows a little under the mouse).
cols=$(grep -o 'cols="[0-9]*"' "$QM_DATA/levels/d1_jigsaw/level.xml" | tr -dc 0-9)
[ "$cols" = 4 ] || qm_fail "d1_jigsaw has $cols columns, not 4"
cell=$(($(identify -format %w "$picture") / cols))
offsets=("40 40" "110 100")
cell_point() { # c r k: the game point of cell (c, r)'s k-th sample
  local dx dy
  read -r dx dy <<<"${offsets[$3]}"
  echo "$((44 + $1 * cell + dx)) $((44 + $2 * cell + dy))"
}
click_cell() { qm_click $((44 + $1 * cell + cell / 2)) $((44 + $2 * cell + cell / 2)); }
# The colour a capture shows at cell (c, r)'s k-th sample.
shown() { # file c r k
  local gx gy sx sy
  read -r gx gy <<<"$(cell_point "$2" "$3" "$4")"
  read -r sx sy <<<"$(qm_to_screen "$gx" "$gy")"
  qm_pixel "$1" "$sx" "$sy"
}
# "gx gy r g b tol" for each sample of board cell (c, r) showing the
# picture's cell (pc, pr).
picture_points() { # c r pc pr
  local k dx dy gx gy
  for k in 0 1; do
    read -r dx dy <<<"${offsets[$k]}"
    read -r gx gy <<<"$(cell_point "$1" "$2" "$k")"
    echo "$gx $gy $(qm_pixel "$picture" $(($3 * cell + dx)) $(($4 * cell + dy))) 28"
  done
}
# Every cell as the stored positions place the pieces: each entry names a
# cell and the home (the picture's cell) of the piece standing in it.
stored_points() { # positions
  local entry c r pc pr
  IFS=';' read -ra entries <<<"$1"
  for entry in "${entries[@]}"; do
    IFS=',' read -r c r pc pr <<<"$entry"
    picture_points "$c" "$r" "$pc" "$pr"
  done
}
stored_positions() {
  grep -o '<d1_jigsaw [^>]*positions="[^"]*"' "$profiles" | sed 's/.*positions="\([^"]*\)"/\1/'
}
stored_number() { # attribute of d1_jigsaw's progress
  grep -o "<d1_jigsaw [^>]*$1=\"[0-9]*\"" "$profiles" | sed "s/.*$1=\"\([0-9]*\)\"/\1/"
}
# Whether a capture shows "gx gy r g b tol"... with the window's client
# area at (wx, wy) (the window may be gone by then); every pixel read in
# one pass, as two dozen reads one by one outlast a wait on a loaded
# machine. The misses go to QM_MISMATCH.
file_matches() { # file wx wy point...
  local file=$1 wx=$2 wy=$3 format="" point gx gy r g b tolerance i=0
  shift 3
  for point in "$@"; do
    read -r gx gy _ <<<"$point"
    format+="%[fx:round(255*p{$((wx + gx)),$((wy + gy))}.r)] %[fx:round(255*p{$((wx + gx)),$((wy + gy))}.g)] "
    format+="%[fx:round(255*p{$((wx + gx)),$((wy + gy))}.b)]\n"
  done
  mapfile -t got < <(convert "$file" -format "$format" info:)
  QM_MISMATCH=""
  for point in "$@"; do
    read -r gx gy r g b tolerance <<<"$point"
    qm_near "${got[i]:-}" "$r $g $b" "$tolerance" ||
      QM_MISMATCH="$QM_MISMATCH ($gx,$gy): got (${got[i]:-}), want ($r $g $b);"
    i=$((i + 1))
  done
  [ -z "$QM_MISMATCH" ]
}
screen_matches() { # point...
  qm_running || qm_fail "the program ended"
  qm_capture && file_matches "$QM_SHOT" "$QM_WX" "$QM_WY" "$@"
}
# The window's client area, where the game's picture stands unscaled.
window_place() {
  qm_window_geometry
  [ "$QM_WW" = "$QM_GAME_WIDTH" ] && [ "$QM_WH" = "$QM_GAME_HEIGHT" ] || qm_fail "the window is ${QM_WW}x$QM_WH"
}

# The board in the game's frame once the goal message's dark panel has gone
# and nothing on the board moves.
board_clear() {
  qm_wait_still 20 44 44 640 480
  ! qm_shot_matches "$QM_GAME_SHOT" "230 380 18 24 56 12" "450 380 18 24 56 12"
}

# A new player, made through the menu.
qm_game_start
qm_to_menu
[ ! -s "$profiles" ] || ! grep -q '<profile ' "$profiles" || qm_fail "a new user folder holds a profile"
qm_new_player Wren
# The easy-mode question darkens the menu.
mapfile -t menu_dark < <(qm_menu_points | awk '{ printf "%d %d %d %d %d %d\n", $1, $2, $3 * 128 / 255, $4 * 128 / 255, $5 * 128 / 255, $6 }')
mapfile -t easy_mode < <(qm_dialog_points 200 170 400 250)
qm_wait_pixels 30 "${menu_dark[@]}" "${easy_mode[@]}"
qm_click 300 372
qm_wait_log 30 "TheZentaScript::DoState() - CS_STATE_MENU_SHOWMAP" 1
echo "Wren made through the menu"

# Day 1's opening page in full light, clicked away (the first click may
# only end its effects), then the map's first thumbnail.
qm_wait_log 30 "$no_animation"
parchment="$QM_DATA/images/story/parchment.png"
qm_wait_frame 30 "20 300 $(qm_pixel "$parchment" 20 300) 16" "700 300 $(qm_pixel "$parchment" 700 300) 16" \
  "400 546 $(qm_pixel "$parchment" 400 546) 16"
qm_click_until 4 6 400 300 qm_log_has "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISHED" 1
qm_map_page 1
qm_click 165 175
qm_wait_log 30 "GameMode::DoState() - GM_STATE_SHOWCLOCK" 1
qm_wait_log 30 "GameMode::DoState() - GM_STATE_HIDECLOCK" 1
qm_wait_message 30
qm_click $ok_button
qm_move 760 560
qm_wait_until 30 board_clear || qm_fail "the goal message did not close"
echo "the opening page closed; the map started d1_jigsaw; its goal message closed"

# Two cells whose pieces look apart, so that their swap shows.
qm_capture "$QM_WORK/before.png"
first="" second=""
for pair in "0 0 1 0" "0 0 2 0" "1 1 2 1" "0 2 3 2"; do
  read -r ac ar bc br <<<"$pair"
  for k in 0 1; do
    qm_near "$(shown "$QM_WORK/before.png" "$ac" "$ar" "$k")" "$(shown "$QM_WORK/before.png" "$bc" "$br" "$k")" 40 ||
      { first="$ac $ar" second="$bc $br"; break 2; }
  done
done
[ -n "$first" ] || qm_fail "no two cells of the shuffled board look apart"
want=()
for k in 0 1; do
  # shellcheck disable=SC2086
  read -r gx gy <<<"$(cell_point $second $k)"
  # shellcheck disable=SC2086
  want+=("$gx $gy $(shown "$QM_WORK/before.png" $first $k) 28")
  # shellcheck disable=SC2086
  read -r gx gy <<<"$(cell_point $first $k)"
  # shellcheck disable=SC2086
  want+=("$gx $gy $(shown "$QM_WORK/before.png" $second $k) 28")
done
# shellcheck disable=SC2086
click_cell $first
qm_game_shot
# shellcheck disable=SC2086
click_cell $second
qm_move 760 560
qm_wait_pixels 20 "${want[@]}"
cp "$QM_SHOT" "$QM_WORK/swapped.png"
window_place
[ "$(errors)" = 0 ] || qm_fail "error lines in the log"
echo "cells ($first) and ($second) swapped"

# The end from outside, and the level saved as the screen shows it.
case "$end" in
  term) qm_game_stop ;;
  hup)
    kill -HUP "$QM_PID"
    qm_game_wait_exit 60
    ;;
  display)
    lost_line="Error: The Quillmarsh - Zenta lost its display $DISPLAY (the connection to it broke); it saves its files and ends."
    kill -KILL "$QM_XVFB_PID"
    wait "$QM_XVFB_PID" 2>/dev/null
    QM_XVFB_PID=""
    qm_game_ended 60
    [ "$QM_STATUS" = 1 ] || qm_fail "the program ended with status $QM_STATUS, not 1, when its display was lost"
    [ "$(tail -n 1 "$QM_WORK/program.out")" = "$lost_line" ] ||
      qm_fail "the program's last line on standard error is not the lost display's: $(tail -n 3 "$QM_WORK/program.out")"
    [ "$(qm_log_count "$lost_line")" = 1 ] || qm_fail "log.txt does not hold the lost display's line"
    ;;
esac
grep -q 'playDay="0"' "$profiles" || qm_fail "profiles.xml does not hold day 1 to resume"
grep -q 'playLev="0"' "$profiles" || qm_fail "profiles.xml does not hold d1_jigsaw to resume"
positions=$(stored_positions)
[ -n "$positions" ] || qm_fail "profiles.xml holds no board of d1_jigsaw"
mapfile -t board < <(stored_points "$positions")
[ "${#board[@]}" = 24 ] || qm_fail "the stored board \"$positions\" does not place 12 pieces"
# The window is gone by now: its place is the one it had at the capture.
file_matches "$QM_WORK/swapped.png" "$QM_WX" "$QM_WY" "${board[@]}" || qm_fail "the stored board is not the one the screen showed:$QM_MISMATCH"
level_time=$(stored_number levelTime)
move_time=$(stored_number fastestFind)
[ -n "$level_time" ] && [ "$level_time" -gt 0 ] || qm_fail "profiles.xml holds no level time of d1_jigsaw"
[ -n "$move_time" ] && [ "$move_time" -lt 9999999 ] || qm_fail "profiles.xml holds no time of the swap"
echo "$end: status ${QM_STATUS:-0}; profiles.xml holds the board as it was left ($positions), ${level_time} ms played"

# The next start: Play resumes the level at once, every piece where it was.
[ "$end" != display ] || qm_xvfb_start
qm_game_start
qm_to_menu
qm_click $play
qm_wait_log 60 "GameMode::DoState() - GM_STATE_SHOWCLOCK" 1
qm_move 760 560
window_place
qm_wait_until 30 screen_matches "${board[@]}" "${want[@]}" ||
  qm_fail "the resumed board is not the one left:$QM_MISMATCH"
cp "$QM_SHOT" "$QM_WORK/resumed.png"
[ "$(qm_log_count "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISHED")" = 0 ] ||
  qm_fail "Play went through the map instead of resuming the level"
[ "$(errors)" = 0 ] || qm_fail "error lines in the log"
echo "Play resumed d1_jigsaw with the swap kept"
qm_game_stop
echo "SIGTERM: status 0"
