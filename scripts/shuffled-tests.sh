#!/usr/bin/env bash
# Runs each test program of build/ whole, its tests in a random order, so that a test that leans on what an earlier
# one left behind fails too; several programs at a time, each in a process of its own, with its output in
# build/shuffled-logs/. The seed is printed; build/bin/PROGRAM --gtest_shuffle --gtest_random_seed=SEED repeats a run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
cd build
export QT_QPA_PLATFORM=offscreen
# Programs that run the analyzer decode on several threads: half as many programs at a time as there are cores.
job_slots=$(( $(nproc) / 2 > 2 ? $(nproc) / 2 : 2 ))

mkdir -p shuffled-logs
mapfile -t programs < test-programs.txt
for program in "${programs[@]}"; do
  name=$(basename "$program")
  seed=$((RANDOM % 99999 + 1))
  start_job "$name whole, shuffled with seed $seed" "shuffled-logs/$name.log" \
    timeout 1800 "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
done
finish_jobs
echo "Every test program passed whole and shuffled."
