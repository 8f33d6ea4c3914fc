#!/usr/bin/env bash
# The in-game editor tried as a new user would, under a virtual X server
# with xdotool, on a copy of the program's data folder:
#   - the console's "editor open" shows the editor's column over the game;
#   - GUI Editor, New: a label and a button added from the add menu, the
#     label renamed in the property sheet, the button dragged, the layout
#     saved under a new name; the file holds both controls where they were
#     left, and Load shows them again;
#   - Strings, Images and Sounds: an add, a rename, an update and a delete,
#     each in the registry file at once; an image's preview is scaled down.
# The editor does what it is asked at once, and the game handles input in
# the order it comes, so no step waits for time to pass: a step shows in
# the game's own frame after it (qm_wait_frame), where the walk looks, and
# a double click whose effect does not come is made again only if xdotool
# itself was too slow to make it one (qm_double_click_until).
# The game's frames at each step are kept in the work folder with
# QM_E2E_KEEP=1.
# Usage: EditorUnderXvfb.sh PROGRAM. Exit 77 (skipped) only without Xvfb or
# xdotool.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
qm_e2e_init "${1:?usage: EditorUnderXvfb.sh PROGRAM}"
qm_copy_program
shots="$QM_WORK/shots"
mkdir -p "$shots"

# shot NAME ["gx gy r g b [tol]"...]: the game's frame once it shows these
# colours (at once when none are given), kept for the eye.
shot() {
  local name=$1
  shift
  if [ "$#" -gt 0 ]; then
    qm_wait_frame 20 "$@"
  else
    qm_game_shot
  fi
  cp "$QM_GAME_SHOT" "$shots/$name.png"
}
# The editor's colours: its panels, its lists, the workspace, the game
# hidden behind the editor.
panel="164 164 164 8"
list="127 127 127 8"
workspace="48 48 56 8"
hidden="0 0 0 8"
# frame_shows "gx gy r g b [tol]"...: the game's next frame shows these.
frame_shows() {
  qm_game_shot && qm_shot_matches "$QM_GAME_SHOT" "$@"
}

# The console answers only where the configuration allows it; a fresh
# user folder takes its configuration from this template.
sed -i 's/<game >/<game enableConsole="true" >/' "$QM_DATA/scripts/game.xml"
grep -q 'enableConsole="true"' "$QM_DATA/scripts/game.xml" || qm_fail "the console could not be allowed"

qm_game_start
qm_to_menu

# The console, "editor open", the console away again: the editor's column
# (its buttons 10 to 110 wide, the last at y 300) over the hidden game.
qm_key grave
qm_type "editor open"
qm_key Return
qm_wait_log 20 "Opening editor..."
qm_key grave
shot 01-editor "5 5 $panel" "60 300 $list" "300 300 $hidden" "700 500 $hidden"

