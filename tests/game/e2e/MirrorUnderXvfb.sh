#!/usr/bin/env bash
# d1_mirror played from the map under a virtual X server, by a player whose
# profile has every other level of day 1 done, so the mirror ends the day:
#   - Play, the map, the level's thumbnail: both halves show the picture;
#   - the mirrored cursor follows the mouse on the other half;
#   - a click on the left half finds the difference drawn on the right and
#     both places get a highlight; a hint is used ("Hint used." logged);
#   - the map button leaves, and the level resumed shows the find again;
#   - the rest found: the highlights fade, the halves dim to black and the
#     level's wide picture comes up from it, fills the screen (no black
#     column) and stays behind the results; their OK leads back to the map,
#     where the day's closing page shows, and day 2 opens.
# Usage: MirrorUnderXvfb.sh PROGRAM. Exit 77 (skipped) only without Xvfb or
# xdotool. QM_E2E_KEEP=1 keeps the captures (play.png, union.png,
# results.png, closing.png).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

qm_e2e_init "${1:?usage: MirrorUnderXvfb.sh PROGRAM}"

# The player Walker: the other four levels of day 1 done and their
# wallpapers won, d1_mirror's own too (so its win meets the results without
# the award screen), the map's opening and the day's first page seen, tips
# off.
mkdir -p "$QM_USER"
sed 's|<game >|<game currentProfile="Walker" >|; s|showTips="true"|showTips="false"|' \
  "$QM_DATA/scripts/game.xml" >"$QM_USER/game.xml"
printf '\xEF\xBB\xBF<?xml version="1.0" encoding="UTF-8"?>\r\n<profiles >\r\n<profile name="Walker" >\r\n<stats currentDay="0" easyMode="false" startAnimation="true" story_day1_prestory="1" wallpapers="11111000000000000000" timeLeft="900000" playDay="-1" playLev="-1" />\r\n<levels >\r\n<day_0 d1_jigsaw="complete" d1_puzzle="complete" d1_seek="complete" d1_pair="complete" />\r\n</levels>\r\n</profile>\r\n</profiles>\r\n' \
  >"$QM_USER/profiles.xml"

# The level's own picture and differences, from its files.
level="$QM_DATA/levels/d1_mirror"
[ -f "$level/level.xml" ] || qm_fail "no levels/d1_mirror/level.xml beside the program"
mapfile -t diffs < <(grep "<object" "$level/level.xml" | grep -o 'pos="[0-9]*,[0-9]*" dims="[0-9]*,[0-9]*"' |
  sed -E 's/pos="([0-9]+),([0-9]+)" dims="([0-9]+),([0-9]+)"/\1 \2 \3 \4/')
[ "${#diffs[@]}" -ge 5 ] || qm_fail "d1_mirror has ${#diffs[@]} differences"
# The centre of difference i, and that of its mirror place.
centre() { local x y w h; read -r x y w h <<<"${diffs[$1]}"; echo $((x + w / 2)) $((y + h / 2)); }
mirrored() { local cx cy; read -r cx cy <<<"$(centre "$1")"; echo $((cx < 400 ? cx + 400 : cx - 400)) "$cy"; }
# The top of the highlight ring around difference i (48 x 48 or the
# region's size, the 64-pixel ring drawn in it), and at the mirror place.
ring_top() { local x y w h s; read -r x y w h <<<"${diffs[$1]}"; s=$((w > 48 ? w : 48)); echo $((x + w / 2)) $((y + h / 2 - s * 27 / 64)); }
ring_colour="255 248 200 40"
picture_at() { qm_pixel "$level/original.png" "$1" "$2"; }

start_level() {
  qm_click 635 175  # day 1's third thumbnail
  qm_wait_log 60 'Image loaded "levels/d1_mirror/original.png"' "$1"
  qm_wait_log 30 "GameMode::DoState() - GM_STATE_SHOWCLOCK" "$1"
}

qm_game_start
qm_to_menu
qm_click 400 270  # Play
qm_map_page 1
start_level 1
# Both halves show the picture: points where no difference lies.
qm_wait_pixels 30 "100 520 $(picture_at 100 520) 16" "500 520 $(picture_at 100 520) 16" \
  "200 240 $(picture_at 200 240) 16" "600 240 $(picture_at 200 240) 16"
echo "the level shows its picture on both halves"

# The mirrored cursor: with the mouse at (450, 300) it stands at (50, 300).
# The game draws both cursors, so its own frames show them.
qm_move 700 30
qm_game_shot
cp "$QM_GAME_SHOT" "$QM_WORK/nocursor.png"
before=$(qm_brightness "$(qm_pixel "$QM_WORK/nocursor.png" 57 314)")
qm_move 450 300
cursor_mirrored() {
  qm_game_shot
  after=$(qm_brightness "$(qm_pixel "$QM_GAME_SHOT" 57 314)")
  [ $((after - before)) -gt 60 ]
}
qm_wait_until 10 cursor_mirrored || qm_fail "no mirrored cursor at (57, 314): brightness $before, then $after"
echo "the mirrored cursor follows the mouse on the other half"

# The level's first difference on the right half: a click at its mirror
# place on the left finds it, and both places are highlighted.
right=""
for i in "${!diffs[@]}"; do
  [ "$(centre "$i" | cut -d' ' -f1)" -ge 400 ] && { right=$i; break; }
done
[ -n "$right" ] || qm_fail "d1_mirror has no difference on the right half"
qm_click $(mirrored "$right")
read -r rx ry <<<"$(ring_top "$right")"
qm_wait_pixels 20 "$rx $ry $ring_colour" "$((rx - 400)) $ry $ring_colour"
cp "$QM_SHOT" "$QM_WORK/play.png"
echo "a click on the left half found the difference on the right; both are highlighted"

