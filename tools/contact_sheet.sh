#!/usr/bin/env bash
# A contact sheet of the game as a player sees it: the game is started under
# a virtual X server (the walks' helpers, tests/game/e2e/lib.sh) and every
# screen is captured once: the main menu, the map of each day as it opens
# and with every level shown, each day's opening and closing story pages,
# every level of the level list when it opens and again after a few finds
# (or swaps, or turns), the results of a won level, a gallery page and a
# wallpaper's large view. The captures, labelled, are laid out in one picture.
#
# Usage: tools/contact_sheet.sh PROGRAM [SHEET.png]
#   PROGRAM  the game program beside its generated data (build/bin/quillmarsh)
#   SHEET    where the sheet goes (contact_sheet.png in the current folder);
#            the single captures are kept in the folder SHEET's name without
#            ".png" followed by "_shots".
# Needs Xvfb, xdotool and ImageMagick (scripts/setup.sh installs them).
set -uo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  sed -n '/^# Usage:/,/^# Needs/s/^# \{0,1\}//p' "$0"
  exit 0
fi
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/game/e2e/lib.sh
. "$here/../tests/game/e2e/lib.sh"

program=${1:?usage: contact_sheet.sh PROGRAM [SHEET.png]}
sheet=$(realpath -m "${2:-contact_sheet.png}")
shots="${sheet%.png}_shots"
rm -rf "$shots"
mkdir -p "$shots"

qm_e2e_init "$program"
levels_file="$QM_DATA/scripts/game/levels.xml"
[ -f "$levels_file" ] || qm_fail "no level list at $levels_file"
count=0
# Every day's opening page seen, so the maps and levels show at once.
story_flags=$(for ((i = 1; i <= $(grep -c "<day[0-9]" "$levels_file"); i++)); do printf 'story_day%d_prestory="1" ' "$i"; done)

# shot NAME: the game's 800 x 600 picture as the screen shows it now.
shot() {
  local file
  count=$((count + 1))
  file="$shots/$(printf '%02d' "$count")_$1.png"
  qm_capture
  qm_window_geometry
  convert "$QM_SHOT" -crop "${QM_WW}x${QM_WH}+${QM_WX}+${QM_WY}" +repage -resize 800x600 "$file"
  echo "captured $(basename "$file")"
}

# A player "Fox" with the given stats attributes, the levels done (a
# profile's <levels> content) and the story pages seen (every day's opening
# page by default).
player() { # stats-attributes [levels [story-flags]]
  mkdir -p "$QM_USER"
  rm -f "$QM_USER/profiles.xml" "$QM_USER/log.txt"
  sed 's/<game >/<game currentProfile="Fox" >/' "$QM_DATA/scripts/game.xml" >"$QM_USER/game.xml"
  printf '\xEF\xBB\xBF<?xml version="1.0" encoding="UTF-8"?>\r\n<profiles >\r\n\t<profile name="Fox" >\r\n\t\t<stats easyMode="false" startAnimation="true" %s %s />\r\n\t\t<levels >%s</levels>\r\n\t</profile>\r\n</profiles>\r\n' \
    "${3-$story_flags}" "$1" "${2:-}" >"$QM_USER/profiles.xml"
}

# The <levels> content of a player who has done day d's levels but its last
# n (all of them with n = 0).
days_done() { # d n
  local names
  mapfile -t names < <(sed -n "/<day$(($1 + 1)) /,/<\/day$(($1 + 1))>/p" "$levels_file" |
    grep -o '<level[0-9]* [^>]*' | sed -E 's/.* name="([^"]*)".*/\1/')
  printf '<day_%d ' "$1"
  printf '%s="complete" ' "${names[@]:0:$((${#names[@]} - $2))}"
  printf '/>'
}

