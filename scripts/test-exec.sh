#!/bin/bash
# Runs one test program of a build tree the way ctest runs each test entry:
# on a virtual display of its own (its own Xvfb), in a Wine prefix of its own
# (a copy of the tree's prefix) with a wineserver of its own, so test entries
# run side by side. Wine keeps the foreground window and the focus in the
# wineserver, and the pointer belongs to the display: tests that check them
# need both to themselves. Everything started here ends with the program,
# also when it fails or runs out of time.
#   test-exec.sh PREFIX win32|win64 NAME PROGRAM [ARGS...]
# PREFIX is the tree's prefix (made on first use), NAME the test entry's name,
# which names its private prefix. TAV_TEST_TIMEOUT (seconds, default 1140)
# bounds the program, within the 1200 s that ctest allows an entry, so that
# this script and not ctest ends an overlong run and cleans up after it.
set -euo pipefail

template="$1" arch="$2" name="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# What the entry costs: it runs under a child reaper of its own, so the CPU
# time of every process it starts, Wine's detached service processes among
# them, is its own. The reaper writes the entry's wall, user and system time
# to the tree's test-costs/NAME.cost, and the entry writes there what the
# program counted of its work (test_counts.h) as NAME.count: the run's report
# lists the costliest entries from them.
costs="$(dirname "$template")/test-costs"
if [ -z "${TAV_ENTRY_REAPED:-}" ]; then
  mkdir -p "$costs"
  rm -f "$costs/$name.cost" "$costs/$name.count"
  TAV_ENTRY_REAPED=1 exec "$here/reap-children.py" --cost "$costs/$name.cost" bash "${BASH_SOURCE[0]}" "$@"
fi
shift 3

"$here/wine-exec.sh" "$template" "$arch" --prefix-only

prefix="$(dirname "$template")/test-prefixes/$name"
xvfb_pid="" server_pid=""
if [ -x /usr/lib/wine/wineserver64 ]; then
  server=/usr/lib/wine/wineserver64
else
  server=/usr/lib/wine/wineserver32
fi

cleanup() {
  if [ -n "$server_pid" ]; then
    WINEPREFIX="$prefix" "$server" -k 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$prefix" "$prefix.display" "$prefix.out"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
# A step that fails says which, as ctest shows only what the entry printed.
trap 'echo "test-exec.sh: line $LINENO failed: $BASH_COMMAND" >&2' ERR

# The private prefix: Wine's modules and tables (nearly all of its 700 MB,
# never written) are hard links to the tree's prefix; the registry and every
# other file, which Wine or a test may rewrite in place, are copies (about
# 10 MB). A fresh copy each time, so no run sees what an earlier one left.
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
cp -al "$template" "$prefix"
(cd "$template" && find . -type f ! \( -name '*.dll' -o -name '*.exe' -o -name '*.drv' -o -name '*.sys' \
  -o -name '*.nls' -o -name '*.ocx' -o -name '*.acm' -o -name '*.cpl' -o -name '*.tlb' \) -print0 |
  xargs -0 cp -p --parents --remove-destination -t "$prefix")

# The display: Xvfb picks a free display number and writes it when it is
# ready for clients.
display_file="$prefix.display"
: >"$display_file"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 600); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "test-exec.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$display_file" ] || { echo "test-exec.sh: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"
# A resource file of no effect, read once per display connection: without
# one Xlib looks for ~/.Xdefaults again at each of Wine's look-ups.
export XENVIRONMENT="$here/x-resources"

# The wineserver runs in the foreground as this script's child, so its time
# counts as the test's and a killed test takes it along. Wine's service
# processes start with the first program of a server and keep its standard
# handles: wineboot starts them detached from the test's output.
WINEPREFIX="$prefix" "$server" -f -p &
server_pid=$!
"$here/wine-exec.sh" "$prefix" "$arch" --start-services

# A program that ends in error before it printed anything never reached its
# tests: under load Wine now and then fails to start one so (status 1 within
# seconds, no word). It is run once more, and says so. The output goes to a
# file, not a pipe, as processes the program starts may hold a pipe open.
out="$prefix.out"
run_program() {
  status=0
  timeout --kill-after=10 "${TAV_TEST_TIMEOUT:-1140}" "$here/wine-exec.sh" "$prefix" "$arch" "$@" >"$out" 2>&1 ||
    status=$?
  cat "$out"
  grep -a '^tav-count: ' "$out" | tail -n 1 | tr -d '\r' | cut -d' ' -f2- >"$costs/$name.count" || true
}
run_program "$@"
if [ "$status" -ne 0 ] && [ "$status" -ne 124 ] && [ ! -s "$out" ]; then
  echo "test-exec.sh: $(basename "$1") ended with status $status before it printed anything; once more" >&2
  run_program "$@"
fi
# With Wine's messages off, a program that could not load (a missing DLL
# ends it with 0xc0000135, seen here as 53) or that died leaves no word:
# the status is the only trace.
[ "$status" -eq 0 ] || echo "test-exec.sh: $(basename "$1") ended with status $status" >&2
exit $status
