#!/bin/bash
# Runs a Windows program of a build tree under Wine in that tree's private
# prefix, making the prefix on first use.
#   wine-exec.sh PREFIX win32|win64 PROGRAM [ARGS...]
#   wine-exec.sh PREFIX win32|win64 --prefix-only
set -euo pipefail

prefix="$1" arch="$2"
shift 2

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installers: the suite needs neither.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ "$arch" = win32 ]; then
  export WINEARCH=win32
  loader=/usr/lib/wine/wine
else
  export WINEARCH=win64
  loader=/usr/lib/wine/wine64
fi
export WINELOADER="$loader"
if [ -x /usr/lib/wine/wineserver64 ]; then
  export WINESERVER=/usr/lib/wine/wineserver64
else
  export WINESERVER=/usr/lib/wine/wineserver32
fi

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  # Several tests may start at once: one of them makes the prefix.
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$loader" wineboot -i >/dev/null 2>&1 || true
    "$WINESERVER" -w
  fi
  flock -u 9
fi

# Settings for running unattended under Xvfb, made before any program runs
# (not only by the test script): tests that picture a window's frame need
# it unmanaged, as nothing else draws the frame without a window manager.
# - windows stay unmanaged: with no window manager, Wine waits two seconds for
#   every managed window to be withdrawn when it closes, and leaves the frame
#   of a managed window undrawn;
# - a crash prints its backtrace and ends the program instead of opening the
#   debugger's crash dialog, which would wait for ever.
configured() {
  grep -qs '"Managed"="N"' "$prefix/user.reg" && grep -qs '"ShowCrashDialog"=dword:00000000' "$prefix/user.reg"
}
configure_prefix() {
  configured && return 0
  exec 9>"$prefix.lock"
  flock 9
  if ! configured; then
    "$loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
    "$loader" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
    "$WINESERVER" -w
  fi
  flock -u 9
  exec 9>&-
}

case "${1:-}" in
  --prefix-only)
    configure_prefix
    exit 0 ;;
  --start-services)
    # Wine's service processes start with the first program of a wineserver
    # and keep its standard handles: start them here, detached from the
    # caller's pipes, so that a test runner never waits on them.
    # Its output is kept and shown only when it fails; one more try then, as
    # the services are what every later program of this server relies on.
    log="$(mktemp)"
    for try in 1 2; do
      status=0
      "$loader" wineboot </dev/null >"$log" 2>&1 || status=$?
      if [ "$status" -eq 0 ]; then
        rm -f "$log"
        exit 0
      fi
      echo "wine-exec.sh: wineboot failed (try $try, status $status):" >&2
      cat "$log" >&2
      sleep 1
    done
    rm -f "$log"
    exit 1 ;;
esac
configure_prefix
exec "$loader" "$@"
