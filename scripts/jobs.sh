# shellcheck shell=bash
# Runs commands in the background, at most job_slots at once, each with its output in a log of its own, and reports
# each as it ends: its time, and for one that failed its exit code and the end of its log. Sourced by the test
# scripts:
#   job_slots=4
#   start_job "what it is" path/to.log command args...
#   finish_jobs || exit 1    # waits for the rest; fails when any job failed

declare -A job_name=() job_log=() job_started=()
job_failures=()
job_slots=$(nproc)

finish_one_job() {
  local pid status=0
  wait -n -p pid "${!job_name[@]}" || status=$?
  local took=$((SECONDS - ${job_started[$pid]}))
  if ((status == 0)); then
    echo "passed in $took s: ${job_name[$pid]}"
  else
    echo "FAILED (exit code $status) in $took s: ${job_name[$pid]}, log ${job_log[$pid]}"
    tail -n 150 "${job_log[$pid]}"
    job_failures+=("${job_name[$pid]}")
  fi
  unset "job_name[$pid]" "job_log[$pid]" "job_started[$pid]"
}

start_job() {
  local name=$1 log=$2
  shift 2
  while ((${#job_name[@]} >= job_slots)); do finish_one_job; done
  "$@" </dev/null >"$log" 2>&1 &
  job_name[$!]=$name
  job_log[$!]=$log
  job_started[$!]=$SECONDS
}

finish_jobs() {
  while ((${#job_name[@]})); do finish_one_job; done
  if ((${#job_failures[@]})); then
    printf 'Failed: %s\n' "${job_failures[@]}"
    return 1
  fi
}
