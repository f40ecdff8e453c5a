#!/usr/bin/env bash
# Installs what is missing, builds from scratch with every warning an error, checks the sources' one style
# (scripts/style-check.sh) and runs every test: first through ctest, which gives each test a
# process of its own (scripts/quick-test.sh, the quick loop by itself), then each test program whole with its tests
# in a random order, so that a test that leans on what an earlier one left behind fails too
# (scripts/shuffled-tests.sh). Then the code with threads and locks under ThreadSanitizer and the analyzer under
# AddressSanitizer, each built from scratch in a tree of its own (scripts/sanitizer-tests.sh).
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
step scripts/shuffled-tests.sh
step scripts/sanitizer-tests.sh
echo "== Every test passed in $SECONDS s."
