#!/usr/bin/env bash
# Runs the whole suite RUNS times (3 if not given) on a machine kept busy, and
# lists every test that failed even once, with its messages: a test must pass
# however loaded the machine is.  As scripts/test.sh it installs what is
# missing, builds, and starts a PostgreSQL server for the tests (or uses the
# one PHARMACY_TEST_PG names).
#
#   scripts/test-loaded.sh [RUNS] [ctest options...]
#
# Each run is `ctest -j JOBS` while LOAD busy loops, started before the first
# run and stopped after the last, compete with it for the processors.  JOBS
# and LOAD are the number of processors unless PHARMACY_JOBS and
# PHARMACY_LOAD say otherwise.  Options after RUNS go to ctest (for example
# `-R tst_postedlists` to run some tests only).  The runs' whole output is
# kept in build-tests/loaded/run-N.log.  Exits non-zero when a test failed.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
if [[ $# -gt 0 && "$1" =~ ^[0-9]+$ ]]; then
  runs=$1
  shift
fi
jobs=${PHARMACY_JOBS:-$(nproc)}
load=${PHARMACY_LOAD:-$(nproc)}

scripts/deps.sh --tests
scripts/build.sh tests
source scripts/test-server.sh

logs=build-tests/loaded
rm -rf "$logs"
mkdir -p "$logs"

busy=()
stop_load() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy=()
}
on_exit stop_load
for ((i = 0; i < load; i++)); do
  (while :; do :; done) &
  busy+=($!)
done

load_average() { cut -d' ' -f1 /proc/loadavg; }

echo "The suite $runs time(s), ctest -j$jobs beside $load busy loop(s) on $(nproc) processors."
for ((run = 1; run <= runs; run++)); do
  log="$logs/run-$run.log"
  began=$(date +%s)
  before=$(load_average)
  (cd build-tests && ctest -j"$jobs" --output-on-failure --no-tests=error "$@") >"$log" 2>&1 || true
  seconds=$(($(date +%s) - began))
  summary=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no summary (see $log)")
  printf 'Run %d: %s; %d min %d s; load %s at its start, %s at its end.\n' \
    "$run" "$summary" $((seconds / 60)) $((seconds % 60)) "$before" "$(load_average)"
done

# Each failed test of each run, with what its output says of the failure:
# Qt Test's FAIL! lines with their location (a message may run over several
# lines), a fatal message or a signal, else the last lines it wrote.
awk -v runs="$runs" '
  function flush() {
    if (name == "") return
    if (said == "") said = tail
    key = name SUBSEP said
    if (!(key in seen)) { seen[key] = 1; messages[name] = messages[name] said }
    name = ""
  }
  FNR == 1 { flush(); run = FILENAME; sub(/.*run-/, "", run); sub(/\.log$/, "", run) }
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
    flush()
    line = $0
    sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", line)
    test = line
    sub(/ .*/, "", test)
    status = line
    sub(/^[^ ]+ \.*/, "", status)
    sub(/ +[0-9.]+ sec$/, "", status)
    if (status ~ /Passed/ || status ~ /Skipped/) next
    name = test
    said = ""; tail = ""; inFail = 0
    sub(/^\*+/, "", status)
    if (!(name in failedRuns)) order[++tests] = name
    failedRuns[name] = failedRuns[name] (failedRuns[name] == "" ? "" : ", ") run " (" status ")"
    next
  }
  name != "" {
    if ($0 ~ /^(FAIL!|XPASS) +:/) inFail = 1
    if (inFail) said = said "    " $0 "\n"
    if ($0 ~ /^ +Loc: \[/) inFail = 0
    if ($0 ~ /QFATAL|Received signal|Function time:/ && !inFail) said = said "    " $0 "\n"
    if ($0 ~ /^(The following tests|[0-9]+% tests passed)/) { flush(); next }
    if ($0 ~ /^ *Start +[0-9]+: / || $0 ~ /^ *$/) next
    tail = tail "    " $0 "\n"
    if (split(tail, kept, "\n") > 6) sub(/^[^\n]*\n/, "", tail)
  }
  END {
    flush()
    if (tests == 0) { print "No test failed in " runs " run(s)."; exit 0 }
    print "Tests that failed (" tests "):"
    for (i = 1; i <= tests; i++) {
      print order[i] ": failed in run " failedRuns[order[i]]
      printf "%s", messages[order[i]]
    }
    exit 1
  }
' $(for ((run = 1; run <= runs; run++)); do echo "$logs/run-$run.log"; done)
