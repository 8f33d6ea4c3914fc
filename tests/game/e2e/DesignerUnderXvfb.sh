#!/usr/bin/env bash
# A level designer's round through the GUI editor under a virtual X server
# with xdotool, on a copy of the program's data folder, as the README tells
# it: the console's "editor open", GUI Editor, Load of the options dialog's
# layout; a right click on its title, Edit; every page of the property
# sheet shown in turn, its last row on the screen; the title's text colour
# typed into its row; Close, Save (the chooser proposes the loaded file),
# the file keeps its style references and declaration and holds the new
# colour; Exit, Load again: the title green; "editor close", and the game's
# Options dialog shows the title green.
# Every step waits on what the screen or the log shows, with a deadline.
# Captures are kept in the work folder with QM_E2E_KEEP=1.
# Usage: DesignerUnderXvfb.sh PROGRAM. Exit 77 (skipped) only without Xvfb
# or xdotool.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
qm_e2e_init "${1:?usage: DesignerUnderXvfb.sh PROGRAM}"
qm_copy_program
shots="$QM_WORK/shots"
mkdir -p "$shots"
layout="$QM_DATA/scripts/dialogs/dlg_options.xml"

shot() { # name: a capture kept for the eye
  qm_capture "$shots/$1.png"
  cp "$shots/$1.png" "$QM_SHOT"
}

# Light green pixels (the colour typed below) in the options dialog's title
# band, in the last capture: more than 40.
title_green() {
  local x y
  qm_capture || return 1
  read -r x y <<<"$(qm_to_screen 300 118)"
  [ "$(convert "$QM_SHOT" -crop "200x26+$x+$y" +repage -fx '(g>0.7&&r<0.3&&b<0.3)?1:0' \
    -format '%[fx:round(mean*w*h)]' info:)" -gt 40 ]
}

qm_key_text() { # text: typed, with commas
  local i c
  for ((i = 0; i < ${#1}; i++)); do
    c=${1:i:1}
    if [ "$c" = , ]; then qm_key comma; else qm_type "$c"; fi
  done
}

# The console over the top half of the screen (its background at 790,100, right of its lines).
console_shown="790 100 96 96 96 14"
console_line() { # text: the console shown, the line run
  qm_key grave
  qm_wait_pixels 10 "$console_shown"
  qm_type "$1"
  qm_key Return
}

sed -i 's/<game >/<game enableConsole="true" >/' "$QM_DATA/scripts/game.xml"
grep -q 'enableConsole="true"' "$QM_DATA/scripts/game.xml" || qm_fail "the console could not be allowed"
grep -q 'textColor="0,255,0,255"' "$layout" && qm_fail "the layout is green already"

qm_game_start
qm_to_menu

console_line "editor open"
qm_wait_log 20 "Opening editor..."
qm_key grave
# The editor's column; GUI Editor: the column gives way to New, Load, Close.
qm_wait_pixels 20 "80 315 222 222 222 12"
qm_click 60 235
qm_wait_pixels 20 "80 315 0 0 0 8" "80 105 127 127 127 8"
# Load: the chooser; the options dialog's layout.
qm_click 60 65
qm_wait_pixels 20 "700 150 164 164 164 8"
qm_move 300 387
qm_type "scripts/dialogs/dlg_options.xml"
qm_click 240 425
# The dialog in the workspace where the game shows it: its golden frame.
qm_wait_pixels 20 "175 300 216 174 99 16"
shot 01-loaded
qm_log_has "Error:" 1 && qm_fail "the layout loaded with errors"

# A right click on the title, Edit: the property sheet beside it, kept in
# the window (at 310,116, 490 wide).
qm_right_click 400 130
qm_wait_pixels 10 "410 140 13 32 37 10"
qm_click 440 177
qm_wait_pixels 10 "700 500 164 164 164 8"
shot 02-sheet
# Every page in turn, from its button in the left column: its last row's
# label (light letters, 19 px a row from y 140, at x 486) on the screen, the
# place after it empty (the sheet's edge follows the longest page).
row_light() { # y: light pixels of the row label at y in the last capture
  local x y
  read -r x y <<<"$(qm_to_screen 486 "$1")"
  convert "$QM_SHOT" -crop "150x12+$x+$y" +repage -fx '(r>0.85&&g>0.85&&b>0.85)?1:0' \
    -format '%[fx:round(mean*w*h)]' info:
}
page_shown() { # rows: the page's last row has a label and, on a page shorter than the sheet, no row follows
  qm_capture || return 1
  [ "$(row_light $((141 + 19 * ($1 - 1))))" -gt 10 ] || return 1
  [ "$1" -ge 20 ] || [ "$(row_light $((141 + 19 * $1)))" -eq 0 ]
}
rows=(20 2 12 1)
for page in 0 1 2 3; do
  qm_click 395 $((132 + 27 * page))
  qm_wait_until 10 page_shown "${rows[page]}" || qm_fail "page $page: its ${rows[page]} rows are not shown"
  shot "03-page$page"
done
echo "every page of the sheet shown, each row on the screen (${rows[*]} rows)"

# The text page, its "Color" row (the ninth): the title's colour typed over.
qm_click 395 186
qm_wait_until 10 page_shown 12 || qm_fail "the text page is not shown"
qm_move 720 299
qm_key End
for _ in $(seq 16); do qm_key BackSpace; done
qm_key_text "0,255,0,255"
# Close: the sheet goes, the title shows green.
qm_click 395 250
qm_wait_until 10 title_green || qm_fail "the title is not green in the workspace"
shot 04-green

# Save through the workspace's menu: the chooser proposes the loaded file.
qm_right_click 50 550
qm_wait_pixels 10 "60 560 13 32 37 10"
qm_click 90 552
qm_wait_pixels 10 "700 150 164 164 164 8"
shot 05-save
qm_click 197 450
qm_wait_log 20 "the layout is saved to scripts/dialogs/dlg_options.xml."
tr -d '\r' <"$layout" | grep -q '<label name="TitleLabel" style="DialogTitle" .*textColor="0,255,0,255"' ||
  qm_fail "the title's colour is not saved with its style: $(cat "$layout")"
head -c 60 "$layout" | grep -q '<?xml version="1.0" encoding="UTF-8"?>' || qm_fail "the declaration is lost"
[ "$(grep -c ' style="' "$layout")" -ge 8 ] || qm_fail "style references are lost: $(cat "$layout")"
[ -f "$layout.bak" ] || qm_fail "no copy of the file before the save"
echo "saved: the title's colour beside its style reference, the declaration kept"

# Exit, Load again: the title green.
qm_right_click 50 550
qm_wait_pixels 10 "60 560 13 32 37 10"
qm_click 90 582
qm_wait_pixels 20 "80 105 127 127 127 8"
qm_click 60 65
qm_wait_pixels 20 "700 150 164 164 164 8"
qm_move 300 387
qm_type "scripts/dialogs/dlg_options.xml"
qm_click 240 425
qm_wait_until 20 title_green || qm_fail "the title is not green after loading again"
shot 06-reloaded

# The game: the editor closed, the menu's Options shows the title green.
console_line "editor close"
qm_wait_log 20 "Closing editor..."
qm_key grave
qm_wait_pixels 30 "$(qm_menu_points | head -1)"
qm_click 400 402
qm_wait_until 30 title_green || qm_fail "the game's Options dialog does not show the title green"
shot 07-in-game
qm_log_has "Error:" 1 && qm_fail "errors in the log: $(grep 'Error:' "$QM_LOG")"

qm_game_stop
echo "DesignerUnderXvfb: a layout opened, every property row reached, a text colour changed, saved, loaded again and seen in the game"
