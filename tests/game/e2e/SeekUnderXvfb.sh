#!/usr/bin/env bash
# A player placed in day 2 with its first level, the Seek level "d2_seek",
# to resume: Play opens it at once, and a player's clicks play it:
#   - the goal message closes, and the scene shows with the silhouette list
#     on the right;
#   - a click on the priority object (the list's first line) finds it: the
#     log reports its flight's end with its list line, it is gone from the
#     scene, and its line's silhouette has faded;
#   - SIGTERM ends the program with status 0 and saves the running level:
#     profiles.xml holds the list and the find; the next start resumes it
#     with the object gone and its line faint;
#   - in day 3, d3_seek_dark: the text list on the right, the scene dark
#     but for the light that follows the mouse;
#   - d3_seek_grey: the list on the left, the scene in grey, the clouds
#     moving across the sky.
# Usage: SeekUnderXvfb.sh PROGRAM. Exit 77 (skipped) only without Xvfb or
# xdotool.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

qm_e2e_init "${1:?usage: SeekUnderXvfb.sh PROGRAM}"
level_file="$QM_DATA/levels/d2_seek/level.xml"
scene="$QM_DATA/levels/d2_seek/scene.png"
[ -f "$level_file" ] || qm_fail "no $level_file"

mkdir -p "$QM_USER"
sed 's/<game >/<game currentProfile="Fox" >/' "$QM_DATA/scripts/game.xml" >"$QM_USER/game.xml"
grep -q 'currentProfile="Fox"' "$QM_USER/game.xml" || qm_fail "could not place the player in game.xml"
printf '\xEF\xBB\xBF<?xml version="1.0" encoding="UTF-8"?>\r\n<profiles >\r\n\t<profile name="Fox" >\r\n\t\t<stats currentDay="1" playDay="1" playLev="0" easyMode="false" />\r\n\t</profile>\r\n</profiles>\r\n' \
  >"$QM_USER/profiles.xml"

# The point to click on an object of the level file: the opaque pixel of
# its picture nearest the picture's middle.
click_point() { # name
  local line x y id src
  line=$(grep -o "<object name=\"$1\"[^>]*" "$level_file") || qm_fail "no object \"$1\" in the level file"
  read -r x y <<<"$(sed 's/.*pos="\([0-9]*\),\([0-9]*\)".*/\1 \2/' <<<"$line")"
  id=$(sed 's/.*imgName="\([^"]*\)".*/\1/' <<<"$line")
  src=$(grep -o "<image name=\"$id\" src=\"[^\"]*\"" "$QM_DATA/levels/d2_seek/asset.xml" | sed 's/.*src="//; s/"$//')
  [ -f "$QM_DATA/$src" ] || qm_fail "no picture for \"$1\""
  convert "$QM_DATA/$src" -alpha extract txt:- | awk -v x="$x" -v y="$y" -F'[,: ]+' '
    NR == 1 { w = $5; h = $6; next }
    /gray\(255\)/ { e = ($1 - w / 2) ^ 2 + ($2 - h / 2) ^ 2
                     if (best == "" || e < best) { best = e; bx = $1; by = $2 } }
    END { if (best != "") print x + bx, y + by }'
}
# The list's first line: the level's first priority object.
priority=$(grep -o '<object name="[^"]*"[^>]*flag="priority"' "$level_file" | head -n 1 | sed 's/<object name="\([^"]*\)".*/\1/')
[ -n "$priority" ] || qm_fail "d2_seek has no priority object"
# The scene's own colour at a point of the board (it stands at 0, 0).
scene_point() { # x y
  echo "$1 $2 $(qm_pixel "$scene" "$1" "$2") 45"
}
ok_button="400 357"