# A hint, confirmed.
qm_click 332 568
qm_wait_dialog 20 220 205 360 190
qm_click 300 350
qm_wait_log 20 "Hint used. Hint object num:"
echo "a hint: $(grep -o 'Hint object num: [0-9]*' "$QM_LOG" | tail -n 1)"

# Leave by the map button, and come back.
qm_click 204 568
qm_wait_log 30 "TheZentaScript::DoState() - CS_STATE_AFTERGAME_SHOWMAP"
qm_wait_log 60 "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISHED" 2
grep -q "diff_collected_$right=\"true\"" "$QM_USER/profiles.xml" || qm_fail "profiles.xml does not keep the find"
qm_map_page 2
start_level 2
qm_wait_pixels 30 "$rx $ry $ring_colour" "$((rx - 400)) $ry $ring_colour"
echo "resumed: the find is still highlighted on both halves"

# The rest, each clicked where it is drawn.
for i in "${!diffs[@]}"; do
  [ "$i" = "$right" ] && continue
  qm_click $(centre "$i")
  qm_game_shot
done
qm_wait_log 30 "GameModeMirror::DoState() - GMM_STATE_STARTANIM"
qm_wait_log 30 "GameModeMirror::DoState() - GMM_STATE_UNIONSIDES"
# The halves dim to black and the level's wide picture, whose middle is
# the picture they join into, comes up from it: once it has (by
# GMM_STATE_ZOOMIMG) the whole screen is that picture, without a black
# column, sharp (each point as the file has it), and it stays behind the
# results.
# The points lie beside the results dialog, so a capture late on a busy
# machine judges the same.
wide="$level/wide.png"
[ -f "$wide" ] || qm_fail "no levels/d1_mirror/wide.png beside the program"
wide_at() { echo "$1 $2 $(qm_pixel "$wide" "$1" "$2") 24"; }
joined_points=("$(wide_at 30 300)" "$(wide_at 150 100)" "$(wide_at 100 450)" "$(wide_at 650 100)"
  "$(wide_at 770 300)" "$(wide_at 700 450)" "$(wide_at 400 520)")
qm_wait_log 30 "GameModeMirror::DoState() - GMM_STATE_ZOOMIMG"
joined_seen=""
joined_looked_at() { # true once seen, or once the results have opened
  local results_before=""
  qm_log_has "GameModeMirror::DoState() - GMM_STATE_SHOWRESULTS" 1 && results_before=1
  if qm_capture_matches "${joined_points[@]}"; then
    joined_seen=1
    cp "$QM_SHOT" "$QM_WORK/union.png"
  fi
  [ -n "$joined_seen" ] || [ -n "$results_before" ]
}
qm_wait_until 30 joined_looked_at || qm_fail "the joined picture does not fill the screen:$QM_MISMATCH"
if [ -n "$joined_seen" ]; then
  echo "the halves joined into the level's picture, which fills the screen"
else
  echo "the results opened before a capture saw the joined picture (a busy machine); it is judged behind them"
fi

# The results dim what lies behind them by half.
dimmed_at() {
  local r g b
  read -r r g b <<<"$(qm_pixel "$wide" "$1" "$2")"
  echo "$1 $2 $((r * 128 / 255)) $((g * 128 / 255)) $((b * 128 / 255)) 16"
}
behind_results=("$(dimmed_at 30 300)" "$(dimmed_at 150 100)" "$(dimmed_at 100 450)" "$(dimmed_at 650 100)"
  "$(dimmed_at 770 300)" "$(dimmed_at 700 450)" "$(dimmed_at 400 520)")
qm_wait_log 30 "GameModeMirror::DoState() - GMM_STATE_SHOWRESULTS"
mapfile -t results_frame < <(qm_dialog_points 200 110 400 380)
qm_wait_pixels 20 "${behind_results[@]}" "${results_frame[@]}"
cp "$QM_SHOT" "$QM_WORK/results.png"
echo "the results over the level's picture"
qm_results_ok "GameModeMirror::DoState() - GMM_STATE_QUIT"
qm_wait_log 30 "TheZentaScript::DoState() - CS_STATE_AFTERGAME_SHOWMAP" 2
echo "the results' OK leads back to the map"

# Day 1 is complete: its closing page (the map opens on it: the story's
# parchment in full light), then day 2.
parchment="$QM_DATA/images/story/parchment.png"
qm_wait_frame 30 "20 300 $(qm_pixel "$parchment" 20 300) 16" "700 300 $(qm_pixel "$parchment" 700 300) 16" \
  "400 546 $(qm_pixel "$parchment" 400 546) 16"
cp "$QM_GAME_SHOT" "$QM_WORK/closing.png"
[ "$(qm_log_count "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISHED")" = 2 ] ||
  qm_fail "the map opened its page instead of the day's closing page"
# The first click may only complete the page; the next fades it.
qm_click_until 4 5 400 300 qm_log_has "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISHED" 3
qm_game_stop
grep -q 'd1_mirror="complete"' "$QM_USER/profiles.xml" || qm_fail "d1_mirror is not complete in profiles.xml"
grep -q 'story_day1_poststory="1"' "$QM_USER/profiles.xml" || qm_fail "the closing page was not shown"
grep -q 'currentDay="1"' "$QM_USER/profiles.xml" || qm_fail "day 2 did not open"
echo "day 1 complete: the closing page showed and day 2 opened"
