#!/usr/bin/env bash
# Builds the code with threads and locks, and the analyzer, under the sanitizers, each in a build tree of its own
# beside build/, and runs their tests there:
#   build-tsan/ (ThreadSanitizer): the split pass, the data files and the frame reader in the analyzer's tests, the
#     client as separate processes, its start-up and message loop, the work-folder and path locks, the file
#     replacement that holds its copy locked, and the start of outside programs;
#   build-asan/ (AddressSanitizer with UndefinedBehaviorSanitizer and LeakSanitizer): both analyzer test programs
#     whole.
# The programs that the tests start (TarvelloScan, Quillsum, the client processes) come from the same tree, so
# they are checked too. A report in our own code ends the process that makes it with a failing exit code, and so
# fails its test; reports inside the system's libraries are suppressed by the files in tests/sanitizers/.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
suppressions=$source/tests/sanitizers

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$suppressions/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
# A code of its own, so that a report never passes for one of the analyzer's own exit codes.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:exitcode=86"
export LSAN_OPTIONS="exitcode=86"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86"

tsan_targets=(analyzer_run_tests analyzer_unit_tests client_add_windows client_add_runners client_entry_tests
  platform_tests)
asan_targets=(analyzer_run_tests analyzer_unit_tests)

# The runs: tree, program, test filter, shards (processes that share the program's tests). The longest first.
# The analyzer's filter also takes the join bookkeeping's unit tests (JoinRule*).
analyzer_threads='*SplitPass*:*DataFile*:FrameReader*:JoinRule*'
runs=(
  "build-tsan analyzer_run_tests $analyzer_threads 6"
  "build-tsan client_add_windows ClientProcess* 1"
  "build-asan analyzer_run_tests * 8"
  "build-tsan client_entry_tests * 1"
  "build-tsan analyzer_unit_tests $analyzer_threads 1"
  "build-tsan client_add_runners *WorkFolder*:*Lock* 1"
  "build-tsan platform_tests *Lock*:ReplaceFile*:IniFile*:RunProgram* 1"
  "build-asan analyzer_unit_tests * 1"
)

build() {
  local tree=$1 sanitizer=$2
  shift 2
  mkdir -p "$tree"
  { cmake -S . -B "$tree" -G Ninja -DTARVELLO_SANITIZE="$sanitizer" -DTARVELLO_WARNINGS_AS_ERRORS=ON &&
    cmake --build "$tree" --parallel "$(nproc)" --target "$@"; } >"$tree/sanitizer-build.log" 2>&1 ||
    { cat "$tree/sanitizer-build.log"; return 1; }
}

# One tree after the other, each on every core (both at once, on half the cores each, took as long).
echo "Building under ThreadSanitizer into build-tsan/, then under AddressSanitizer into build-asan/"
build build-tsan thread "${tsan_targets[@]}"
build build-asan address "${asan_targets[@]}"

source scripts/jobs.sh
# A run keeps less than a core busy on average, as it waits for the programs it starts: as many runs as cores.
job_slots=$(nproc)
for run in "${runs[@]}"; do
  read -r tree program filter shards <<<"$run"
  mkdir -p "$tree/sanitizer-logs"
  for ((shard = 0; shard < shards; ++shard)); do
    start_job "$tree/bin/$program --gtest_filter='$filter' (shard $((shard + 1)) of $shards)" \
      "$tree/sanitizer-logs/$program.$shard.log" \
      env GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$shard" \
      timeout 1200 "$tree/bin/$program" --gtest_filter="$filter" --gtest_brief=1
  done
done
finish_jobs
echo "Every sanitizer run passed."