# The goal message, once the game's frames show it (a click before it
# could find an object), closed with OK: its points stand undimmed.
close_goal() { # "gx gy r g b tol"... shown once it has gone
  qm_wait_message 30
  qm_click $ok_button
  qm_wait_frame 30 "$@"
}
# Play resumes the level; its goal message comes with the clock's third
# state and is closed with OK, and the list's parchment shows undimmed.
open_level() {
  qm_game_start
  qm_to_menu
  qm_click 400 270
  qm_wait_log 40 "TheZentaScript::DoState() - CS_STATE_MAP_STARTLEVEL" 1
  qm_wait_log 60 "GameMode::DoState() - GM_STATE_HIDECLOCK" 1
  close_goal "700 30 238 222 184 30" "640 300 238 222 184 40"
}
# White pixels of a game rectangle of the game's last frame (the list's
# silhouettes).
white_pixels() { # x y w h
  convert "$QM_GAME_SHOT" -crop "$3x$4+$1+$2" +repage \
    -fuzz 6% -fill black +opaque white -fill white -opaque white -format '%[fx:round(mean*w*h)]' info:
}

open_level
# The list may still be drawing in when the parchment shows: a busy machine
# draws few frames, so it is looked at until it shows.
list_shown() {
  qm_game_shot
  cp "$QM_GAME_SHOT" "$QM_WORK/opened.png"
  white=$(white_pixels 640 70 150 400)
  [ "${white:-0}" -gt 1500 ]
}
qm_wait_until 30 list_shown || qm_fail "the silhouette list shows $white white pixels"
echo "opened: the scene and the silhouette list on the right ($white white pixels)"

read -r sx sy <<<"$(click_point "$priority")"
[ -n "$sy" ] || qm_fail "no opaque point on the $priority"
qm_click "$sx" "$sy"
qm_wait_log 20 "Mod finished. Name of obj: $priority." 1
# The pointer, drawn by the game, is moved off the point first.
qm_move 5 300
qm_wait_frame 20 "$(scene_point "$sx" "$sy")"
echo "the $priority found: flown away, gone from the scene"
# Its line (the first: priority names lead the list) keeps a faint white,
# once its fade has run.
line_faded() {
  qm_game_shot
  line_white=$(white_pixels 650 76 60 60)
  [ "${line_white:-1}" -eq 0 ]
}
qm_wait_until 20 line_faded || qm_fail "the found line still shows $line_white white pixels"
cp "$QM_GAME_SHOT" "$QM_WORK/found.png"
echo "its line has faded"
qm_game_stop
grep -q "itemsFound=\"[^\"]*$priority" "$QM_USER/profiles.xml" || qm_fail "profiles.xml does not hold the find"
grep -q " items=\"[^\"]*$priority" "$QM_USER/profiles.xml" || qm_fail "profiles.xml does not hold the list"
echo "SIGTERM: status 0, the running level saved"

# The next start resumes the level as it was left: no goal message, the
# object gone, its line faint.
qm_game_start
qm_to_menu
qm_click 400 270
qm_wait_log 60 "GameMode::DoState() - GM_STATE_HIDECLOCK" 1
qm_wait_frame 30 "700 30 238 222 184 30" "$(scene_point "$sx" "$sy")"
# The same list in the same order: the list panel as it was left, once it
# has drawn in; the found line faint all along.
convert "$QM_WORK/found.png" -crop "150x460+645+70" +repage "$QM_WORK/list_left.png"
list_as_left() {
  qm_game_shot
  line_white=$(white_pixels 650 76 60 60)
  [ "${line_white:-1}" -eq 0 ] || qm_fail "the found line shows $line_white white pixels after resuming"
  convert "$QM_GAME_SHOT" -crop "150x460+645+70" +repage "$QM_WORK/list_resumed.png"
  differ=$(compare -metric AE -fuzz 12% "$QM_WORK/list_left.png" "$QM_WORK/list_resumed.png" null: 2>&1)
  [ "${differ%%.*}" -lt 300 ]
}
qm_wait_until 30 list_as_left || qm_fail "the list differs from the one left in $differ pixels"
cp "$QM_GAME_SHOT" "$QM_WORK/resumed.png"
echo "resumed: the same list ($differ pixels apart), the $priority still gone, its line still faint"
qm_game_stop