# ---- GUI Editor, New: the column goes, the workspace fills the window.
qm_click 60 235
shot 02-gui-panel "5 5 $panel" "60 300 $hidden"
qm_click 60 25
# A right click on the workspace: its menu; Add: the list of classes.
qm_right_click 400 150
shot 03-workspace-menu "470 160 $list" "700 500 $workspace"
qm_click 440 167
shot 04-add-menu "500 200 $list" "545 300 $list"
# "label" is the list's fifth row (15 pixels a row from y 162): the list
# closes once it is added.
qm_double_click_until 10 440 229 frame_shows "500 200 $workspace" "545 300 $workspace"
shot 05-label-added
# A button: the add menu of a right click at (150, 300), kept inside the
# window (it is 350 high), so it opens at (150, 250); "button" is the
# third row.
qm_right_click 150 300
shot 06-button-menu "220 310 $list"
qm_click 190 317
shot 06-button-list "250 300 $list" "250 500 $list"
qm_double_click_until 10 190 292 frame_shows "250 300 $workspace" "250 500 $workspace"
shot 06-button-added
# The label's menu, Edit: the property sheet beside it, 490 x 410, kept
# inside the window, so at (310, 150): blank panel below its page buttons
# and at its lower right corner, and the Name row's edit, the first of its
# first page, where keys go to the edit under the mouse.
qm_right_click 410 160
qm_click 450 207
shot 07-sheet "400 450 $panel" "790 554 $panel" "720 181 $list"
qm_move 720 181
qm_type "title"
# The button dragged by (100, 100): it moves as far, its corner from
# (150, 250) to (250, 350), and shows lighter under the mouse there (its
# body below the caption, clear of the cursor and of the sheet).
qm_drag 200 265 300 365
shot 08-edited "200 265 $workspace" "246 346 $workspace" "260 376 164 164 164 20"
# The workspace's menu, Save: the chooser in the middle; a new name.
qm_right_click 100 500
qm_click 140 547
shot 09-save-dialog "400 250 $list" "650 300 $panel"
qm_move 250 412
qm_type "scripts/dialogs/e2e_layout.xml"
qm_click 197 450
layout="$QM_DATA/scripts/dialogs/e2e_layout.xml"
qm_wait_file 20 "$layout"
head -c 3 "$layout" | od -An -tx1 | grep -q "ef bb bf" || qm_fail "the saved layout has no UTF-8 mark"
grep -q '<?xml' "$layout" && qm_fail "the saved layout has a declaration"
grep -q 'WSELEMENT_\|WORKSPACE\|PROPERTIESDIALOG' "$layout" && qm_fail "editor names saved: $(cat "$layout")"
grep -q '<label name="title" .*pos="400,150"' "$layout" || qm_fail "no label \"title\" at 400,150: $(cat "$layout")"
grep -q '<button .*pos="250,350"' "$layout" || qm_fail "no button at 250,350: $(cat "$layout")"
grep -q '<include file="scripts/strings.xml" path="game/vars" />' "$layout" || qm_fail "no strings include"
echo "saved: $(tr -d '\r' <"$layout" | grep -c '<label\|<button') controls in $layout"

# Exit (saved, so nothing is asked), Load: both controls back in place.
qm_right_click 100 500
qm_click 140 577
shot 10-gui-panel "5 5 $panel" "700 500 $hidden"
qm_click 60 65
qm_move 300 387
qm_type "scripts/dialogs/e2e_layout.xml"
qm_click 240 425
qm_move 700 550
# The button's placeholder (grey, below its caption) where it was dropped,
# the dark workspace where it was before.
qm_wait_pixels 20 "260 376 127 127 127 20" "200 265 48 48 56 20"
cp "$QM_SHOT" "$shots/10-loaded.png"
label_pixels=$(qm_count_pixels 400 150 100 20 'r>0.7&&g>0.7&&b>0.7')
[ "$label_pixels" -gt 40 ] || qm_fail "the label's text is not at 400,150 ($label_pixels light pixels)"
# Exit and Close: the editor's column again.
qm_right_click 100 500
qm_click 140 577
qm_click 60 105
shot 11-back "5 5 $panel" "60 300 $list" "700 500 $hidden"

# ---- Strings (the dialog in the middle of the window, at 60,125).
strings="$QM_DATA/scripts/strings.xml"
has() { # file pattern: the registry holds it now
  tr -d '\r' <"$1" | grep -q -- "$2"
}
wait_has() { # file pattern
  qm_wait_until 10 has "$1" "$2" || qm_fail "$(basename "$1") does not hold $2"
}
wait_lacks() { # file pattern
  qm_wait_until 10 bash -c "! tr -d '\\r' <'$1' | grep -q -- '$2'" || qm_fail "$(basename "$1") still holds $2"
}
retype() { # game x y count text: the edit's text replaced
  qm_move "$1" "$2"
  qm_key End
  local i
  for ((i = 0; i < $3; i++)); do qm_key BackSpace; done
  qm_type "$4"
}
qm_click 60 25
shot 12-strings "700 400 $panel"
# Add: the name dialog (at 250,250 in the dialog's middle), a new ID.
qm_click 137 450
qm_move 400 285
qm_type "e2e_word"
shot 13-strings-add
qm_click 340 325
wait_has "$strings" '<var name="e2e_word" value="" />'
# The new ID is selected: renamed and given a value, then Update.
retype 590 165 8 "renamed"
retype 590 205 0 "Hello"
qm_click 545 245
wait_has "$strings" '<var name="renamed" value="Hello" />'
wait_lacks "$strings" 'e2e_word'
shot 14-strings-updated
# Delete, confirmed.
qm_click 282 450
shot 15-strings-delete
qm_click 340 325
wait_lacks "$strings" '"renamed"'
qm_click 680 450

