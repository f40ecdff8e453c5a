#!/usr/bin/env bash
# Installs what is missing, builds from scratch and runs every test: first through ctest, which gives each test a
# process of its own, then each test program whole with its tests in a random order, so that a test that leans
# on what an earlier one left behind fails too. Then the code with threads and locks under ThreadSanitizer and the
# analyzer under AddressSanitizer, each built from scratch in a tree of its own (scripts/sanitizer-tests.sh).
set -euo pipefail
cd "$(dirname "$0")"
rm -rf build build-tsan build-asan
scripts/setup.sh
cd build
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
cd ..
scripts/shuffled-tests.sh
scripts/sanitizer-tests.sh
