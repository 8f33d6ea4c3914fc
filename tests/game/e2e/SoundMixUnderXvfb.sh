#!/usr/bin/env bash
# The sound mix as a player hears it: the game under a virtual X server with
# SDL's disk audio driver (what the sound library plays, 16-bit stereo at
# 44100 Hz, written to a file as it is mixed), driven through the menu's
# Options dialog and the new-player dialog a number of times, each step a
# button click over the menu music. Then, from the recording:
#   - clipped samples: those at full scale (32767, -32767 or -32768: the
#     sound library clamps its mix to plus or minus 32767), and the peak;
#   - for each click, the loudest 10 ms of the stretch in which its sound
#     must begin: from the recording's end when the click was sent to its
#     end once the game had handled it (the game's own screenshot of the
#     frame after it, qm_game_shot), and 0.6 s beyond (the device's buffers
#     and the click's attack); against the music just before it (the median
#     of its 10 ms levels over the 1.5 s before the click), in dB. However
#     late a busy machine handles a click, it is judged on its own stretch.
# Between clicks the walk waits for the recording itself to hold the click
# and music after it, not for the wall clock.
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
recorded() { # frames of the recording so far
  echo $(($(stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0) / 4))
}
recorded_past() { [ "$(recorded)" -ge "$1" ]; }
# wait_recorded FRAMES: until the recording holds that many frames.
wait_recorded() {
  qm_wait_until 60 recorded_past "$1" || qm_fail "the recording stopped at $(recorded) frames, short of $1"
}
# click GX GY: a click at a game point, its stretch of the recording noted
# ("sent handled", in frames).
click() {
  local sent
  sent=$(recorded)
  qm_click "$1" "$2"
  qm_game_shot
  echo "$sent $(recorded)" >>"$clicks"
}
# Music alone after the last click: its sound and 1.6 s more recorded.
music_after() {
  local handled
  handled=$(tail -n 1 "$clicks" | cut -d' ' -f2)
  wait_recorded $((handled + 26460 + 70560))
}
# Music alone for a moment first.
qm_game_shot
wait_recorded $(($(recorded) + 88200))
for ((round = 0; round < rounds; round++)); do
  click 400 402 # Options
  qm_wait_pixels 30 "${options_dialog[@]}"
  music_after
  click 410 448 # its OK
  qm_wait_pixels 30 "${menu[@]}"
  music_after
  click 400 270 # Play: a new player's name
  qm_wait_pixels 30 "${name_dialog[@]}"
  qm_key Escape
  qm_wait_pixels 30 "${menu[@]}"
  music_after
done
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
    nc = 0
    while ((getline c < clicksFile) > 0) {
      split(c, at, " "); sent[nc] = int(at[1] / 441); handled[nc] = int(at[2] / 441); nc++
    }
    worst = 999; fails = 0
    for (k = 0; k < nc; k++) {
      f = sent[k]; loud = 0
      for (i = f - 10; i < handled[k] + 60 && i < nf; i++) if (i >= 0 && level[i] > loud) loud = level[i]
      bed = median(f - 150, f - 15)
      above = db(loud) - db(bed)
      printf "click %d sent at %.2f s, handled by %.2f s: %.1f dBFS over music at %.1f dBFS: %+.1f dB\n", k + 1, f / 100, handled[k] / 100, db(loud), db(bed), above
      if (above < worst) worst = above
      if (above < 6) fails++
    }
    printf "%d clicks: the effect stood %.1f dB or more above the music; %d under 6 dB\n", nc, worst, fails
    printf "%.1f s recorded: peak %d (%.2f dBFS), %d samples at full scale\n", nf / 100, peak, db(peak), clipped + 0
    exit (clipped > 0 || fails > 0) ? 1 : 0
  }'
