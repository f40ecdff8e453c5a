#!/usr/bin/env bash
# Installs what is missing, builds from scratch with every warning an error, checks the sources' one style
# (scripts/style-check.sh) and runs every test: first through ctest, which gives each test a
# process of its own (scripts/quick-test.sh, the quick loop by itself), then each test program whole with its tests
# in a random order, so that a test that leans on what an earlier one left behind fails too
# (scripts/shuffled-tests.sh). Beside those, at a lower priority, the code with threads and locks under
# ThreadSanitizer and the analyzer under AddressSanitizer, each built from scratch in a tree of its own
# (scripts/sanitizer-tests.sh).
set -euo pipefail
cd "$(dirname "$0")"
rm -rf build build-tsan build-asan

step() {
  local started=$SECONDS
  "$@"
  echo "== $* took $((SECONDS - started)) s"
}
step scripts/setup.sh -DTARVELLO_WARNINGS_AS_ERRORS=ON
step scripts/style-check.sh
step scripts/quick-test.sh
# While the programs run whole and shuffled, the sanitizer trees are built and their tests run at a lower priority,
# on the cores that the shuffled runs leave idle (most of them, once the long analyzer program is the last one).
mkdir -p build/sanitizer-logs
# In a process group of its own, so that a failure here ends it and every program it started.
setsid nice -n 10 scripts/sanitizer-tests.sh >build/sanitizer-logs/sanitizer-tests.log 2>&1 &
sanitizers=$!
trap 'kill -- -"$sanitizers" 2>/dev/null || true' EXIT
step scripts/shuffled-tests.sh
started=$SECONDS
sanitized=true
wait "$sanitizers" || sanitized=false
cat build/sanitizer-logs/sanitizer-tests.log
echo "== scripts/sanitizer-tests.sh, beside the shuffled runs, ended $((SECONDS - started)) s after them"
$sanitized
echo "== Every test passed in $SECONDS s."