# Mean brightness (0 to 255) of a square of a game's frame around a point.
brightness() { # file x y
  convert "$1" -crop "20x20+$(($2 - 10))+$(($3 - 10))" +repage -colorspace Gray \
    -format '%[fx:round(255*mean)]' info:
}
# A player in day 3 resuming its second level, then its first.
day3_profile() { # level
  printf '\xEF\xBB\xBF<?xml version="1.0" encoding="UTF-8"?>\r\n<profiles >\r\n\t<profile name="Fox" >\r\n\t\t<stats currentDay="2" playDay="2" playLev="%s" easyMode="false" />\r\n\t</profile>\r\n</profiles>\r\n' \
    "$1" >"$QM_USER/profiles.xml"
}

day3_profile 1
qm_game_start
qm_to_menu
qm_click 400 270
qm_wait_log 60 "GameMode::DoState() - GM_STATE_HIDECLOCK" 1
close_goal "700 30 238 222 184 30" "640 300 238 222 184 40"
# The light once it has come to rest where the mouse went: the square
# above and left of 150,300 the same in two frames. The game draws its
# cursor down and right of the mouse, so the square shows the light alone.
qm_move 150 300
qm_wait_still 20 130 280 20 20
cp "$QM_GAME_SHOT" "$QM_WORK/dark_left.png"
qm_move 480 300
qm_wait_still 20 130 280 20 20
cp "$QM_GAME_SHOT" "$QM_WORK/dark_right.png"
lit=$(brightness "$QM_WORK/dark_left.png" 140 290)
unlit=$(brightness "$QM_WORK/dark_right.png" 140 290)
[ "$lit" -gt $((unlit + 25)) ] ||
  qm_fail "the dark scene at 140,290 is $lit under the light and $unlit away from it"
words=$(convert "$QM_WORK/dark_right.png" -crop "150x400+640+70" +repage \
  -colorspace Gray -threshold 40% -negate -format '%[fx:round(mean*w*h)]' info:)
[ "${words:-0}" -gt 400 ] || qm_fail "the text list on the right shows $words dark pixels"
echo "d3_seek_dark: the light follows the mouse ($lit against $unlit); the text list on the right"
qm_game_stop

day3_profile 0
qm_game_start
qm_to_menu
qm_click 400 270
qm_wait_log 60 "GameMode::DoState() - GM_STATE_HIDECLOCK" 1
# OK only once the goal message shows: a click on the scene could find an
# object.
close_goal "100 300 238 222 184 40"
# The goal message's veil may still be fading off the scene when the list
# already matches, so the grey is awaited rather than read once.
grey_scene() {
  local got i points=("300 300" "450 450" "600 250") r g b
  qm_game_shot
  cp "$QM_GAME_SHOT" "$QM_WORK/grey1.png"
  mapfile -t got < <(qm_pixels "$QM_WORK/grey1.png" "${points[@]}")
  QM_MISMATCH=""
  for i in "${!points[@]}"; do
    read -r r g b <<<"${got[i]:-0 255 0}"
    [ $((r > g ? r - g : g - r)) -le 6 ] && [ $((g > b ? g - b : b - g)) -le 6 ] ||
      QM_MISMATCH="$QM_MISMATCH $r $g $b at ${points[i]};"
  done
  [ -z "$QM_MISMATCH" ]
}
qm_wait_until 30 grey_scene || qm_fail "the grey scene shows$QM_MISMATCH"
# The sky moves: a later frame shows it elsewhere (a busy machine only makes
# the frames slower: a sky standing still fails at the deadline).
sky() { # file
  convert "$1" -crop "600x60+190+10" +repage -format '%#' info:
}
sky1=$(sky "$QM_WORK/grey1.png")
sky_moved() {
  qm_game_shot
  [ "$(sky "$QM_GAME_SHOT")" != "$sky1" ]
}
qm_wait_until 30 sky_moved || qm_fail "the sky did not move in 30 s"
cp "$QM_GAME_SHOT" "$QM_WORK/grey2.png"
echo "d3_seek_grey: the list on the left, the scene in grey, the sky moving"
qm_game_stop
