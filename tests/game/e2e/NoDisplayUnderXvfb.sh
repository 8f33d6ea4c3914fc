#!/usr/bin/env bash
# The game never runs where nobody sees it, under a virtual X server:
#   - started with DISPLAY unset (and no SDL_VIDEODRIVER) it ends with
#     status 1 and one line naming the reason ("no display given") on
#     standard error and in its log, shows no window and leaves the user
#     folder's lock free;
#   - the next start, with the display, runs: its window comes up;
#   - started on a display that refuses its first connections (a proxy in
#     front of the server that closes the first two), it tries again and
#     its window comes up all the same.
# Usage: NoDisplayUnderXvfb.sh PROGRAM. Exit 77 (skipped) only without Xvfb
# or xdotool.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"

qm_e2e_init "${1:?usage: NoDisplayUnderXvfb.sh PROGRAM}"
reason_line="can't show its window: no display given. This copy ends."

# No display given: the program ends before the lock, saying why.
display=$DISPLAY
unset DISPLAY WAYLAND_DISPLAY
QM_OUT="$QM_WORK/nodisplay.out" qm_game_launch
export DISPLAY=$display
qm_game_ended 60
[ "$QM_STATUS" = 1 ] || qm_fail "without a display the program ended with status $QM_STATUS, not 1"
grep -qF "$reason_line" "$QM_WORK/nodisplay.out" ||
  qm_fail "no reason on standard error: $(cat "$QM_WORK/nodisplay.out")"
[ "$(grep -c . "$QM_WORK/nodisplay.out")" = 1 ] ||
  qm_fail "more than one line on standard error: $(cat "$QM_WORK/nodisplay.out")"
[ "$(qm_log_count "$reason_line")" = 1 ] || qm_fail "the log does not name the reason"
[ "$(qm_log_count "Window created")" = 0 ] || qm_fail "a window was made without a display"
echo "without a display: status 1, the reason on standard error and in the log"

# With the display: the lock is free, the game runs and shows its window.
QM_OUT="$QM_WORK/display.out" qm_game_start
qm_wait_log 60 "Main application loop started..."
[ "$(qm_log_count "$reason_line")" = 0 ] || qm_fail "the new log still names the old reason"
qm_game_stop
echo "with the display: the window came up"

# A display that refuses the first two connections, then passes them on to
# the server: the program tries again and runs.
server=${DISPLAY#:}
# The proxy takes the first number from server + 100 on that is free at the
# moment it binds: another walk's server may take a number between a look
# and a bind, so the bind itself decides, and the number it got comes back
# through the ready file.
first=$((server + 100))
proxy_pid=""
trap '[ -z "$proxy_pid" ] || kill "$proxy_pid" 2>/dev/null; qm_cleanup' EXIT
python3 - "$server" "$first" $((first + 50)) 2 "$QM_WORK/proxy.ready" <<'PY' >"$QM_WORK/proxy.log" 2>&1 &
import errno, os, socket, sys, threading
server, first, last, refuse, ready = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
listener = None
for number in range(first, last + 1):
    # A server that listens only on the file socket would be shadowed.
    if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
        continue
    candidate = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        candidate.bind("\0/tmp/.X11-unix/X%d" % number)
    except OSError as error:
        candidate.close()
        if error.errno == errno.EADDRINUSE:
            continue
        raise
    listener = candidate
    break
if listener is None:
    print("no free display number from %d to %d" % (first, last), flush=True)
    sys.exit(1)
listener.listen(16)
# Written whole, then renamed: the walk never reads half a number.
with open(ready + ".part", "w") as f:
    f.write("%d\n" % number)
os.rename(ready + ".part", ready)

def pump(a, b):
    try:
        while True:
            data = a.recv(65536)
            if not data:
                break
            b.sendall(data)
    except OSError:
        pass
    for s in (a, b):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

seen = 0
while True:
    client, _ = listener.accept()
    seen += 1
    if seen <= refuse:
        print("refused connection", seen, flush=True)
        client.close()
        continue
    upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    upstream.connect("\0/tmp/.X11-unix/X" + server)
    print("passed connection", seen, flush=True)
    threading.Thread(target=pump, args=(client, upstream), daemon=True).start()
    threading.Thread(target=pump, args=(upstream, client), daemon=True).start()
PY
proxy_pid=$!
proxy_settled() { [ -s "$QM_WORK/proxy.ready" ] || ! kill -0 "$proxy_pid" 2>/dev/null; }
qm_wait_until 30 proxy_settled
if [ ! -s "$QM_WORK/proxy.ready" ]; then
  kill -0 "$proxy_pid" 2>/dev/null && qm_fail "the proxy was not listening within 30 s: $(cat "$QM_WORK/proxy.log")"
  qm_fail "the proxy ended before listening: $(cat "$QM_WORK/proxy.log")"
fi
proxy_display=$(cat "$QM_WORK/proxy.ready")
echo "the proxy listens on :$proxy_display"
QM_OUT="$QM_WORK/refused.out" qm_game_launch DISPLAY=":$proxy_display"
qm_wait_log 120 "Main application loop started..."
qm_wait_until 60 bash -c "[ -n \"\$(xdotool search --onlyvisible --pid $QM_PID 2>/dev/null)\" ]" ||
  qm_fail "no window on the refusing display"
grep -q "refused connection 2" "$QM_WORK/proxy.log" || qm_fail "the proxy refused nothing: $(cat "$QM_WORK/proxy.log")"
[ ! -s "$QM_WORK/refused.out" ] || qm_fail "the program said: $(cat "$QM_WORK/refused.out")"
qm_game_stop
echo "a display that refused the first connections was opened on a later try"
