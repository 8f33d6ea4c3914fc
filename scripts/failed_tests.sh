#!/usr/bin/env bash
# Usage: scripts/failed_tests.sh BUILD-DIR
# After a ctest run that failed: what each failed test said (its assertion
# lines, or the end of its output), taken from CTest's log of the run, so it
# stands at the end of a long run's output beside the list of failures.
set -uo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -r "$log" ] || exit 0
awk '
  function flush(   i, n, shown) {
    if (!failed) return
    if (++count > 8) { if (count == 9) print "(further failed tests: see their output above)"; return }
    print "---- " name
    # A googletest failure runs from its "Failure" line to the next marker.
    n = 0
    within = 0
    for (i = 1; i <= lines; i++) {
      if (out[i] ~ /^\[ /) within = 0
      if (out[i] ~ /Failure$/) within = 1
      if (within || out[i] ~ /\[  FAILED  \]|[Ee]rror|Trace:|^FAIL/) {
        if (++n <= 40) print out[i]
      }
    }
    if (n > 40) print "(" n - 40 " lines more)"
    if (n == 0 && lines == 0) print "(no output; it ran " ended ")"
    if (n == 0) for (i = (lines > 20 ? lines - 19 : 1); i <= lines; i++) print out[i]
  }
  /^[0-9]+\/[0-9]+ Testing: / { flush(); failed = 0; inout = 0; lines = 0; name = $3; next }
  /^Output:$/ { inout = 1; getline; next }
  /^<end of output>$/ { inout = 0; next }
  inout { out[++lines] = $0; next }
  /^Test time = / { ended = $0; sub(/^Test time = +/, "", ended) }
  /^Test Failed\.$/ { failed = 1 }
  END { flush() }
' "$log"
