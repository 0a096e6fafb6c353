#!/bin/bash
# Installs what is missing, builds the shipped tree and the checked tree, and
# runs every test in the checked tree under Wine and Xvfb. Exits non-zero when
# anything fails, and ends with the wall and CPU time of each stage. BUILD_DIR
# chooses the build folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Every test entry runs through scripts/test-exec.sh with a display, a copy of
# the tree's Wine prefix and a wineserver of its own, so ctest runs as many at
# once as there are cores. The tree's prefix, which each entry copies, is made
# once before. ctest runs under a reaper, so the CPU time of the Wine
# service processes each entry starts detached counts in the stage's CPU time;
# each entry's own costs are kept beside the tree for the report (test-costs/).
tav_run_tests() {
  "$TAV_ROOT/scripts/wine-exec.sh" "$TAV_RUN_DIR/wineprefix" "$TAV_RUN_ARCH" --prefix-only
  rm -rf "$TAV_RUN_DIR/test-costs"
  (cd "$TAV_RUN_DIR" && "$TAV_ROOT/scripts/reap-children.py" ctest --output-on-failure --timeout 1200 -j "$(nproc)")
}

# The run ends with the time of each stage and the ten costliest test entries.
tav_report() {
  tav_stage_report
  [ -z "${TAV_RUN_DIR:-}" ] || tav_test_cost_report "$TAV_RUN_DIR"
}
trap tav_report EXIT
tav_stage "packages" tav_setup
tav_build_shipped
tav_build_checked
log "running tests in $TAV_RUN_DIR"
status=0
tav_stage "tests" tav_run_tests || status=$?
tav_wait_beside || status=$?
exit $status
