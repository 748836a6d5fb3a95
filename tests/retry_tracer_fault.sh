#!/usr/bin/env bash
# Runs a test program once more when its only failure was LeakSanitizer's own stop-the-world
# tracer faulting at exit ("Tracer caught signal"): a fault of the sanitizer runtime when a thread
# is ending while the leak check suspends them, printed after every test function passed. A leak
# report, a failed test function or any other exit stays a failure.
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2; do
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  [ "$rc" -eq 0 ] && exit 0
  if [ "$attempt" -eq 2 ] || ! grep -q "^Tracer caught signal" "$log" ||
     ! grep -q "LeakSanitizer has encountered a fatal error" "$log" ||
     grep -q "^FAIL!" "$log" || grep -q "ERROR: LeakSanitizer: detected" "$log"; then
    exit "$rc"
  fi
  echo "-- LeakSanitizer's tracer faulted at exit after the tests passed; running once more"
done
