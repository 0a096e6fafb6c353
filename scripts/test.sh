#!/bin/bash
# Installs what is missing, builds the shipped tree and the checked tree, and
# runs every test in the checked tree under Wine and Xvfb. Exits non-zero when
# anything fails, and ends with the wall and CPU time of each stage. BUILD_DIR
# chooses the build folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ "${1:-}" != "--inside-display" ]; then
  trap tav_stage_report EXIT
  tav_stage "packages" tav_setup
  tav_build_shipped
  tav_build_checked
  log "running tests in $TAV_RUN_DIR"
  tav_stage "tests" xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inside-display
  exit 0
fi

prefix="$TAV_RUN_DIR/wineprefix"
"$TAV_ROOT/scripts/wine-exec.sh" "$prefix" "$TAV_RUN_ARCH" --prefix-only

# One wineserver for the whole run, so each test executable starts quickly.
export WINEPREFIX="$prefix"
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=/usr/lib/wine/wineserver32
"$server" -p
trap '"$server" -k || true' EXIT
"$TAV_ROOT/scripts/wine-exec.sh" "$prefix" "$TAV_RUN_ARCH" --start-services

cd "$TAV_RUN_DIR"
ctest --output-on-failure --timeout 1200 -j "$(nproc)"
