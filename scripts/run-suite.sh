#!/usr/bin/env bash
# Runs the suite in the build folder BUILD with JOBS tests at a time (extra arguments go to ctest),
# then prints the ten slowest tests of the run; exits with ctest's status.
# The tests' temporary folders go to a folder of their own in memory (/dev/shm) when it has room:
# the programs sync every file they write, and on a disk shared with other work the waits for
# those syncs were most of many a test's time (a conversion test took 3 s on the disk, 0.5 s in
# memory). The syncs still happen and the disk-fault tests still fail them; only the wait goes.
set -euo pipefail
build="$1" jobs="$2"
shift 2
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt $((4 * 1024 * 1024)) ]; then
  TMPDIR=$(mktemp -d /dev/shm/qorh-tests.XXXXXX)
  # Open to every user as /tmp is: a test's probe opens a database as the user nobody.
  chmod 1777 "$TMPDIR"
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
cd "$build"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error --parallel "$jobs" "$@" || status=$?
# Each test's block in ctest's log names it ("N/M Test: NAME") and ends with its time.
if [ -f Testing/Temporary/LastTest.log ]; then
  echo "The ten slowest tests:"
  awk '/^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0 }
       /^Test time = / { printf "%10.2f s  %s\n", $4, name }' Testing/Temporary/LastTest.log | sort -rn | sed -n 1,10p
fi
exit "$status"
