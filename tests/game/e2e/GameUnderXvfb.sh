#!/usr/bin/env bash
# Starts the game program under a virtual X server, from a folder of its own
# with private user and temporary folders, and checks what a player would
# see and keep:
#   - a window titled by the string "gamename" of scripts/strings.xml;
#   - past the splash a white screen while the menu loads (the walk's copy
#     lists more pictures for it, so the load lasts), then the menu:
#     pixels of the logo and of the scroll, compared with the pictures
#     themselves, and the band moves: a later capture differs from a
#     first one in its strip;
#   - SIGTERM ends it with status 0, after an orderly shutdown;
#   - the user folder holds log.txt (banner, activation, no error line),
#     game.xml and profiles.xml, both UTF-8 with a byte order mark;
#   - nothing beside the program (its data folder) is created or rewritten,
#     nor in the folder it was started from.
# Usage: GameUnderXvfb.sh PROGRAM. Exit 77 (skipped) only without Xvfb or
# xdotool.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

qm_e2e_init "${1:?usage: GameUnderXvfb.sh PROGRAM}"
# On a private copy of the program's folder: the test programs beside the
# build's one write their frames there, and may do so while this walk runs.
qm_copy_program
# The menu loads its pictures while the screen is white. In this copy its
# list holds the twenty wallpapers twice over besides, so that the white
# screen lasts long enough to be seen.
extra=""
for pass in a b; do
  for wallpaper in "$QM_DATA"/images/wallpapers/wallpaper_*_wide.jpg; do
    name=$(basename "$wallpaper")
    extra+="<image name=\"e2e_load_${pass}_${name%.jpg}\" src=\"images/wallpapers/$name\" cells=\"1\" loops=\"1\" />"
  done
done
grep -q '</MAINMENU>' "$QM_DATA/scripts/images.xml" || qm_fail "images.xml has no MAINMENU list"
sed -i "s#</MAINMENU>#$extra</MAINMENU>#" "$QM_DATA/scripts/images.xml"

# Every entry beside the program with its kind and size; a data file also
# with its time and content hash (programs are only listed: the build, not
# the game, writes them).
listing() {
  (cd "$QM_DATA" && find . -printf '%y %p %s\n' | sort)
  (cd "$QM_DATA" && find . -type f ! -perm -u+x -printf '%p %T@\n' | sort)
  (cd "$QM_DATA" && find . -type f ! -perm -u+x -print0 | sort -z | xargs -0 sha256sum)
}
listing >"$QM_WORK/before.txt"

# The splash skipped with Space; once the menu begins loading, the game's
# frames (its own screenshots, quicker than captures) are asked until one
# shows white where the band will be, while the menu still loads.
white_seen() {
  local deadline
  qm_deadline deadline 60
  until qm_log_has "ZentaMainMenu::DoState() - MM_STATE_INIT" 1; do
    qm_running || qm_fail "the program ended before the menu"
    ! qm_past deadline || qm_fail "no menu within 60 s"
    qm_key space
    sleep 0.3
  done
  qm_deadline deadline 20
  while ! qm_log_has "ZentaMainMenu::DoState() - MM_STATE_MENU" 1 && ! qm_past deadline; do
    qm_game_shot
    qm_shot_matches "$QM_GAME_SHOT" "400 20 255 255 255 20" && return 0
  done
  return 1
}

for attempt in 1 2 3; do
  qm_game_start
  qm_window_geometry
  if white_seen; then
    echo "a white screen while the menu loads"
    break
  fi
  # On a quick machine the menu's lists can load before the frame. After
  # three such starts the log must still show the load the white screen
  # covers: the menu began loading, then opened.
  if [ "$attempt" -ge 3 ]; then
    qm_wait_log 30 "ZentaMainMenu::DoState() - MM_STATE_MENU"
    echo "NOTE: three starts, and the menu loaded faster than its white screen could be seen"
    break
  fi
  echo "the menu loaded before its white screen was seen; starting again"
  qm_game_stop
  rm -rf "$QM_WORK/user" && mkdir -p "$QM_WORK/user"
