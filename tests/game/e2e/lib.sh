# Shared helpers for the scripts that drive the game program under a virtual
# X server, as a player would: start it, find its window, read the screen
# back, move and click the mouse and press keys with xdotool, watch its log,
# stop it. Source this file from a bash script, then:
#
#   qm_e2e_init PROGRAM [NAME] # checks the tools (exit 77 when X is missing),
#                              # makes the private folders, starts Xvfb;
#                              # NAME: the program's name, which names its
#                              # user folder (the game's by default)
#   qm_wm_start                # a window manager, where full screen is
#                              # switched
#   qm_game_start              # starts the program from another folder and
#                              # waits for its window
#   qm_wait_pixels 20 "x y r g b" ...   # until the screen shows these
#   qm_click 280 502           # at a point of the game's 800 x 600 picture
#   qm_key Return
#   qm_wait_log 10 'some line' 1
#   qm_new_player Wren         # Play, the name typed, until profiles.xml
#                              # holds it
#   qm_game_shot               # Print Screen, until the game has saved the
#                              # frame it drew after every input sent so far
#   qm_game_stop               # SIGTERM, status 0 expected
#
# Every wait polls until a deadline in seconds, counted in the time the
# processes it waits on were let run (qm_deadline), so a loaded machine only
# makes a check slower. Nothing waits a fixed time for the program: a step
# that needs an earlier input handled waits for what it brings (a log line,
# pixels, a file), or for qm_game_shot, which the program answers only once
# it has handled everything sent before it. Points are given in the game's
# own 800 x 600 picture and mapped onto the screen through the window's
# present size, so the same points hold in a window and in full screen
# (where the picture is scaled and letterboxed). A failure prints its
# reason (and where the last capture and the log lie when QM_E2E_KEEP=1),
# stops the program and exits 1.
#
# Set by qm_e2e_init: QM_PROGRAM, QM_DATA (the program's folder, where its
# data lies), QM_WORK (private folders: user, tmp, run, elsewhere), QM_USER
# (the game's user folder), QM_LOG (its log.txt), QM_SHOT (the last capture).
# Set by qm_game_start: QM_PID, QM_WINDOW.
# shellcheck shell=bash

QM_GAME_WIDTH=800
QM_GAME_HEIGHT=600
QM_SCREEN=${QM_SCREEN:-1024x768x24}
QM_PID=""
QM_XVFB_PID=""
QM_WM_PID=""
QM_WINDOW=""

qm_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$QM_PID" ] && kill -0 "$QM_PID" 2>/dev/null; then
    kill -KILL "$QM_PID" 2>/dev/null
  fi
  if [ -n "${QM_LOG:-}" ] && [ -f "$QM_LOG" ]; then
    echo "--- last lines of log.txt" >&2
    tail -n 30 "$QM_LOG" >&2
  fi
  if [ "${QM_E2E_KEEP:-0}" = 1 ]; then
    echo "captures and folders kept in $QM_WORK" >&2
  fi
  exit 1
}

qm_cleanup() {
  if [ -n "$QM_PID" ] && kill -0 "$QM_PID" 2>/dev/null; then
    kill -KILL "$QM_PID" 2>/dev/null
  fi
  if [ -n "$QM_WM_PID" ]; then
    kill -TERM "$QM_WM_PID" 2>/dev/null
    wait "$QM_WM_PID" 2>/dev/null
  fi
  if [ -n "$QM_XVFB_PID" ]; then
    kill -TERM "$QM_XVFB_PID" 2>/dev/null
    wait "$QM_XVFB_PID" 2>/dev/null
  fi
  if [ "${QM_E2E_KEEP:-0}" != 1 ] && [ -n "${QM_WORK:-}" ]; then
    rm -rf "$QM_WORK"
  fi
}

# qm_e2e_init PROGRAM [NAME]: skips the script (exit 77) when Xvfb or
# xdotool is missing, fails when ImageMagick is; makes the private folders
# and starts an X server of its own (QM_SCREEN, 1024x768x24 by default).
# NAME is the program's name ("The Quillmarsh - Zenta" by default), the
# last part of its user folder.
qm_e2e_init() {
  local program=${1:?qm_e2e_init PROGRAM [NAME]} name=${2:-The Quillmarsh - Zenta}
  local tool
  for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/setup.sh installs it)."
      exit 77
    fi
  done
  for tool in import convert; do
    command -v "$tool" >/dev/null || qm_fail "$tool is not installed (scripts/setup.sh installs imagemagick)"
  done
  [ -x "$program" ] || qm_fail "no program at $program"
  QM_DATA=$(cd "$(dirname "$program")" && pwd)
  QM_PROGRAM="$QM_DATA/$(basename "$program")"
  QM_WORK=$(mktemp -d "${TMPDIR:-/tmp}/qm-e2e-XXXXXX")
  mkdir -p "$QM_WORK"/{user,tmp,run,elsewhere}
  chmod 700 "$QM_WORK/run"
  QM_USER="$QM_WORK/user/Brenvik/$name"
  QM_LOG="$QM_USER/log.txt"
  QM_SHOT="$QM_WORK/screen.png"
  trap qm_cleanup EXIT
  qm_xvfb_start
}

