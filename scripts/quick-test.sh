#!/usr/bin/env bash
# The quick loop: rebuilds build/ where the sources changed (configuring it first when it is not there) and runs
# the tests through ctest, each in a process of its own: all of them, or those whose names match the pattern
# given. It installs nothing and builds no sanitizer tree; ./test.sh is the whole run.
#   scripts/quick-test.sh                 # every test
#   scripts/quick-test.sh 'RecordForm|SplitPass'
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build --parallel "$(nproc)"
cd build
# The longest test takes well under a minute; one that hangs is ended after five.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 300 ${1:+--tests-regex "$1"}
