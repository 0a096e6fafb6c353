#!/bin/bash
# Runs test entries of a built tree while busy loops keep every core loaded,
# as a CI machine or a user's machine doing other work would: the tests that
# drive windows must wait for what they check, never for a time.
#   test-under-load.sh [-l LOOPS_PER_CORE] [-r RUNS] [-j JOBS] [-t TREE] [REGEX]
# REGEX chooses the ctest entries by name (default: every end-to-end and
# dialog entry); RUNS is how many times in a row they run (default 3), JOBS
# how many entries ctest runs at once (default one a core, as
# scripts/test.sh runs them), TREE the built tree whose tests run (default
# the one scripts/test.sh runs them in). The loops end when the script ends,
# however it ends. Prints each run's result and exits non-zero when a run
# failed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

per_core=3 runs=3 jobs="$(nproc)" tree=""
while getopts "l:r:j:t:h" option; do
  case "$option" in
  l) per_core="$OPTARG" ;;
  r) runs="$OPTARG" ;;
  j) jobs="$OPTARG" ;;
  t) tree="$OPTARG" ;;
  *) sed -n '2,12s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
regex="${1:-e2e|dialog}"

if [ -z "$tree" ]; then
  if tav_can_run_32bit; then tree="$BUILD_DIR/checked"; else tree="$BUILD_DIR/x64"; fi
fi
[ -f "$tree/CTestTestfile.cmake" ] || { log "no built tree with tests in $tree"; exit 2; }
tree="$(cd "$tree" && pwd)"
entries="$(cd "$tree" && ctest -N -R "$regex" | sed -n 's/^ *Test *#[0-9]*: //p')"
[ -n "$entries" ] || { log "no ctest entry matches '$regex' in $tree"; exit 2; }
# The Wine of the tree's entries, as their commands name it.
arch="$(cd "$tree" && ctest -N -V -R "$regex" | grep -o '"win\(32\|64\)"' | head -n 1 | tr -d '"')"

# The busy loops: shell loops of builtins only (no children) at the ordinary
# priority.
loops=() ctest_pid=""
stop_load() {
  local pid
  # ctest runs in a session of its own: everything in it (the entries, their
  # displays, Wine servers and programs, which timeout puts in process
  # groups of their own) ends, however the script ends.
  if [ -n "$ctest_pid" ]; then
    pkill -TERM -s "$ctest_pid" 2>/dev/null || true
    wait "$ctest_pid" 2>/dev/null || true
    ctest_pid=""
  fi
  for pid in "${loops[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${loops[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  loops=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM HUP
count=$((per_core * $(nproc)))
for _ in $(seq "$count"); do
  bash -c 'while :; do :; done' </dev/null >/dev/null 2>&1 &
  loops+=("$!")
done
log "$count busy loops ($per_core per core) on $(nproc) cores"
log "entries ($(wc -l <<<"$entries")): $(tr '\n' ' ' <<<"$entries")"

"$TAV_ROOT/scripts/wine-exec.sh" "$tree/wineprefix" "$arch" --prefix-only
results=() failed=0
for run in $(seq "$runs"); do
  log "run $run of $runs"
  log_file="$tree/Testing/under-load-$run.log"
  mkdir -p "$(dirname "$log_file")"
  start="$(date +%s)"
  status=0
  (cd "$tree" && exec setsid ctest -R "$regex" --output-on-failure --timeout 1200 -j "$jobs") >"$log_file" 2>&1 &
  ctest_pid=$!
  wait "$ctest_pid" || status=$?
  ctest_pid=""
  summary="$(grep -E 'tests passed|tests failed' "$log_file" | tail -n 1)"
  failures="$(sed -n '/The following tests FAILED/,$p' "$log_file" | sed -n 's/^[[:space:]]*[0-9]* - /    /p')"
  result="run $run: ${summary:-ctest ended with status $status} in $(($(date +%s) - start)) s (log: $log_file)"
  [ -z "$failures" ] || result+=$'\n'"$failures"
  results+=("$result")
  [ "$status" -eq 0 ] || failed=1
  printf '%s\n' "$result" >&2
done
stop_load
printf '== results under %d busy loops per core:\n' "$per_core"
printf '%s\n' "${results[@]}"
exit $failed
