#!/bin/bash
# Installs what is missing, builds the release modules of the architecture
# that runs here, and runs the timing programs of their bin/ under Wine, each
# printing what it measures. Names given as arguments (qfnc_bench ...) choose
# among them. BUILD_DIR chooses the build folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

tav_setup
tav_build_release

# The start-up timing opens the main program's window: without a display
# every timing program runs under Xvfb (setup and build are then no-ops).
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for program in "$TAV_RUN_DIR"/bin/*_bench.exe; do names+=("$(basename "$program" .exe)"); done
fi
for name in "${names[@]}"; do
  log "$name (load average $(cut -d" " -f1-3 /proc/loadavg))"
  "$TAV_ROOT/scripts/wine-exec.sh" "$TAV_RUN_DIR/wineprefix" "$TAV_RUN_ARCH" "$TAV_RUN_DIR/bin/$name.exe"
done
log "release modules timed: $TAV_RUN_DIR/bin"
