#!/usr/bin/env bash
# Runs a test program starved of processor time, to find tests that judge
# how fast the machine runs: RUNS runs at once, each in a session of its
# own (its own scheduling group under the kernel's autogroups, where nice
# alone would still get a fair share) at nice 19, beside twice the cores
# of busy loops at normal priority. Other runs and loops on the machine only
# starve them more.
#
# Usage: scripts/starved.sh BUILD RUNS PROGRAM [ARGUMENTS...]
#   scripts/starved.sh build 10 game_tests
#   scripts/starved.sh build-tsan 10 llf_platform_tests --gtest_filter='AppWindowTest.*'
# Each run's output goes to BUILD/starved/PROGRAM-N.log; a line per run says
# how it ended. Exits 1 when a run failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 3 ]; then
  sed -n '9,13p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
build=$(cd "$1" && pwd)
runs=$2
program=$3
shift 3
[ -x "$build/bin/$program" ] || { echo "starved.sh: no program $build/bin/$program" >&2; exit 2; }
out="$build/starved"
mkdir -p "$out"

# Every session started here is stopped on the way out, the loops first.
sessions=()
stop_sessions() {
  local sid
  for sid in "${sessions[@]}"; do
    pkill -KILL -s "$sid" 2>/dev/null || true
  done
}
trap stop_sessions EXIT
trap 'exit 130' INT TERM

# Started in the background, setsid makes the job's own pid its session's.
setsid bash -c 'for ((i = 0; i < $1; i++)); do (while :; do :; done) & done; wait' _ $((2 * $(nproc))) \
  </dev/null >/dev/null 2>&1 &
sessions+=("$!")
disown "$!" # its end by the trap needs no word from the shell

pids=()
for ((n = 1; n <= runs; n++)); do
  QM_SOURCE_DIR="$root" setsid bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null || true; exec nice -n 19 "$@"' \
    _ "$build/bin/$program" --gtest_color=no "$@" </dev/null >"$out/$program-$n.log" 2>&1 &
  pids+=("$!")
  sessions+=("$!")
done

failed=0
for ((n = 1; n <= runs; n++)); do
  status=0
  wait "${pids[n - 1]}" || status=$?
  took=$(sed -n 's/^\[==========\] .* ran\. (\([0-9]*\) ms total)$/\1/p' "$out/$program-$n.log")
  if [ "$status" -eq 0 ]; then
    echo "$program run $n: passed (${took:-?} ms)"
  else
    failed=$((failed + 1))
    echo "$program run $n: FAILED with status $status; $out/$program-$n.log:"
    grep '^\[  FAILED  \]' "$out/$program-$n.log" | sort -u | sed 's/^/  /' || true
  fi
done
echo "$program: $((runs - failed)) of $runs runs passed"
[ "$failed" -eq 0 ]
