#!/usr/bin/env bash
# A new player's way to the level map, under a virtual X server with
# xdotool and a fresh user folder:
#   - Play, a new player "Fox", Normal: the map's opening animation (the
#     heron and the title in their places) runs its 30 s and moves all
#     along (readings of the screen about 2 s apart, from its start to its
#     end, each differ from the one before), a click on it changes nothing;
#   - day 1's opening page: before a click its last line and its hint are
#     not drawn; the first click completes it (both drawn in the frame
#     after the click, the page still there), the second fades it;
#   - the day page: the day strip, the stone columns, group 0's thumbnails
#     shown and group 1's hidden;
#   - Back: the menu with its columns, scroll and lower background;
#   - Play again: the day page straight away, without the animation;
#   - a level click fades the map out; no play mode takes the level's type,
#     so one error line names the level and its type, a message names
#     levels.xml as damaged, and after its OK the day page
#     shows again.
# The program runs from a copy of its folder whose levels.xml gives day 1's
# first level a type no mode takes, and whose story pages hold their last
# line and hint back for a minute, so the first click surely comes while
# the page is still being shown. Every point is compared with the pictures
# of that folder, so new artwork keeps the walk valid. Each step waits for
# what it needs: a dialog's frame, the log, pixels, or the game's own
# screenshot of the frame after an input (qm_game_shot).
# Captures are kept in the work folder with QM_E2E_KEEP=1.
# Usage: MapUnderXvfb.sh PROGRAM. Exit 77 (skipped) only without Xvfb or
# xdotool.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
qm_e2e_init "${1:?usage: MapUnderXvfb.sh PROGRAM}"

# The program beside scripts of the walk's own (levels.xml and effects.xml
# changed).
qm_own_scripts
unknown_type=unbuilt
levels="$QM_DATA/scripts/game/levels.xml"
grep -q 'name="d1_jigsaw" type="[a-z]*"' "$levels" || qm_fail "levels.xml has no level d1_jigsaw"
sed -i "s/name=\"d1_jigsaw\" type=\"[a-z]*\"/name=\"d1_jigsaw\" type=\"$unknown_type\"/" "$levels"
effects="$QM_DATA/scripts/effects.xml"
for effect in StoryLine6Show StoryHintShow; do
  grep -q "<effect name=\"$effect\" startDelay=\"[0-9.]*\"" "$effects" || qm_fail "effects.xml has no $effect with a delay"
  sed -i "s/<effect name=\"$effect\" startDelay=\"[0-9.]*\"/<effect name=\"$effect\" startDelay=\"60\"/" "$effects"
done
images="$QM_DATA/images"