# The opaque pixel of a picture nearest its middle, offset by (x, y).
opaque_point() { # file x y
  convert "$1" -alpha extract txt:- | awk -v x="$2" -v y="$3" -F'[,: ]+' '
    NR == 1 { w = $5; h = $6; next }
    /gray\(255\)/ { e = ($1 - w / 2) ^ 2 + ($2 - h / 2) ^ 2
                   if (best == "" || e < best) { best = e; bx = $1; by = $2 } }
    END { if (best != "") print x + bx, y + by }'
}

# The src of an image of a list, by its name.
source_of() { # asset-file name
  grep -o "<image name=\"$2\" src=\"[^\"]*\"" "$1" | head -n 1 | sed 's/.*src="//; s/"$//'
}

# Where to click each object of a Seek level on the screen (the board
# stands at its background's pos): "x y" lines in file order.
seek_points() { # folder
  local x y id bx by
  read -r bx by <<<"$(grep -o '<background [^>]*pos="[0-9]*,[0-9]*"' "$QM_DATA/$1level.xml" |
    sed -E 's/.*pos="([0-9]+),([0-9]+)"/\1 \2/')"
  while read -r id x y; do
    opaque_point "$QM_DATA/$(source_of "$QM_DATA/$1asset.xml" "$id")" "$((x + bx))" "$((y + by))"
  done < <(grep -o '<object [^>]*' "$QM_DATA/$1level.xml" |
    sed -E 's/.*imgName="([^"]*)".*pos="([0-9]+),([0-9]+)".*/\1 \2 \3/')
}

# The middles of a Mirror level's differences: "x y" lines in file order.
mirror_points() { # folder
  grep -o '<object [^>]*' "$QM_DATA/$1level.xml" |
    sed -E 's/.*pos="([0-9]+),([0-9]+)" dims="([0-9]+),([0-9]+)".*/\1 \2 \3 \4/' |
    awk '{ print $1 + int($3 / 2), $2 + int($4 / 2) }'
}

# The odd items of a Pair level's first scene, where to click them.
pair_points() { # folder
  awk '/<scene_01/ { inside = 1; next } /<\/scene_01>/ { inside = 0 }
    inside && /<object / {
      match($0, /name="[^"]*"/); name = substr($0, RSTART + 6, RLENGTH - 7)
      match($0, /pane="[^"]*"/); pane = substr($0, RSTART + 6, RLENGTH - 7)
      match($0, /imgName="[^"]*"/); img = substr($0, RSTART + 9, RLENGTH - 10)
      match($0, /pos="[0-9]+,[0-9]+"/); split(substr($0, RSTART + 5, RLENGTH - 6), p, ",")
      n++; names[n] = name; panes[n] = pane; imgs[n] = img; xs[n] = p[1]; ys[n] = p[2]; on[pane, name] = 1 }
    END { for (i = 1; i <= n; i++) {
            other = panes[i] == "left" ? "right" : "left"
            if (!on[other, names[i]] && !done[panes[i]]++) print imgs[i], xs[i], ys[i] } }' "$QM_DATA/$1level.xml" |
    while read -r img x y; do
      opaque_point "$QM_DATA/$(source_of "$QM_DATA/$(grep -o 'assetFile="[^"]*"' "$QM_DATA/$1level.xml" | sed 's/assetFile="//; s/"$//')" "$img")" "$x" "$y"
    done
}

# Clicks each point in turn, the mouse then moved to rest (the dark Seek
# scene's light follows it, so it rests over the scene).
rest="790 10"
click_slowly() { # "x y" lines on stdin
  local x y
  while read -r x y; do
    [ -n "$y" ] || continue
    qm_click "$x" "$y"
    qm_move $rest
    sleep 0.8
  done
}

# --- the menu, then the map of each day
player 'currentDay="0"'
qm_game_start
qm_to_menu
sleep 1
shot menu
qm_game_stop

