#!/usr/bin/env bash
# The game ended while the wallpaper gallery is open frees its pictures:
# for each way out, the log at exit names no image left unfreed.
#   - SIGTERM (a session ending) on a gallery page;
#   - SIGTERM with a wallpaper in the large view;
#   - the window closed by the window manager on a gallery page.
# Each ends with status 0, and the gallery's pictures had been loaded (the
# check would otherwise say nothing).
# Usage: GalleryQuitUnderXvfb.sh PROGRAM. Exit 77 (skipped) only without
# Xvfb or xdotool.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
qm_e2e_init "${1:?usage: GalleryQuitUnderXvfb.sh PROGRAM}"
command -v wmctrl >/dev/null || qm_fail "wmctrl is not installed (scripts/setup.sh installs it)"

gallery_button="400 336"
first_preview="220 200"

# A player with wallpaper 1 awarded, so that the large view opens.
mkdir -p "$QM_USER"
printf '\xef\xbb\xbf<?xml version="1.0" encoding="UTF-8"?>\r\n<profiles >\r\n\t<profile name="Fox" >\r\n\t\t<stats wallpapers="10000000000000000000" easyMode="false" />\r\n\t</profile>\r\n</profiles>\r\n' \
  >"$QM_USER/profiles.xml"
sed 's/<game >/<game currentProfile="Fox" >/' "$QM_DATA/scripts/game.xml" >"$QM_USER/game.xml"
grep -q 'currentProfile="Fox"' "$QM_USER/game.xml" || qm_fail "no game element in the template game.xml"
qm_wm_start

# leaves_nothing WAY [FILE]: the log of the run just ended holds the main
# loop's end (the shutdown that checks for unfreed images follows it), the
# gallery's first thumbnail (and FILE) loaded, and no image left unfreed.
leaves_nothing() {
  qm_log_has "... main application loop finished." 1 || qm_fail "$1: the log does not show the main loop's end"
  local file
  for file in wall_01_thumb.jpg ${2:-}; do
    grep -aF 'Image loaded "' "$QM_LOG" | grep -qF "/$file\"" ||
      qm_fail "$1: $file was never loaded, so its freeing says nothing"
  done
  qm_log_has "Some images are not freed" 1 && {
    grep -A12 -F "Some images are not freed" "$QM_LOG" >&2
    qm_fail "$1: images were left unfreed at exit"
  }
  echo "$1: no image left unfreed"
}

for way in term_page term_large close_page; do
  rm -f "$QM_LOG"
  qm_game_start
  qm_to_menu
  qm_click $gallery_button
  qm_wait_menu_state 30 ZENTAMM_STATE_GALLERY 1
  if [ "$way" = term_large ]; then
    # The thumbnails take clicks once they have shown up.
    qm_click_until 10 6 $first_preview qm_log_has "ZENTAMM_STATE_GALLERY_BIGPREVIEW" 1
  fi
  case $way in
    term_page | term_large) qm_game_stop ;;
    close_page)
      wmctrl -i -c "$QM_WINDOW" || qm_fail "wmctrl could not ask the window to close"
      qm_game_wait_exit 60
      ;;
  esac
  qm_log_has "ZENTAMM_STATE_GALLERY" 1 || qm_fail "$way: the gallery never opened"
  if [ "$way" = term_large ]; then
    leaves_nothing "$way" wallpaper_01_wide.jpg
  else
    leaves_nothing "$way"
  fi
done
echo "PASS"
