#!/usr/bin/env bash
# The game on a virtual X server with no window manager, as a bare server or
# a kiosk runs it, checked for what a player sees and for its memory:
#   - started plainly: its window shows the menu (the columns on the
#     screen), and its resident memory stays flat at the still menu over
#     1200 frames drawn (counted from its own log of frames per second, so
#     a busy machine that draws fewer frames is watched for longer);
#   - started with SDL_VIDEODRIVER=offscreen inherited from its environment
#     (as the test programs set it): the log names the driver that shows
#     the window on no screen, the menu comes, and the memory is that of the
#     game shown above and stays flat. Such a driver's swap does not flush,
#     and the frames it never showed were kept queued until the memory had
#     grown by gigabytes.
# Usage: BareServerUnderXvfb.sh PROGRAM. Exit 77 (skipped) only without Xvfb
# or xdotool.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

qm_e2e_init "${1:?usage: BareServerUnderXvfb.sh PROGRAM}"
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && qm_fail "a window manager runs"

# Frames the memory is watched over at the menu, and the growth allowed over
# them (the allocator's own slack; a frame of 800 x 600 is 1.9 MB, and the
# old growth was tens of them a second). Those frames are awaited for up to
# $deadline s.
frames=1200
deadline=300
slack_kb=16384

rss_kb() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$QM_PID/status"
}

# frames_since LINE: the frames drawn since log.txt had LINE lines, at the
# least: the sum of the rates the game logged each second after it (each
# covers a second or more; LLF_LOG_FPS).
frames_since() {
  awk -v from="$1" 'NR > from && /Frames per second: / { sub(/.*Frames per second: /, ""); n += $1 }
    END { printf "%d\n", n }' "$QM_LOG"
}

# rss_flat NAME: samples the resident memory until the game has drawn
# $frames frames; fails when it grew by more than the slack over them. Sets
# RSS_KB to the last.
rss_flat() {
  local first now high mark drawn end
  qm_deadline end "$deadline"
  mark=$(wc -l <"$QM_LOG")
  first=$(rss_kb)
  high=$first
  while :; do
    drawn=$(frames_since "$mark")
    qm_running || qm_fail "$1: the program ended at the menu"
    now=$(rss_kb)
    [ "$now" -gt "$high" ] && high=$now
    [ "$drawn" -ge "$frames" ] && break
    ! qm_past end || qm_fail "$1: only $drawn frames drawn at the menu in $deadline s"
    sleep 1
  done
  echo "$1: resident memory $((first / 1024)) MB at the menu, at most $((high / 1024)) MB over $drawn frames"
  [ $((high - first)) -le "$slack_kb" ] ||
    qm_fail "$1: the resident memory grew by $(((high - first) / 1024)) MB over $drawn frames at a still menu"
  RSS_KB=$now
}

# The plain start: the menu on the screen, its memory flat.
qm_game_start LLF_LOG_FPS=1
qm_to_menu
rss_flat "window"
shown_kb=$RSS_KB
qm_game_stop

# The same server, a driver that shows nothing: no window to click, so the
# splash runs out by itself before the menu comes.
rm -f "$QM_LOG"
qm_game_launch SDL_VIDEODRIVER=offscreen LLF_LOG_FPS=1
qm_wait_log 60 "Video driver: offscreen (SDL_VIDEODRIVER). It shows the window on no screen."
qm_deadline menu_by 120
until qm_log_has "ZentaMainMenu::DoState() - MM_STATE_MENU" 1; do
  qm_running || qm_fail "offscreen: the program ended before the menu"
  ! qm_past menu_by || qm_fail "offscreen: no menu within 120 s (resident $(($(rss_kb) / 1024)) MB)"
  sleep 0.5
done
rss_flat "offscreen"
[ "$RSS_KB" -le $((shown_kb + 64 * 1024)) ] ||
  qm_fail "offscreen: $((RSS_KB / 1024)) MB at the menu, against $((shown_kb / 1024)) MB with the window shown"
qm_game_stop
echo "PASS"