# The registries' lists, rows 15 pixels apart from y 109: a row a group,
# and inside the first group "[ .. ]" and the group's entries. The row just
# past the groups holds text only inside it (light letter pixels), as long
# as the first group has as many entries as there are groups.
group_row() { # registry: that row, into row
  local groups entries
  groups=$(grep -c $'^\t\t<[A-Z][A-Z_0-9]* >' "$1")
  entries=$(awk '/^\t\t<[A-Z][A-Z_0-9]* >/ { g++ } g == 1 && /^\t\t\t</ { n++ } END { print n + 0 }' "$1")
  [ "$groups" -ge 1 ] && [ "$entries" -ge "$groups" ] ||
    qm_fail "$(basename "$1"): $groups groups, $entries entries in the first; no row tells the two lists apart"
  row=$groups
}
# Light letter pixels in the middle of a row, clear of the one above's
# underscores.
row_has_text() { # row
  qm_move 700 560
  qm_capture && [ "$(qm_count_pixels 75 $((115 + 15 * $1)) 200 10 'r>0.85&&g>0.85&&b>0.85')" -gt 20 ]
}
# A double click on the first group, once the list shows the groups, until
# it shows the group's entries.
enter_group() { # registry
  group_row "$1"
  qm_wait_until 20 row_has_text 0 || qm_fail "the dialog of $(basename "$1") shows no list"
  ! row_has_text "$row" || qm_fail "the group list of $(basename "$1") shows text in its row $row"
  qm_double_click_until 10 200 119 row_has_text "$row"
}
# ---- Images (at 60,85): the first group, its first picture previewed.
images="$QM_DATA/scripts/images.xml"
qm_click 60 65
enter_group "$images"
qm_click 200 134
qm_move 700 560
# showcase_bg (800 x 600) fits the 370 x 275 box at scale 275/600: a point
# of the box shows the picture's pixel there; right of the scaled picture
# the dialog shows again.
bg="$QM_DATA/images/showcase_bg.png"
want=$(qm_pixel "$bg" $((180 * 600 / 275)) $((140 * 600 / 275)))
beyond=$(qm_pixel "$bg" $((375 * 600 / 275)) $((140 * 600 / 275)))
qm_wait_pixels 20 "540 250 $want 16"
cp "$QM_SHOT" "$shots/16-images-preview.png"
qm_screen_matches "735 250 $beyond 16" && qm_fail "the preview is drawn past its box"
qm_click 137 490
qm_move 400 285
qm_type "e2e_img"
qm_click 340 325
wait_has "$images" '<image name="e2e_img" src="Select image file" cells="1" loops="1" />'
retype 645 410 7 "eimg"
qm_click 680 450
wait_has "$images" '<image name="eimg" src="Select image file" cells="1" loops="1" />'
wait_lacks "$images" 'e2e_img'
shot 17-images-updated
qm_click 282 490
qm_click 340 325
wait_lacks "$images" '"eimg"'
qm_click 680 490

# ---- Sounds (at 60,85): the first group; a sound added, renamed with a
# new volume, deleted.
sounds="$QM_DATA/scripts/sounds.xml"
qm_click 60 145
enter_group "$sounds"
qm_click 137 490
qm_move 400 285
qm_type "e2e_snd"
qm_click 340 325
wait_has "$sounds" '<sound name="e2e_snd" src="Select sound file" volume="100" looped="false" />'
shot 18-sounds-added
retype 645 410 7 "esnd"
retype 430 410 3 "50"
qm_click 680 450
wait_has "$sounds" '<sound name="esnd" src="Select sound file" volume="50" looped="false" />'
wait_lacks "$sounds" 'e2e_snd'
shot 19-sounds-updated
qm_click 282 490
qm_click 340 325
wait_lacks "$sounds" '"esnd"'
qm_click 680 490
shot 20-done

qm_game_stop
echo "EditorUnderXvfb: the layout made, saved and loaded again; strings, images and sounds edited in their files"
