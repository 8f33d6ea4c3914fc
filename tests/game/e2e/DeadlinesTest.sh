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

# The real clock, on a real program: a busy process sharing one processor
# with a busy one that outranks it five to one gets a sixth of it, so two
# seconds of its waiting are a third of a second let run, well short of
# the one-second deadline. The ranks are set, not inherited: the suite may
# run at any niceness, and at nice 19, the floor, two loops that inherit
# it are equals. So the starved one runs under SCHED_IDLE (weight 3, below
# every nice value; no privilege needed) beside one at nice 19 (weight
# 15). Where that policy is refused, it runs at nice 19 beside one at nice
# 11 (15 against 87), where the suite may start one there; otherwise the
# check says so and the test is skipped, not passed. A far wider gap would
# not do: a process that never gets the processor in the whole wait shows
# the kernel no waiting either (its wait is counted when it next runs).
unset -f qm_clock_now qm_clock_threads
source "$(dirname "$0")/lib.sh"
cpu=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
# nice_of PID: its niceness (ps shows none under SCHED_IDLE).
nice_of() {
  local stat fields
  read -r stat 2>/dev/null <"/proc/$1/stat" || return
  read -r -a fields <<<"${stat##*) }"
  echo "${fields[16]}"
}
own_nice=$(nice_of $$)
busy='while :; do :; done'
# loop NICE [POLICY...]: a busy loop on that processor at niceness NICE
# (from nice 0), under the policy chrt is given, if any; its pid in
# QM_LOOP once it runs the loop, or empty when it could not be started so.
loop() {
  local nice=$1 line
  shift
  taskset -c "$cpu" nice -n $((nice - own_nice)) ${1+chrt "$@"} bash -c "$busy" 2>/dev/null &
  QM_LOOP=$!
  # Wait until its launchers have handed over to the loop, or it ended.
  while [ -e "/proc/$QM_LOOP" ]; do
    line=$(tr '\0' ' ' <"/proc/$QM_LOOP/cmdline" 2>/dev/null)
    [ "$line" != "bash -c $busy " ] || break
    sleep 0.05
  done
  [ "$(nice_of "$QM_LOOP")" = "$nice" ] &&
    { [ $# = 0 ] || chrt -p "$QM_LOOP" 2>/dev/null | grep -q SCHED_IDLE; } ||
    { stop "$QM_LOOP"; QM_LOOP=; }
}
# stop PID...: ends those loops, quietly.
stop() {
  kill -KILL "$@" 2>/dev/null
  wait "$@" 2>/dev/null
}
trap 'stop $hog $QM_PID' EXIT
outranked=
loop 19 --idle 0
QM_PID=$QM_LOOP
if [ -n "$QM_PID" ]; then
  loop 19
  hog=$QM_LOOP
  [ -n "$hog" ] && outranked="SCHED_IDLE beside nice 19"
else
  loop 19
  QM_PID=$QM_LOOP
  loop 11
  hog=$QM_LOOP
  [ -n "$QM_PID" ] && [ -n "$hog" ] && outranked="nice 19 beside nice 11"
fi
if [ -z "$outranked" ]; then
  stop $hog $QM_PID
  [ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
  echo "SKIP: a real process kept from the processor: SCHED_IDLE is refused here and the suite, at nice $own_nice, may not start a process at nice 11, so none can be starved"
  exit 77
fi
qm_clock_threads
[[ " ${QM_TIMES[*]} " == *" $QM_PID:"* ]] || {
  echo "FAIL: the starved process's thread is not read (${QM_TIMES[*]})"
  failures=$((failures + 1))
}
qm_deadline deadline 1
sleep 2
expect "a real process kept from the processor lengthens the wait ($outranked)" waiting deadline

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "PASS"