# Starts Xvfb on the first free display it finds and points DISPLAY at it.
# Walks start their servers side by side without choosing a number: with
# -displayfd the server tries the numbers in turn and keeps the first whose
# abstract socket it could bind, so two servers (or a server and a walk's
# own listener) never share one. Keys do not repeat (-r): a key xdotool
# holds down longer than the repeat delay, because it was kept from the
# processor between the press and the release, would type its letter again.
qm_xvfb_start() {
  local fifo="$QM_WORK/displayfd" display="" fd deadline status
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$QM_SCREEN" -nolisten tcp -noreset -r 3>"$fifo" 2>"$QM_WORK/xvfb.log" &
  QM_XVFB_PID=$!
  # The server writes its display number once it accepts clients.
  exec {fd}<"$fifo"
  qm_deadline deadline 30
  while :; do
    status=0
    read -r -t 1 -u "$fd" display || status=$?
    # A second without the line (status over 128) waits on; the line, or
    # the pipe closed by a server that ended, ends the wait.
    [ "$status" -gt 128 ] && ! qm_past deadline || break
  done
  exec {fd}<&-
  rm -f "$fifo"
  [ -n "$display" ] || { cat "$QM_WORK/xvfb.log" >&2; qm_fail "Xvfb did not start within 30 s"; }
  export DISPLAY=":$display"
  unset XAUTHORITY
}

# A walk's deadlines count the time the walk was let run: the time spent,
# at the pace the processes it waits on (the program, the X server, the
# window manager, the walk's own shell) got a processor when they were
# ready for one. A starved machine makes a wait as much longer as it
# starves them; on an idle one it is the time given. A wait that never
# ends is still cut short by the test runner's limit.

# qm_clock_now: QM_NOW_US, the real time in microseconds.
qm_clock_now() {
  QM_NOW_US=${EPOCHREALTIME/./}
}

# qm_clock_threads: QM_TIMES, "TID:RUNNING:WAITING" for each thread of
# those processes (nanoseconds on a processor and ready but kept from one,
# from the kernel's schedstat).
qm_clock_threads() {
  local pid file tid running waiting
  QM_TIMES=()
  for pid in "$QM_PID" "$QM_XVFB_PID" "$QM_WM_PID" "$BASHPID"; do
    [ -n "$pid" ] || continue
    for file in /proc/"$pid"/task/*/schedstat; do
      read -r running waiting _ 2>/dev/null <"$file" || continue
      tid=${file%/schedstat}
      QM_TIMES+=("${tid##*/}:$running:$waiting")
    done
  done
}

# qm_deadline NAME SECONDS: a deadline SECONDS from now, kept in the
# variable NAME for qm_past.
qm_deadline() {
  qm_clock_now
  qm_clock_threads
  printf -v "$1" '%s %s %s' "$QM_NOW_US" "$2" "${QM_TIMES[*]}"
}