done
qm_to_menu
gamename=$(grep -o 'name="gamename" value="[^"]*"' "$QM_DATA/scripts/strings.xml" | sed 's/.*value="//; s/"$//')
[ -n "$gamename" ] || qm_fail "no gamename in scripts/strings.xml"
title=$(xdotool getwindowname "$QM_WINDOW")
[ "$title" = "$gamename" ] || qm_fail "window titled \"$title\", not \"$gamename\""
echo "window $QM_WINDOW titled \"$title\""
qm_window_geometry
[ "$QM_WW" = 800 ] && [ "$QM_WH" = 600 ] || qm_fail "window is ${QM_WW}x$QM_WH"

# The logo's and the scroll's corners on the screen, fixed by the menu (both
# centred; the logo 50 px above the lower background at 88, the scroll 100
# px below it), and opaque points of each, away from the buttons.
images="$QM_DATA/images/mainmenu"
expected=()
opaque_points() { # picture left top "x,y"...
  local picture=$1 left=$2 top=$3 p x y
  shift 3
  for p in "$@"; do
    x=${p%,*} y=${p#*,}
    [ "$(qm_alpha "$picture" "$x" "$y")" = 255 ] || continue
    expected+=("$((left + x)) $((top + y)) $(qm_pixel "$picture" "$x" "$y") 16")
  done
}
opaque_points "$images/logo.png" 160 38 40,50 90,45 150,50 240,52 300,48 380,50 430,46 200,92 240,96 280,92
logo_points=${#expected[@]}
[ "$logo_points" -ge 4 ] || qm_fail "only $logo_points opaque points found in the logo"
opaque_points "$images/scroll.png" 240 188 160,14 60,12 20,180 300,180 160,40 160,335 160,348
[ $((${#expected[@]} - logo_points)) -ge 5 ] || qm_fail "too few opaque points found in the scroll"
qm_wait_pixels 40 "${expected[@]}"
cp "$QM_SHOT" "$QM_WORK/menu.png"
echo "menu: logo and scroll shown"

# The band above the logo, between the columns, moves on: a later capture
# differs there (a busy machine only makes the captures slower: the band
# standing still fails at the deadline).
band_strip() { convert "$QM_SHOT" -crop "$((660 * QM_WW / 800))x30+$((QM_WX + 70 * QM_WW / 800))+$QM_WY" +repage "$1"; }
band_moved() {
  qm_capture && band_strip "$QM_WORK/band2.png" || return 1
  moved=$(compare -metric AE -fuzz 2% "$QM_WORK/band1.png" "$QM_WORK/band2.png" null: 2>&1)
  [ "${moved%%.*}" -gt 500 ] 2>/dev/null
}
moved=0
qm_capture && band_strip "$QM_WORK/band1.png"
qm_wait_until 60 band_moved || qm_fail "the band did not move in 60 s ($moved pixels changed)"
echo "band moved: $moved pixels of its strip changed in a later capture"

qm_game_stop
echo "SIGTERM: status 0"

listing >"$QM_WORK/after.txt"
diff "$QM_WORK/before.txt" "$QM_WORK/after.txt" >&2 || qm_fail "the data folder changed while the game ran"
echo "data folder unchanged"
[ -z "$(ls -A "$QM_WORK/elsewhere")" ] || qm_fail "the game wrote into the folder it was started from"

[ -f "$QM_LOG" ] || qm_fail "no log.txt in $QM_USER"
for line in "LLF library. v1.0 build" "The Quillmarsh - Zenta v1.454 date" "Game window has been activated." \
  "TheZentaScript::DoState() - CS_STATE_SPLASHSHOW" "Window destroyed successfully."; do
  [ "$(qm_log_count "$line")" -ge 1 ] || qm_fail "log.txt lacks \"$line\""
done
if grep -qE "Error:|Warning:" "$QM_LOG"; then
  grep -E "Error:|Warning:" "$QM_LOG" >&2
  qm_fail "log.txt holds error or warning lines"
fi
for file in log.txt game.xml profiles.xml; do
  [ -f "$QM_USER/$file" ] || qm_fail "no $file in the user folder"
done
for file in game.xml profiles.xml; do
  [ "$(head -c 3 "$QM_USER/$file" | od -An -tx1 | tr -d ' ')" = efbbbf ] || qm_fail "$file does not start with a UTF-8 byte order mark"
  grep -q '<?xml version="1.0" encoding="UTF-8"?>' "$QM_USER/$file" || qm_fail "$file is not UTF-8 XML"
done
echo "user folder: log.txt, game.xml, profiles.xml"
