#!/usr/bin/env bash
# The walks' deadlines (qm_deadline, qm_past in lib.sh) count the time the
# processes a walk waits on were let run, not the time that passed: first
# on a clock and thread times the test sets, then on a real process kept
# from the processor. Needs no X server.
set -u
source "$(dirname "$0")/lib.sh"

failures=0
expect() { # WHAT EXPECTED(past|waiting) NAME: qm_past NAME against EXPECTED
  local got=waiting
  qm_past "$3" && got=past
  if [ "$got" = "$2" ]; then
    echo "ok: $1"
  else
    echo "FAIL: $1: $2 expected, $got"
    failures=$((failures + 1))
  fi
}

# The set clock: qm_clock_now and qm_clock_threads give what the table
# says at the deadline's start and at its check.
fake_now=0 fake_times=()
qm_clock_now() { QM_NOW_US=$fake_now; }
qm_clock_threads() { QM_TIMES=("${fake_times[@]}"); }
s=1000000000 # a second in nanoseconds

# WHAT | SECONDS | THREADS AT THE START | SECONDS LATER | THREADS THEN | EXPECTED
cases=(
  "not yet due in real time|5|1:0:0|4|1:$((4 * s)):0|waiting"
  "due, the threads ran whenever ready|5|1:0:0|6|1:$((6 * s)):0|past"
  "due, no thread was ready: real time|5|1:$((7 * s)):$s|6|1:$((7 * s)):$s|past"
  "a thread kept from the processor 99 s in 100|5|1:0:0|20|1:$s:$((99 * s))|waiting"
  "two threads side by side at half pace do not add up past the time|5|1:0:0 2:0:0|20|1:$((10 * s)):$((10 * s)) 2:$((10 * s)):$((10 * s))|past"
  "two threads side by side kept 9 s in 10 each|5|1:0:0 2:0:0|20|1:$((2 * s)):$((18 * s)) 2:$((2 * s)):$((18 * s))|waiting"
  "only what a thread got since the start counts|5|1:$((100 * s)):0|20|1:$((101 * s)):$((99 * s))|waiting"
  "a thread begun since counts from its start|5|1:0:0|20|1:0:0 9:$s:$((99 * s))|waiting"
  "a thread ended since counts no more|5|1:0:0 9:0:0|20|1:$((20 * s)):0|past"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what seconds start later now expected <<<"$row"
  fake_now=1000000
  read -r -a fake_times <<<"$start"
  qm_deadline deadline "$seconds"
  fake_now=$((1000000 + later * 1000000))
  read -r -a fake_times <<<"$now"
  expect "$what" "$expected" deadline
done

# The real clock, on a real program: a busy process at the lowest priority
# on one processor beside a busy one at normal priority gets a sliver of
# it (half at the most, were priorities ignored), so two seconds of its
# waiting are nowhere near one second let run.
unset -f qm_clock_now qm_clock_threads
source "$(dirname "$0")/lib.sh"
cpu=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
taskset -c "$cpu" bash -c 'while :; do :; done' &
hog=$!
taskset -c "$cpu" nice -n 19 bash -c 'while :; do :; done' &
QM_PID=$!
trap 'kill -KILL "$hog" "$QM_PID" 2>/dev/null' EXIT
qm_clock_threads
[[ " ${QM_TIMES[*]} " == *" $QM_PID:"* ]] || {
  echo "FAIL: the starved process's thread is not read (${QM_TIMES[*]})"
  failures=$((failures + 1))
}
qm_deadline deadline 1
sleep 2
expect "a real process kept from the processor lengthens the wait" waiting deadline

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "PASS"
