#!/usr/bin/env bash
# The game's frame rate, processor use and resident memory at its screens,
# started as a player starts it (the program beside its data folder, a
# virtual X server with a window manager, private user and temporary
# folders, a silent sound device): the main menu, the level map and one
# level of each play mode, each held still for SECONDS (10) and measured
# over that time:
#   - frames per second: the game's own measure, which it logs each second
#     when LLF_LOG_FPS is set (the mean of the values logged meanwhile);
#   - CPU: the process's user and system time, all its threads, from
#     /proc/PID/stat, as a share of one core;
#   - resident memory: VmRSS of /proc/PID/status at the end.
# Players are placed by writing their profiles before each start, as the
# walks under Xvfb do: the menu, the map and d1_jigsaw in one run, then
# d1_puzzle and d1_mirror from the map, d2_pair and d2_seek resumed by
# Play. Figures are printed, nothing is checked; on a shared machine the
# processor figures move with the load, which is printed too.
#
# Usage: screen_bench.sh PROGRAM [SECONDS]  (the build's bin/screen_bench
# names the program itself). SCREEN_BENCH_SHOTS=FOLDER keeps a capture of
# each screen measured there, to see what was measured.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../tests/game/e2e/lib.sh
. "$here/../tests/game/e2e/lib.sh"

program=${1:?usage: screen_bench.sh PROGRAM [SECONDS]}
seconds=${2:-10}
settle=2

qm_e2e_init "$program"
qm_wm_start
export LLF_LOG_FPS=1
ticks_per_second=$(getconf CLK_TCK)

# The process's user + system time in clock ticks, all threads (the
# fields after the command name, which is in parentheses).
cpu_ticks() {
  sed 's/^.*) //' "/proc/$QM_PID/stat" | awk '{ print $12 + $13 }'
}

# measure NAME: the figures of the screen on show, over the next SECONDS.
measure() {
  local name=$1 lines ticks0 ticks1 start end fps cpu rss
  sleep "$settle"
  qm_running || qm_fail "the program ended before $name was measured"
  lines=$(qm_log_count "Frames per second:")
  ticks0=$(cpu_ticks)
  start=$EPOCHREALTIME
  sleep "$seconds"
  ticks1=$(cpu_ticks)
  end=$EPOCHREALTIME
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$QM_PID/status")
  if [ -n "${SCREEN_BENCH_SHOTS:-}" ]; then
    qm_capture "$SCREEN_BENCH_SHOTS/$name.png"
  fi
  fps=$(grep -F "Frames per second:" "$QM_LOG" | tail -n +"$((lines + 1))" |
    awk '{ sum += $NF; n++ } END { if (n) printf "%.1f", sum / n; else print "-" }')
  cpu=$(awk -v a="$ticks0" -v b="$ticks1" -v s="$start" -v e="$end" -v hz="$ticks_per_second" \
    'BEGIN { printf "%.1f", (b - a) / hz / (e - s) * 100 }')
  printf '%-10s %8s %8s %10s\n' "$name" "$fps" "$cpu" "$rss"
}

# place_player "STATS" ["LEVELS"]: a user folder holding only the player
# Bench (tips off) with these stats and levels of day 1.
place_player() {
  rm -rf "$QM_USER"
  mkdir -p "$QM_USER"
  sed 's|<game >|<game currentProfile="Bench" >|; s|showTips="true"|showTips="false"|' \
    "$QM_DATA/scripts/game.xml" >"$QM_USER/game.xml"
  printf '\xEF\xBB\xBF<?xml version="1.0" encoding="UTF-8"?>\r\n<profiles >\r\n<profile name="Bench" >\r\n<stats easyMode="false" startAnimation="true" %s />\r\n<levels >\r\n<day_0 %s />\r\n</levels>\r\n</profile>\r\n</profiles>\r\n' \
    "$1" "${2:-}" >"$QM_USER/profiles.xml"
}

# to_map: Play, and the map's opening once it has ended.
to_map() {
  qm_click 400 270
  qm_wait_log 60 "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISHED" 1
}

# level_from_map GX GY: the level behind a thumbnail of the map, once its
# clock has gone.
level_from_map() {
  sleep 1
  qm_click "$1" "$2"
  qm_wait_log 60 "GameMode::DoState() - GM_STATE_HIDECLOCK" 1
}

# resumed_level: Play resumes the level the player was in.
resumed_level() {
  qm_click 400 270
  qm_wait_log 60 "GameMode::DoState() - GM_STATE_HIDECLOCK" 1
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); $seconds s a screen; screen $QM_SCREEN"
printf '%-10s %8s %8s %10s\n' screen fps "CPU %" "RSS kB"

day1='currentDay="0" story_day1_prestory="1"'
place_player "$day1"
qm_game_start
qm_to_menu
measure menu
to_map
measure map
level_from_map 175 235
measure jigsaw
qm_game_stop

place_player "$day1" 'd1_jigsaw="complete"'
qm_game_start
qm_to_menu
to_map
level_from_map 400 355
measure puzzle
qm_game_stop

place_player "$day1" 'd1_jigsaw="complete" d1_puzzle="complete"'
qm_game_start
qm_to_menu
to_map
level_from_map 625 235
measure mirror
qm_game_stop

place_player 'currentDay="1" playDay="1" playLev="1" story_day2_prestory="1"'
qm_game_start
qm_to_menu
resumed_level
measure pair
qm_game_stop

place_player 'currentDay="1" playDay="1" playLev="0" story_day2_prestory="1"'
qm_game_start
qm_to_menu
resumed_level
measure seek
qm_game_stop

echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