shot() { # name: the last capture kept under that name
  cp "$QM_SHOT" "$QM_WORK/$1.png"
}
pixel_of() { # picture x y: "r g b"
  qm_pixel "$1" "$2" "$3"
}
# "gx gy r g b tol" for a picture's pixel drawn at game point (ox+x, oy+y).
placed() { # picture ox oy x y
  echo "$(($2 + $4)) $(($3 + $5)) $(pixel_of "$1" "$4" "$5") 16"
}
differs() { # "r g b" "r g b": by more than 60 over the channels
  local a b
  read -ra a <<<"$1"
  read -ra b <<<"$2"
  local d=$((a[0] - b[0])) e=$((a[1] - b[1])) f=$((a[2] - b[2]))
  [ $((${d#-} + ${e#-} + ${f#-})) -gt 60 ]
}
# Points of a thumbnail's first cell, opaque and unlike the page under it:
# "shown" gives the thumbnail's colours, "hidden" the page's.
thumb_points() { # picture ox oy shown|hidden
  local picture=$1 ox=$2 oy=$3 x y mine page
  for p in 30,30 120,30 30,80 120,80 75,18 12,55 138,55 50,45 100,45; do
    x=${p%,*} y=${p#*,}
    [ "$(qm_alpha "$picture" "$x" "$y")" = 255 ] || continue
    mine=$(pixel_of "$picture" "$x" "$y")
    page=$(pixel_of "$images/levelsmap/page.png" $((ox + x)) $((oy + y)))
    differs "$mine" "$page" || continue
    if [ "$4" = shown ]; then
      echo "$((ox + x)) $((oy + y)) $mine 16"
    else
      echo "$((ox + x)) $((oy + y)) $page 16"
    fi
  done
}
secs() { # the time of the last log line holding the text, in seconds
  grep -aF -- "$1" "$QM_LOG" | tail -n 1 | sed -E 's/^[^ ]+ \/ ([0-9]+):([0-9]+):([0-9]+).*/\1 \2 \3/' |
    awk '{print $1 * 3600 + $2 * 60 + $3}'
}
# How many pixels of a game rectangle of a game's screenshot are near a
# colour (letters of a story line).
near_pixels() { # shot x y w h r g b
  qm_count_pixels "$2" "$3" "$4" "$5" "abs(r-$6/255)<0.12&&abs(g-$7/255)<0.12&&abs(b-$8/255)<0.12" "$1"
}
hint_pixels() { # shot
  near_pixels "$1" 150 494 500 28 120 80 50
}
line6_pixels() { # shot: the page's last line
  near_pixels "$1" 70 456 660 30 60 38 20
}

# The animation's drawings where their moves end: the heron at 96,280 and
# the title at 80,36.
animation=("$(placed "$images/levelsmap/anim_heron.png" 96 280 100 140)"
  "$(placed "$images/levelsmap/anim_heron.png" 96 280 140 122)"
  "$(placed "$images/levelsmap/anim_title.png" 80 36 320 40)")
# The story page's parchment in full light: dark at its side, light where
# the map has water, darker at its foot where the map is light; a black or
# half-faded screen matches none of these together.
parchment=("$(placed "$images/story/parchment.png" 0 0 20 300)"
  "$(placed "$images/story/parchment.png" 0 0 700 300)"
  "$(placed "$images/story/parchment.png" 0 0 400 546)")
# The day page: its stone columns, the strip's first cell (day 1) at
# 280,22, level 1 and 2 (group 0) shown, level 3 (group 1) hidden.
mapfile -t columns < <(qm_menu_points)
day_page=("${columns[@]}" "$(placed "$images/levelsmap/daynum.png" 280 22 20 32)"
  "$(placed "$images/levelsmap/daynum.png" 280 22 40 20)")
mapfile -t -O "${#day_page[@]}" day_page < <(thumb_points "$images/levelsmap/d1_l1.png" 90 120 shown)
mapfile -t -O "${#day_page[@]}" day_page < <(thumb_points "$images/levelsmap/d1_l2.png" 325 110 shown)
mapfile -t hidden < <(thumb_points "$images/levelsmap/d1_l3.png" 560 120 hidden)
[ "${#hidden[@]}" -ge 2 ] || qm_fail "level 3's thumbnail is too like the page to be told from it"
day_page+=("${hidden[@]}")
# The menu: its columns, its scroll and its lower background, neither of
# which the map has there.
menu=("${columns[@]}" "$(placed "$images/mainmenu/scroll.png" 240 188 25 150)"
  "$(placed "$images/mainmenu/bg_bottom.png" 0 88 100 400)")
# What the map's page shows where the heron stands once it has moved in.
no_heron=("$(placed "$images/levelsmap/page.png" 0 0 196 420)")

qm_game_start
qm_window_geometry
qm_to_menu
qm_new_player Fox
# Normal, not easy: the day's time is the plain one.
mapfile -t easy_mode < <(qm_dialog_points 200 170 400 250)
qm_wait_pixels 30 "${easy_mode[@]}"
qm_click 520 372
qm_wait_log 30 "ZentaLevelMap::DoState() - LM_STATE_ANIM_START"

# The opening animation moves for all its time, since a picture that stands
# still for seconds looks like a hung game; on the way the heron and the
# title reach their places; a click and Space on it do not shorten it. The
# screen is read about every 2 s into a plain picture, each stamped with the
# time of day its reading began; nothing is compared until the animation has
# ended, so the readings keep their pace on a busy machine. Then what was
# read is judged: the readings span the whole animation (the first near its
# start, the last near its end, by the log's times), no two lie far apart,
# and each differs from the one before it.
now_sod() { # the time of day in seconds, to the millisecond
  local e=$EPOCHREALTIME hms h m s
  printf -v hms '%(%H %M %S)T' "${e%.*}"
  read -r h m s <<<"$hms"
  echo "$((10#$h * 3600 + 10#$m * 60 + 10#$s)).${e#*.}"
}
finished() { qm_log_has "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISH" 1; }
samples=() stamps=() clicker=""
qm_deadline deadline 120
while ! finished; do
  qm_running || qm_fail "the program ended during the opening animation"
  ! qm_past deadline || qm_fail "the opening animation did not end within 120 s"
  taken=${EPOCHREALTIME/./}
  stamp=$(now_sod)
  sample="$QM_WORK/animation_${#samples[@]}.ppm"
  import -window root "$sample" 2>/dev/null || continue
  # Read once the animation may have ended: it may show what follows.
  finished && break
  samples+=("$sample")
  stamps+=("$stamp")
  # The click and the key go beside the readings, so as not to hold them up.
  if [ -z "$clicker" ]; then
    (qm_click 400 300 && qm_key space) &
    clicker=$!
  fi
  until finished || [ $((${EPOCHREALTIME/./} - taken)) -ge 2000000 ]; do
    sleep 0.2
  done
done
[ -z "$clicker" ] || wait "$clicker"
began=$(secs "LM_STATE_ANIM_START")
ended=$(secs "LM_STATE_ANIM_FINISH")
[ "${#samples[@]}" -ge 2 ] || qm_fail "the opening animation was read only ${#samples[@]} time(s)"
# The log's times are whole seconds: the animation began at or after
# $began and ended before $ended + 1.
moves=""
for i in "${!samples[@]}"; do
  [ "$i" = 0 ] && continue
  changed=$(compare -metric AE -fuzz 6% "${samples[i - 1]}" "${samples[i]}" null: 2>&1 | awk '{printf "%d", $1}')
  moves+="$changed "
done
read -r near_start near_end widest <<<"$(printf '%s\n' "${stamps[@]}" | awk -v began="$began" -v ended="$ended" '
  function day(t) { return t < began - 43200 ? t + 86400 : t }
  { t = day($1); if (NR == 1) first = t; else if (t - last > widest) widest = t - last; last = t }
  END { printf "%.1f %.1f %.1f\n", first - began, ended + 1 - last, widest }')"
echo "the opening animation read ${#samples[@]} times, at $(printf '%s\n' "${stamps[@]}" | awk -v s="$began" '{ printf "%.1f ", $1 - s }')s from its start: the first ${near_start} s after its start, the last ${near_end} s before its end, at most ${widest} s apart; pixels changed between readings: $moves"
awk -v s="$near_start" -v e="$near_end" -v w="$widest" 'BEGIN { exit !(s <= 6 && e <= 6 && w <= 10) }' ||
  qm_fail "the readings do not span the animation (first ${near_start} s after its start, last ${near_end} s before its end, ${widest} s apart at most)"
i=1
for changed in $moves; do
  if [ "${changed:-0}" -lt 400 ]; then
    cp "${samples[i]}" "$QM_WORK/animation_still.ppm"
    qm_fail "the opening animation stood still between readings $i and $((i + 1)), $(awk -v a="${stamps[i - 1]}" -v b="${stamps[i]}" -v s="$began" 'BEGIN { printf "%.1f s and %.1f s", a - s, b - s }') after its start ($changed pixels changed)"
  fi
  i=$((i + 1))
done
qm_window_geometry
placed_seen=0
for sample in "${samples[@]}"; do
  if qm_points_match "$sample" qm_map_points "${animation[@]}"; then
    placed_seen=1
    convert "$sample" "$QM_WORK/animation.png"
    break
  fi
done
[ "$placed_seen" = 1 ] || qm_fail "the heron and the title never stood in their places:$QM_MISMATCH"
echo "the opening animation: the heron and the title in their places, the picture moving between all ${#samples[@]} readings"
took=$((ended - began))
[ "$took" -ge 29 ] || qm_fail "the animation ended $took s after it began, not 30"
echo "the animation ran $took s, whatever was clicked"

# Day 1's opening page: in full light, its last line and hint held back;
# the first click draws them at once and leaves the page.
qm_wait_pixels 30 "${parchment[@]}"
qm_move 400 300
qm_game_shot
before=$(hint_pixels "$QM_GAME_SHOT") line6=$(line6_pixels "$QM_GAME_SHOT")
[ "$before" -le 40 ] && [ "$line6" -le 40 ] ||
  qm_fail "before a click the page's last line ($line6 pixels) or hint ($before) is drawn"
qm_click 400 300
qm_game_shot
cp "$QM_GAME_SHOT" "$QM_WORK/story_completed.png"
qm_shot_matches "$QM_GAME_SHOT" "${parchment[@]}" || qm_fail "the first click took the page away:$QM_MISMATCH"
hint=$(hint_pixels "$QM_GAME_SHOT") line6=$(line6_pixels "$QM_GAME_SHOT")
[ "$hint" -gt 40 ] && [ "$line6" -gt 40 ] ||
  qm_fail "after the first click the page's last line ($line6 pixels) or hint ($hint) is not drawn"
echo "the first click completed the story page (hint pixels $before, then $hint)"
qm_click 400 300
# The game draws its cursor picture: the mouse stays clear of the points.
# The day page comes after a dark screen, which on a busy machine can
# outlast 20 s.
qm_move 700 100
qm_wait_pixels 90 "${day_page[@]}"
qm_wait_log 10 "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISHED"
shot day_page
echo "the second click faded the page: the day page with group 0 shown and group 1 hidden"

# Back to the menu.
qm_click 160 552
qm_wait_log 20 "TheZentaScript::DoState() - CS_STATE_MAP_SHOWMENU"
qm_move 700 560
qm_wait_pixels 20 "${menu[@]}"
shot menu_again
echo "Back: the menu with its columns"

# Play again: the day page at once.
qm_click 400 270
qm_wait_log 20 "ZentaLevelMap::DoState() - LM_STATE_ANIM_START" 2
# Within 5 s of the time the game was let run, not the opening's length.
qm_wait_log 5 "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISHED" 2
qm_move 700 100
qm_wait_pixels 20 "${day_page[@]}" "${no_heron[@]}"
took=$(($(secs "LM_STATE_ANIM_FINISHED") - $(secs "LM_STATE_ANIM_START")))
shot day_page_again
echo "Play again: the day page straight away (in $took s)"

# A level click: the map fades out, the type is logged, the map returns.
# (A point where the day's own picture leaves the page bare.)
read -r sx sy <<<"$(qm_to_screen 400 250)"
page_rgb=$(pixel_of "$images/levelsmap/page.png" 400 250)
[ "$(qm_alpha "$images/levelsmap/d1_map.png" 400 250)" = 0 ] || qm_fail "day 1's picture covers the page at 400,250"
qm_click 165 175
darkest=$(qm_brightness "$page_rgb")
qm_deadline deadline 10
until qm_log_has "TheZentaScript::DoState() - CS_STATE_MAP_STARTLEVEL" 1 || qm_past deadline; do
  got=$(import -window root -crop "1x1+$sx+$sy" +repage png:- 2>/dev/null |
    convert - -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info:)
  [ -n "$got" ] && [ "$(qm_brightness "$got")" -lt "$darkest" ] && darkest=$(qm_brightness "$got")
done
qm_wait_log 10 "TheZentaScript::DoState() - CS_STATE_MAP_STARTLEVEL"
[ "$darkest" -lt $(($(qm_brightness "$page_rgb") * 2 / 3)) ] ||
  qm_fail "the map did not fade out before the level (darkest $darkest of $(qm_brightness "$page_rgb"))"
echo "the level click faded the map out (brightness down to $darkest of $(qm_brightness "$page_rgb"))"
qm_wait_log 10 "Error: Unknown level type \"$unknown_type\" of level \"d1_jigsaw\""
# The player is told which file is at fault; OK leads back to the map. The
# map must still be away while the message stands in the game's frames.
qm_wait_log 10 "Error: damaged game file scripts/game/levels.xml"
qm_wait_dialog 30 220 220 360 170
qm_log_has "TheZentaScript::DoState() - CS_STATE_AFTERGAME_SHOWMAP" 1 &&
  qm_fail "the map came back before the player closed the message"
qm_key Return
qm_wait_log 10 "TheZentaScript::DoState() - CS_STATE_AFTERGAME_SHOWMAP"
qm_move 700 100
qm_wait_pixels 20 "${day_page[@]}"
shot map_after_level
[ "$(qm_log_count "Error")" = 2 ] || qm_fail "the log holds other error lines: $(grep -a Error "$QM_LOG")"
echo "the unknown type is logged once and the day page shows again"
qm_game_stop
echo "SIGTERM: status 0"
