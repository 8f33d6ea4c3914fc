#!/usr/bin/env bash
# The sound mix as a player hears it: the game under a virtual X server with
# SDL's disk audio driver (what the sound library plays, 16-bit stereo at
# 44100 Hz, written to a file in real time), driven through the menu's
# Options dialog and the new-player dialog a number of times, each step a
# button click over the menu music. Then, from the recording:
#   - clipped samples: those at full scale (32767, -32767 or -32768: the
#     sound library clamps its mix to plus or minus 32767), and the peak;
#   - for each click, the loudest 10 ms in the 1.5 s after it (the click's
#     sound, however late a busy machine plays it) against
#     the music just before it (the median of its 10 ms levels over the
#     1.5 s before the click), in dB.
# Where each click falls in the recording is read from the file's size at
# the click (the driver writes in real time).
# Usage: SoundMixUnderXvfb.sh PROGRAM [ROUNDS] (4 rounds by default). Prints
# one line per click and a summary; exit 1 when a sample clipped or a
# click stood less than 6 dB above the music. Exit 77 without Xvfb.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
qm_e2e_init "${1:?usage: SoundMixUnderXvfb.sh PROGRAM [ROUNDS]}"
rounds=${2:-4}

export SDL_DISKAUDIOFILE="$QM_WORK/audio.raw"
clicks="$QM_WORK/clicks.txt"
: >"$clicks"
QM_AUDIODRIVER=disk qm_game_start
qm_to_menu
qm_log_has "SoundDriverBASS initialized successfully." 1 || qm_fail "the sound driver is not the BASS one"
mapfile -t menu < <(qm_menu_points)
mapfile -t options_dialog < <(qm_dialog_points 170 100 460 400)
mapfile -t name_dialog < <(qm_dialog_points 200 180 400 230)
at_click() { # the recording's frame where a click now falls
  echo $(($(stat -c %s "$SDL_DISKAUDIOFILE") / 4)) >>"$clicks"
}
# Music alone for a moment first.
qm_game_shot
sleep 2
for ((round = 0; round < rounds; round++)); do
  at_click
  qm_click 400 402 # Options
  qm_wait_pixels 30 "${options_dialog[@]}"
  sleep 1.6
  at_click
  qm_click 410 448 # its OK
  qm_wait_pixels 30 "${menu[@]}"
  sleep 1.6
  at_click
  qm_click 400 270 # Play: a new player's name
  qm_wait_pixels 30 "${name_dialog[@]}"
  qm_key Escape
  qm_wait_pixels 30 "${menu[@]}"
  sleep 1.6
done
sleep 1
qm_game_stop

od -An -v -td2 -w4 "$SDL_DISKAUDIOFILE" | awk -v clicksFile="$clicks" '
  function db(x) { return x > 0 ? 20 * log(x / 32768) / log(10) : -120 }
  function median(from, to,   n, i, j, v, t) {
    n = 0
    for (i = from; i < to; i++) if (i >= 0 && i < nf) v[n++] = level[i]
    for (i = 1; i < n; i++) { t = v[i]; for (j = i - 1; j >= 0 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    return n ? v[int(n / 2)] : 0
  }
  {
    l = $1; r = $2
    if (l >= 32767 || l <= -32767) clipped++
    if (r >= 32767 || r <= -32767) clipped++
    a = l < 0 ? -l : l; if (a > peak) peak = a
    a = r < 0 ? -r : r; if (a > peak) peak = a
    m = (l + r) / 2; sum += m * m
    if (++inFrame == 441) { level[nf++] = sqrt(sum / 441); sum = 0; inFrame = 0 }
  }
  END {
    while ((getline c < clicksFile) > 0) cl[nc++] = int(c / 441)
    worst = 999; fails = 0
    for (k = 0; k < nc; k++) {
      f = cl[k]; loud = 0
      for (i = f - 10; i < f + 150 && i < nf; i++) if (i >= 0 && level[i] > loud) loud = level[i]
      bed = median(f - 150, f - 15)
      above = db(loud) - db(bed)
      printf "click %d at %.2f s: %.1f dBFS over music at %.1f dBFS: %+.1f dB\n", k + 1, f / 100, db(loud), db(bed), above
      if (above < worst) worst = above
      if (above < 6) fails++
    }
    printf "%d clicks: the effect stood %.1f dB or more above the music; %d under 6 dB\n", nc, worst, fails
    printf "%.1f s recorded: peak %d (%.2f dBFS), %d samples at full scale\n", nf / 100, peak, db(peak), clipped + 0
    exit (clipped > 0 || fails > 0) ? 1 : 0
  }'