# map_open: Play from the menu, the map's opening animation already seen.
map_open() {
  qm_game_start
  qm_to_menu
  qm_click 400 270
}
# story_shot NAME: the story page the map opens on, once its lines and
# hint have all come in.
story_shot() {
  map_open
  qm_wait_log 60 "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISH"
  qm_move $rest
  sleep 9
  shot "$1"
  qm_game_stop
}
days=$(grep -c '<day[0-9]' "$levels_file")
for ((d = 0; d < days; d++)); do
  # The day as it opens (its first group), then with every group open (all
  # but its last level done).
  for open in first all; do
    if [ "$open" = first ]; then player "currentDay=\"$d\""; else player "currentDay=\"$d\"" "$(days_done "$d" 1)"; fi
    map_open
    qm_wait_log 60 "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISHED"
    qm_move $rest
    sleep 2
    shot "map_day$((d + 1))_$open"
    qm_game_stop
  done
  # Its opening page (never seen), and its closing page (every level done).
  player "currentDay=\"$d\"" "" ""
  story_shot "story_day$((d + 1))_opening"
  player "currentDay=\"$d\"" "$(days_done "$d" 0)"
  story_shot "story_day$((d + 1))_closing"
done

# --- every level: as it opens, and after a few moves
d=0
while read -r day; do
  l=0
  while read -r folder type name; do
    player "currentDay=\"$d\" playDay=\"$d\" playLev=\"$l\""
    qm_game_start
    qm_to_menu
    qm_click 400 270
    qm_wait_log 60 "GameMode::DoState() - GM_STATE_HIDECLOCK" 1
    sleep 1
    qm_click 400 358 # the goal message's OK
    rest="790 10"
    [ "$type" = seek ] && rest="300 330"
    qm_move $rest
    sleep 2
    shot "${name}_start"
    case "$type" in
      jigsaw)
        printf '%s\n' "124 124" "284 124" "124 284" "444 284" | click_slowly
        ;;
      puzzle)
        printf '%s\n' "124 124" "284 284" "124 284" | click_slowly
        ;;
      mirror) mirror_points "$folder" | head -n 2 | click_slowly ;;
      pair) pair_points "$folder" | click_slowly ;;
      seek) seek_points "$folder" | head -n 8 | click_slowly ;;
    esac
    sleep 2.5
    shot "${name}_moves"
    if [ "$type" = mirror ] && [ ! -f "$shots/results.done" ]; then
      # The rest found: the halves join and the results open.
      mirror_points "$folder" | tail -n +3 | click_slowly
      qm_award_continue # every level awards a wallpaper: its screen comes first
      qm_wait_log 60 "GameModeMirror::DoState() - GMM_STATE_SHOWRESULTS"
      sleep 2
      shot "${name}_results"
      touch "$shots/results.done"
    fi
    qm_game_stop
    l=$((l + 1))
  done < <(sed -n "/<$day /,/<\/$day>/p" "$levels_file" | grep -o '<level[0-9]* [^>]*' |
    sed -E 's/.*folder="([^"]*)".*name="([^"]*)".*type="([^"]*)".*/\1 \3 \2/')
  d=$((d + 1))
done < <(grep -o '<day[0-9]*' "$levels_file" | tr -d '<')
rm -f "$shots/results.done"

# --- the gallery with every wallpaper won: a page and a large view
player 'currentDay="0" wallpapers="11111111111111111111"'
qm_game_start
qm_to_menu
qm_click 400 336
qm_wait_log 30 "ZentaMainMenu::DoState() - ZENTAMM_STATE_GALLERY"
sleep 2.5
shot gallery_page
qm_click 220 200
qm_wait_log 30 "ZentaMainMenu::DoState() - ZENTAMM_STATE_GALLERY_BIGPREVIEW"
qm_move 790 10
sleep 2.5
shot gallery_large_view
qm_game_stop

# --- the sheet: every capture at half size with its name under it
montage -label '%t' "$shots"/*.png -tile 6x -geometry 400x300+6+6 -background '#202020' -fill white \
  -pointsize 14 "$sheet" || qm_fail "montage could not lay out the sheet"
echo "the contact sheet: $sheet ($count captures in $shots)"
