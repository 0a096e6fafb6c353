#!/bin/bash
# Installs what is missing, builds the shipped release modules, and starts the
# main program under Wine: on the user's display, or under Xvfb with a
# screenshot when there is none. BUILD_DIR chooses the build folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

tav_setup
tav_build_shipped
tav_build_release

program="$TAV_RUN_DIR/bin/TavDesign.exe"
if [ ! -f "$program" ]; then
  echo "The main program TavDesign.exe is not built yet: only the libraries exist so far (see README)."
  exit 0
fi

run=("$TAV_ROOT/scripts/wine-exec.sh" "$TAV_RUN_DIR/wineprefix" "$TAV_RUN_ARCH" "$program")

if [ -n "${DISPLAY:-}" ]; then
  "${run[@]}" "$@"
else
  shot="$BUILD_DIR/TavDesign-screenshot.png"
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$@" & pid=$!
    sleep 15
    import -window root "'"$shot"'"
    kill $pid 2>/dev/null || true' _ "${run[@]}" "$@"
  echo "No display: ran under Xvfb, screenshot saved to $shot"
fi