# qm_past NAME: whether the deadline in NAME has passed: its seconds have
# in real time, and so have they at the share of the processor time the
# threads were ready for that they got since it began (a thread begun
# since counts from its start). Work goes on at that pace, whether the
# threads run side by side or take turns. With no thread ready to run the
# pace is real time's: what they wait for comes in real time.
qm_past() {
  local entry times running waiting ran=0 kept=0 seconds elapsed_ms
  local -A before=()
  read -r -a times <<<"${!1}"
  seconds=${times[1]}
  qm_clock_now
  elapsed_ms=$(((QM_NOW_US - times[0]) / 1000))
  [ "$elapsed_ms" -gt $((seconds * 1000)) ] || return 1
  for entry in "${times[@]:2}"; do
    before[${entry%%:*}]=${entry#*:}
  done
  qm_clock_threads
  for entry in "${QM_TIMES[@]}"; do
    # TID:RUNNING:WAITING, less what the thread had when the wait began.
    running=${entry#*:}
    waiting=${running#*:}
    running=${running%:*}
    entry=${before[${entry%%:*}]:-0:0}
    ran=$((ran + (running - ${entry%:*}) / 1000))
    kept=$((kept + (waiting - ${entry#*:}) / 1000))
  done
  [ $((ran + kept)) -gt 0 ] || return 0
  # elapsed * ran / (ran + kept) > seconds, in milliseconds and microseconds.
  [ $((elapsed_ms * ran)) -gt $((seconds * 1000 * (ran + kept))) ]
}

# qm_wait_until SECONDS COMMAND...: runs COMMAND every 0.2 s until it
# succeeds (0) or the time is up (1).
qm_wait_until() {
  local deadline
  qm_deadline deadline "$1"
  shift
  while :; do
    "$@" && return 0
    ! qm_past deadline || return 1
    sleep 0.2
  done
}

qm_running() {
  [ -n "$QM_PID" ] && kill -0 "$QM_PID" 2>/dev/null
}

# Starts the program from a folder of its own, with the private user and
# temporary folders and a silent sound device (QM_AUDIODRIVER=disk: SDL's
# disk output, into SDL_DISKAUDIOFILE, for a walk that listens), and waits
# for its window. NAME=VALUE arguments go to qm_game_launch.
qm_game_start() {
  qm_game_launch "$@"
  local deadline
  qm_deadline deadline 60
  QM_WINDOW=""
  while [ -z "$QM_WINDOW" ]; do
    qm_running || qm_fail "the program ended before showing a window"
    QM_WINDOW=$(xdotool search --onlyvisible --pid "$QM_PID" 2>/dev/null | head -n 1)
    [ -n "$QM_WINDOW" ] && break
    if qm_past deadline; then
      xwininfo -root -tree >&2
      qm_fail "no window within 60 s"
    fi
    sleep 0.2
  done
}

# qm_game_launch [NAME=VALUE...]: starts the program as qm_game_start does,
# with these variables added to its environment, and sets QM_PID without
# waiting for anything. SDL_VIDEODRIVER is the X server's unless given. Its
# standard output and error go to QM_OUT ($QM_WORK/program.out by default).
qm_game_launch() {
  # In a sanitizer build the leak check stays off for the program: SDL's
  # X11 driver opens D-Bus, whose library keeps its state to the end and is
  # partly unloaded by then, so its blocks can't even be told apart.
  (cd "$QM_WORK/elsewhere" &&
    exec env -u SDL_VIDEODRIVER XDG_DATA_HOME="$QM_WORK/user" TMPDIR="$QM_WORK/tmp" \
      XDG_RUNTIME_DIR="$QM_WORK/run" SDL_AUDIODRIVER="${QM_AUDIODRIVER:-dummy}" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" "$QM_PROGRAM") \
    >"${QM_OUT:-$QM_WORK/program.out}" 2>&1 &
  QM_PID=$!
}

# Starts a window manager on the server (openbox): full screen is something
# the window manager grants, so a script that switches the video mode needs
# one. It runs without key or mouse bindings, so every key reaches the game
# (the stock ones take Print Screen). Its windows get a title bar; every
# point here is taken from the client area, so nothing else changes.
qm_wm_start() {
  command -v openbox >/dev/null || qm_fail "openbox is not installed (scripts/setup.sh installs it)"
  cat >"$QM_WORK/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
XML
  HOME="$QM_WORK/tmp" XDG_CONFIG_HOME="$QM_WORK/tmp" \
    openbox --sm-disable --config-file "$QM_WORK/openbox.xml" >"$QM_WORK/wm.log" 2>&1 &
  QM_WM_PID=$!
  # Running once it owns the screen's selection.
  qm_wait_until 20 qm_wm_running || qm_fail "openbox did not start within 20 s"
}

qm_wm_running() {
  kill -0 "$QM_WM_PID" 2>/dev/null && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# Sets QM_WX, QM_WY, QM_WW, QM_WH: the window's client area on the screen
# (xwininfo's absolute corner holds under a window manager's frame too).
qm_window_geometry() {
  local info
  info=$(xwininfo -id "$QM_WINDOW" 2>/dev/null)
  QM_WX=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  QM_WY=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  QM_WW=$(sed -n 's/^ *Width: *//p' <<<"$info")
  QM_WH=$(sed -n 's/^ *Height: *//p' <<<"$info")
  [ -n "$QM_WW" ] || qm_fail "the window $QM_WINDOW is gone"
}

# qm_to_screen X Y: the screen point that shows the game's point (X, Y),
# through the window's present size (the picture keeps its aspect and is
# centred).
qm_to_screen() {
  qm_window_geometry
  echo "$1 $2" | qm_map_points
}

# qm_map_points: game points "X Y", one a line on stdin, as screen points
# through the window's size last read (QM_WX, QM_WY, QM_WW, QM_WH).
qm_map_points() {
  awk -v wx="$QM_WX" -v wy="$QM_WY" -v ww="$QM_WW" -v wh="$QM_WH" \
    -v gw="$QM_GAME_WIDTH" -v gh="$QM_GAME_HEIGHT" '{
      s = ww / gw; if (wh / gh < s) s = wh / gh;
      ox = (ww - gw * s) / 2; oy = (wh - gh * s) / 2;
      printf "%d %d\n", wx + ox + ($1 + 0.5) * s, wy + oy + ($2 + 0.5) * s }'
}

# qm_capture [FILE]: the whole screen into FILE (QM_SHOT by default), a PNG
# compressed lightly: waits capture often, and the default compression
# took most of a capture's time.
qm_capture() {
  import -window root -quality 10 "${1:-$QM_SHOT}" 2>/dev/null
}

# qm_pixel FILE X Y: "r g b" of a screen pixel of a capture or a picture.
qm_pixel() {
  convert "$1" -format "%[fx:round(255*p{$2,$3}.r)] %[fx:round(255*p{$2,$3}.g)] %[fx:round(255*p{$2,$3}.b)]" info:
}

# qm_pixels FILE "x y"...: "r g b" of each point of a picture, one a line,
# all read by one convert ("x,y" is taken too).
qm_pixels() {
  local file=$1 p x y format=""
  shift
  for p in "$@"; do
    read -r x y <<<"${p/,/ }"
    format+="%[fx:round(255*p{$x,$y}.r)] %[fx:round(255*p{$x,$y}.g)] %[fx:round(255*p{$x,$y}.b)]\n"
  done
  convert "$file" -format "$format" info:
}

# qm_alpha FILE X Y: the alpha (0-255) of a picture's pixel.
qm_alpha() {
  convert "$1" -format "%[fx:round(255*p{$2,$3}.a)]" info:
}

# qm_near "r g b" "r g b" [TOLERANCE]: every channel within TOLERANCE (24).
qm_near() {
  local a=($1) b=($2) tolerance=${3:-24} c d
  for c in 0 1 2; do
    d=$((a[c] - b[c]))
    [ "${d#-}" -le "$tolerance" ] || return 1
  done
}

# qm_brightness "r g b": the sum of the channels.
qm_brightness() {
  local a=($1)
  echo $((a[0] + a[1] + a[2]))
}

# qm_screen_matches "gx gy r g b [tol]"...: whether the last capture shows
# each colour at each game point; the misses go to QM_MISMATCH. All points
# are read by one convert: a process per point made one look take longer
# than a wait's deadline on a busy machine.
qm_screen_matches() {
  qm_window_geometry
  qm_points_match "$QM_SHOT" qm_map_points "$@"
}

# qm_shot_matches FILE "gx gy r g b [tol]"...: the same for a picture of
# the game's own 800 x 600 frame (a qm_game_shot), whose points are the
# game's.
qm_shot_matches() {
  local file=$1
  shift
  qm_points_match "$file" cat "$@"
}

# qm_points_match FILE MAPPER "gx gy r g b [tol]"...: MAPPER turns the game
# points (one "x y" a line on stdin) into the picture's.
qm_points_match() {
  local file=$1 mapper=$2 want gx gy r g b tolerance i games=() wants=() tolerances=() points=() got=()
  shift 2
  # No point at all would match anything: a caller's fault.
  [ "$#" -gt 0 ] || qm_fail "a look at the screen was given no points"
  QM_MISMATCH=""
  for want in "$@"; do
    read -r gx gy r g b tolerance <<<"$want"
    games+=("$gx $gy")
    wants+=("$r $g $b")
    tolerances+=("${tolerance:-24}")
  done
  mapfile -t points < <(printf '%s\n' "${games[@]}" | "$mapper")
  mapfile -t got < <(qm_pixels "$file" "${points[@]}" 2>/dev/null)
  for i in "${!games[@]}"; do
    [ -n "${got[i]:-}" ] && qm_near "${got[i]}" "${wants[i]}" "${tolerances[i]}" ||
      QM_MISMATCH="$QM_MISMATCH (${games[i]/ /,}): got (${got[i]:-nothing}), want (${wants[i]});"
  done
  [ -z "$QM_MISMATCH" ]
}

qm_capture_matches() {
  qm_running || qm_fail "the program ended"
  qm_capture && qm_screen_matches "$@"
}

# qm_wait_pixels SECONDS "gx gy r g b [tol]"...: captures until the screen
# shows every colour; fails with the misses of the last capture.
qm_wait_pixels() {
  local seconds=$1
  shift
  qm_wait_until "$seconds" qm_capture_matches "$@" ||
    qm_fail "the screen does not show what it should within $seconds s:$QM_MISMATCH"
}

# qm_move GX GY: the mouse onto a game point.
qm_move() {
  local sx sy
  read -r sx sy <<<"$(qm_to_screen "$1" "$2")"
  xdotool mousemove "$sx" "$sy"
}

# qm_press / qm_release: the left button down or up where the mouse is.
qm_press() {
  xdotool mousedown 1
}

qm_release() {
  xdotool mouseup 1
}

# qm_click GX GY: a left click at a game point, the press and the release a
# little apart as a hand makes them (one xdotool for the three steps: a
# process each made a click slow on a busy machine).
qm_click() {
  qm_button_click 1 "$1" "$2"
}

# qm_button_click BUTTON GX GY: a click of a mouse button at a game point.
qm_button_click() {
  local sx sy
  read -r sx sy <<<"$(qm_to_screen "$2" "$3")"
  xdotool mousemove "$sx" "$sy" sleep 0.1 mousedown "$1" sleep 0.1 mouseup "$1"
}

# qm_drag GX GY GX2 GY2: presses at the first point, moves one pixel right
# and down, then in steps to the second point and releases there. The
# dragged control keeps the point pressed under the mouse, so it moves by
# the whole distance. The window merges moves that wait together, so the
# first one is handled alone (qm_game_shot, its picture removed again)
# before the others follow.
qm_drag() {
  local steps=5 i x y points=() chain=()
  qm_window_geometry
  for i in $(seq 1 "$steps"); do
    x=$(($1 + 1 + ($3 - $1 - 1) * i / steps))
    y=$(($2 + 1 + ($4 - $2 - 1) * i / steps))
    points+=("$x $y")
  done
  mapfile -t points < <(printf '%s\n' "$1 $2" "$(($1 + 1)) $(($2 + 1))" "${points[@]}" | qm_map_points)
  xdotool mousemove ${points[0]} sleep 0.1 mousedown 1 sleep 0.05 mousemove ${points[1]}
  qm_game_shot
  rm -f "$QM_GAME_SHOT"
  for i in $(seq 2 $((steps + 1))); do
    chain+=(sleep 0.05 mousemove ${points[i]})
  done
  xdotool "${chain[@]}" sleep 0.1 mouseup 1
}

# qm_key KEY: presses and releases a key (an X keysym name: Return,
# Escape, Print, F8) in the game's window.
qm_key() {
  xdotool windowfocus --sync "$QM_WINDOW" 2>/dev/null
  xdotool key --delay 60 "$1"
}

# qm_log_count TEXT: how many lines of log.txt hold TEXT.
qm_log_count() {
  [ -f "$QM_LOG" ] || { echo 0; return; }
  grep -cF -- "$1" "$QM_LOG"
}

qm_log_has() {
  [ "$(qm_log_count "$1")" -ge "$2" ]
}

# qm_wait_log SECONDS TEXT [COUNT]: until log.txt holds TEXT on COUNT (1)
# lines at least.
qm_wait_log() {
  qm_wait_until "$1" qm_log_has "$2" "${3:-1}" ||
    qm_fail "log.txt does not hold \"$2\" ${3:-1} time(s) within $1 s (it has $(qm_log_count "$2"))"
}

# qm_wait_file SECONDS FILE: until FILE exists and is not empty.
qm_wait_file() {
  qm_wait_until "$1" test -s "$2" || qm_fail "no $2 within $1 s"
}

# qm_wait_window_size SECONDS WIDTH HEIGHT: until the window's client area
# has that size (after a switch of the video mode).
qm_window_is() {
  qm_window_geometry
  [ "$QM_WW" = "$1" ] && [ "$QM_WH" = "$2" ]
}

qm_wait_window_size() {
  qm_wait_until "$1" qm_window_is "$2" "$3" ||
    qm_fail "the window is ${QM_WW}x$QM_WH, not $2x$3, after $1 s"
}

# qm_game_ended SECONDS: waits for the program to end by itself and sets
# QM_STATUS to its exit status.
qm_game_ended() {
  qm_wait_until "$1" bash -c "! kill -0 $QM_PID 2>/dev/null" || qm_fail "the program did not end within $1 s"
  QM_STATUS=0
  wait "$QM_PID" || QM_STATUS=$?
  QM_PID=""
}

# qm_game_wait_exit SECONDS: waits for the program to end by itself, with
# status 0.
qm_game_wait_exit() {
  qm_game_ended "$1"
  [ "$QM_STATUS" = 0 ] || qm_fail "the program ended with status $QM_STATUS"
}

# qm_game_stop: SIGTERM, then the program must end within 60 s with status 0.
qm_game_stop() {
  qm_running || qm_fail "the program ended before it was stopped"
  kill -TERM "$QM_PID"
  qm_game_wait_exit 60
}

# qm_menu_points: the points qm_to_menu checks once the menu is open: the
# stone columns (static, opaque, beside the scrolling band), read from their
# pictures.
qm_menu_points() {
  local images="$QM_DATA/images/mainmenu"
  echo "20 300 $(qm_pixel "$images/column_left.png" 20 300) 12"
  echo "780 300 $(qm_pixel "$images/column_right.png" 44 300) 12"
}

# qm_menu_state_count NAME: how many times the main menu entered exactly
# the state NAME (its log line ends with the name).
qm_menu_state_count() {
  [ -f "$QM_LOG" ] || { echo 0; return; }
  grep -cE "ZentaMainMenu::DoState\(\) - $1.?\$" "$QM_LOG"
}
qm_menu_state_reached() { [ "$(qm_menu_state_count "$1")" -ge "$2" ]; }

# qm_wait_menu_state SECONDS NAME COUNT: until the menu has entered the
# state NAME COUNT times.
qm_wait_menu_state() {
  qm_wait_until "$1" qm_menu_state_reached "$2" "$3" ||
    qm_fail "the menu did not enter $2 $3 time(s) within $1 s (it did $(qm_menu_state_count "$2"))"
}

# qm_to_menu: presses Space until the splash is skipped, the menu says it
# works and its columns stand on the screen (the splash's dark frames alone
# could pass for them).
qm_to_menu() {
  local deadline points
  qm_deadline deadline 60
  mapfile -t points < <(qm_menu_points)
  while :; do
    qm_running || qm_fail "the program ended before the menu"
    if qm_log_has "ZentaMainMenu::DoState() - MM_STATE_MENU" 1; then
      qm_wait_pixels 30 "${points[@]}"
      return 0
    fi
    ! qm_past deadline || qm_fail "no menu within 60 s"
    qm_key space
    sleep 0.5
  done
}

# qm_new_player NAME: Play on the menu without a player, then NAME in the
# new-profile dialog and Enter, until profiles.xml holds the player (the
# easy-mode question follows, for the caller to answer).
qm_new_player() {
  local dialog
  qm_click 400 270
  mapfile -t dialog < <(qm_dialog_points 200 180 400 230)
  qm_wait_pixels 30 "${dialog[@]}"
  qm_type "$1"
  qm_key Return
  qm_wait_until 20 grep -q "name=\"$1\"" "$QM_USER/profiles.xml" || qm_fail "$1 was not made"
}

# qm_showcase_shown: the showcase program opens on the showcase: until its
# script has made it (what the screen shows is the caller's to wait for).
qm_showcase_shown() {
  qm_wait_log 60 "ShowcaseScript::DoState() - SC_STATE_SHOW"
}

# qm_copy_program: the program and its data copied into the work folder,
# QM_PROGRAM and QM_DATA pointing there, so what a script makes the game
# write lands in the copy and never in the build's data folder. The test
# programs and what they write beside themselves (frames, pictures) stay
# behind.
qm_copy_program() {
  local copy="$QM_WORK/game" item
  mkdir -p "$copy"
  for item in "$QM_DATA"/*; do
    case "$(basename "$item")" in
      *_tests | *_bench | *Bench | fakes | datagen* | showcase_demo | llf_test_app | playthrough_frames | *.png) ;;
      *) cp -R "$item" "$copy/" ;;
    esac
  done
  QM_DATA="$copy"
  QM_PROGRAM="$copy/$(basename "$QM_PROGRAM")"
  [ -x "$QM_PROGRAM" ] || qm_fail "the program was not copied to $copy"
}

# qm_own_scripts: the program beside a data folder whose scripts/ is a copy
# of the walk's own, to change, and whose other folders are linked;
# QM_PROGRAM and QM_DATA point there.
qm_own_scripts() {
  local copy="$QM_WORK/program" entry name
  mkdir -p "$copy"
  cp "$QM_PROGRAM" "$copy/"
  cp -r "$QM_DATA/scripts" "$copy/scripts"
  for entry in "$QM_DATA"/*; do
    name=$(basename "$entry")
    [ -e "$copy/$name" ] && continue
    if [ -d "$entry" ] || [ "${name%.so}" != "$name" ]; then
      ln -s "$entry" "$copy/$name"
    fi
  done
  QM_PROGRAM="$copy/$(basename "$QM_PROGRAM")"
  QM_DATA=$copy
}

# qm_right_click GX GY: a right click at a game point.
qm_right_click() {
  qm_button_click 3 "$1" "$2"
}

# qm_double_click GX GY: two left clicks at a game point, as one double
# click, sent in one burst (no pause at all, not even xdotool's own between
# a press and its release). The window times a click by the X server's
# time of it, however late it reads it, so only xdotool's own pace counts.
# Returns 1 when the hand itself was too slow for a double click: xdotool
# took so long (QM_HAND_MS) that its releases may have lain further apart
# than the double-click time (250 ms).
qm_double_click() {
  local start
  qm_move "$1" "$2"
  sleep 0.1
  start=${EPOCHREALTIME/./}
  xdotool mousedown 1 mouseup 1 mousedown 1 mouseup 1
  QM_HAND_MS=$(((${EPOCHREALTIME/./} - start) / 1000))
  [ "$QM_HAND_MS" -lt 250 ]
}

# qm_double_click_until SECONDS GX GY COMMAND...: a double click at a game
# point, then COMMAND polled until it holds, for SECONDS once the game has
# handled the clicks (qm_game_shot). The double click starts a hand's pause
# after the inputs before it, so that no click before pairs with its
# first. A double click the hand made too
# slowly (see qm_double_click) is made again, up to five times; a quick one
# that brings nothing fails.
qm_double_click_until() {
  local seconds=$1 x=$2 y=$3 try
  shift 3
  for try in 1 2 3 4 5; do
    qm_game_shot
    sleep 0.3
    if qm_double_click "$x" "$y"; then
      qm_game_shot
      qm_wait_until "$seconds" "$@" && return 0
      qm_fail "a double click at ($x,$y), made in $QM_HAND_MS ms, did not do its work within $seconds s"
    fi
    # Handled by now: the game saw two single clicks or, if they came in
    # time after all, a double one.
    qm_game_shot
    qm_wait_until 2 "$@" && return 0
    echo "NOTE: xdotool took $QM_HAND_MS ms over a double click at ($x,$y), too slow for one; clicking again"
  done
  qm_fail "five double clicks at ($x,$y) were all too slow to be one"
}

# qm_type TEXT: the text typed key by key into the game's window (one
# xdotool types it all, with a hand's pause between the keys).
qm_type() {
  xdotool windowfocus --sync "$QM_WINDOW" 2>/dev/null
  xdotool type --delay 60 -- "$1"
}

# qm_game_shot [SECONDS]: presses Print Screen and waits (30 s by default)
# for the game's own screenshot, which it takes of the first frame it draws
# after the key: every input sent before has then been handled, and what it
# did at once is in that frame. QM_GAME_SHOT names the picture (800 x 600,
# the game's points; in the user folder, as shot_NNNN.png). Not while an
# edit takes keys: the key would reach it.
qm_game_shot() {
  local seconds=${1:-30} n=0 name
  while :; do
    printf -v name '%s/shot_%04d.png' "$QM_USER" "$n"
    [ -e "$name" ] || break
    n=$((n + 1))
  done
  qm_key Print
  qm_wait_until "$seconds" qm_png_written "$name" ||
    qm_fail "the game saved no screenshot $(basename "$name") within $seconds s"
  QM_GAME_SHOT=$name
}

# qm_wait_frame SECONDS "gx gy r g b [tol]"...: the game's own frames
# (qm_game_shot) until one shows every colour at its game point; fails with
# the misses of the last. Each frame comes after every input sent before
# it, and while the game draws much it is quicker to get than a capture.
qm_frame_matches() {
  qm_running || qm_fail "the program ended"
  qm_game_shot && qm_shot_matches "$QM_GAME_SHOT" "$@"
}

qm_wait_frame() {
  local seconds=$1
  shift
  qm_wait_until "$seconds" qm_frame_matches "$@" ||
    qm_fail "the game's frames do not show what they should within $seconds s:$QM_MISMATCH"
}

# qm_png_written FILE: FILE is a whole PNG (its last chunk written).
qm_png_written() {
  [ -s "$1" ] && [ "$(tail -c 8 "$1" | head -c 4 | tr -d '\0')" = IEND ]
}

# qm_settle SECONDS: for checks that something does not happen: the game
# has handled every input sent so far, and has then drawn a frame SECONDS
# later, so what those inputs would have started (a fade, a state) has had
# that time in the game's own frames. QM_GAME_SHOT is that last frame.
qm_settle() {
  qm_game_shot
  sleep "$1"
  qm_game_shot
}

# qm_wait_still SECONDS GX GY W H: until a game rectangle is the same in two
# of the game's frames a quarter second apart (qm_game_shot), so what moves
# or fades there has ended; QM_GAME_SHOT is the later frame.
qm_wait_still() {
  local deadline crop="$4x$5+$2+$3" before="$QM_WORK/still_before.png" now="$QM_WORK/still_now.png"
  qm_deadline deadline "$1"
  qm_game_shot "$1"
  convert "$QM_GAME_SHOT" -crop "$crop" +repage "$before"
  while :; do
    sleep 0.25
    qm_game_shot "$1"
    convert "$QM_GAME_SHOT" -crop "$crop" +repage "$now"
    [ "$(compare -metric AE "$before" "$now" null: 2>&1)" = 0 ] && return 0
    ! qm_past deadline || qm_fail "the rectangle $crop of the game still changes after $1 s"
    mv "$now" "$before"
  done
}

# qm_dialog_points GX GY W H [TOLERANCE]: points of a framed dialog with its
# corner at (GX, GY) and its size, for qm_wait_pixels: the middle of each
# side of its border, as the frame picture shows it once the dialog has
# faded in (nearly: 16 by default).
qm_dialog_points() {
  local rgb
  rgb=$(qm_pixel "$QM_DATA/images/gui/dialog_frame.png" 36 5)
  echo "$(($1 + $3 / 2)) $(($2 + 5)) $rgb ${5:-16}"
  echo "$(($1 + 5)) $(($2 + $4 / 2)) $rgb ${5:-16}"
  echo "$(($1 + $3 - 6)) $(($2 + $4 / 2)) $rgb ${5:-16}"
  echo "$(($1 + $3 / 2)) $(($2 + $4 - 6)) $rgb ${5:-16}"
}

# qm_wait_dialog SECONDS GX GY W H: until the game's frames show a framed
# dialog with its corner at (GX, GY) and its size (qm_dialog_points), so a
# click meant for it does not land on what lies under it.
qm_wait_dialog() {
  local points
  mapfile -t points < <(qm_dialog_points "$2" "$3" "$4" "$5")
  qm_wait_frame "$1" "${points[@]}"
}

# qm_wait_message SECONDS: a game message (a level's goal, a penalty, a
# hint), which all stand at (210, 200), 380 x 200, their OK at (400, 357).
qm_wait_message() {
  qm_wait_dialog "$1" 210 200 380 200
}

# qm_map_page [COUNT]: the level map's day page, shown for the COUNT-th
# time (1): the map has logged it and its stone columns stand in the
# game's frame, so its thumbnails take clicks.
qm_map_page() {
  local points
  qm_wait_log 60 "ZentaLevelMap::DoState() - LM_STATE_ANIM_FINISHED" "${1:-1}"
  mapfile -t points < <(qm_menu_points)
  qm_wait_frame 30 "${points[@]}"
}

# qm_click_until SECONDS TRIES GX GY COMMAND...: a click at a game point,
# then, once the game has handled it (qm_game_shot), COMMAND polled for
# SECONDS; clicked again up to TRIES times in all, for a screen whose first
# click may only end its entrance. Fails when COMMAND never holds.
qm_click_until() {
  local seconds=$1 tries=$2 x=$3 y=$4 try
  shift 4
  for ((try = 1; try <= tries; try++)); do
    qm_click "$x" "$y"
    qm_game_shot
    qm_wait_until "$seconds" "$@" && return 0
  done
  qm_fail "$tries click(s) at ($x,$y) did not bring what they should ($*)"
}

# qm_award_continue: the award screen's Continue, clicked once the button,
# which fades in last, stands in the game's frame in full.
qm_award_continue() {
  local button="$QM_DATA/images/gui/button.png"
  qm_wait_frame 20 "350 446 $(qm_pixel "$button" 40 10) 12" "470 458 $(qm_pixel "$button" 160 22) 12"
  qm_click 410 458
}

# qm_results_ok QUIT_LINE: a level's results, kept as results.png once
# their lines have come in, then OK until the mode logs QUIT_LINE (a first
# click may only end the lines' entrance).
qm_results_ok() {
  qm_wait_still 20 240 250 330 220
  cp "$QM_GAME_SHOT" "$QM_WORK/results.png"
  qm_click_until 3 3 400 450 qm_log_has "$1" 1
}

# qm_count_pixels GX GY W H CONDITION [FILE]: how many pixels of a game
# rectangle of the last capture meet CONDITION, an -fx expression of r, g
# and b (0 to 1); of FILE instead, a picture of the game's frame (a
# qm_game_shot), when given.
qm_count_pixels() {
  local x y x2 y2 file=${6:-}
  if [ -n "$file" ]; then
    x=$1 y=$2 x2=$(($1 + $3)) y2=$(($2 + $4))
  else
    file=$QM_SHOT
    qm_window_geometry
    read -r x y x2 y2 <<<"$(printf '%s\n' "$1 $2" "$(($1 + $3)) $(($2 + $4))" | qm_map_points | tr '\n' ' ')"
  fi
  convert "$file" -crop "$((x2 - x))x$((y2 - y))+$x+$y" +repage -fx "($5)?1:0" \
    -format '%[fx:round(mean*w*h)]' info:
}
