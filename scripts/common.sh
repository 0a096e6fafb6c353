# Shared by scripts/test.sh, scripts/run.sh and scripts/bench.sh: installing
# what the build needs, choosing how Windows code runs here, and building.
# shellcheck shell=bash

TAV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$TAV_ROOT/build}"
mkdir -p "$BUILD_DIR"
BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"

TAV_PACKAGES=(
  wine wine64 wine32:i386
  g++-mingw-w64-i686-posix mingw-w64-i686-dev
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  cmake ninja-build ccache googletest
  xvfb xauth x11-apps imagemagick fonts-liberation
  python3-ezdxf python3-shapely python3-matplotlib libxml2-utils
  python3-pil pngcheck admesh gcab cabextract
  libgl1-mesa-dri:amd64 libglx-mesa0:amd64 libosmesa6:amd64
  libgl1-mesa-dri:i386 libglx-mesa0:i386 libosmesa6:i386 libgl1:i386
)

log() { printf '== %s\n' "$*" >&2; }

# Installs the Debian packages the build and the tests need, and fetches the
# wxWidgets source Zorbrowser is built with (scripts/wx.sh; the trees build it
# once per compiler into its cache); each returns at once when done before.
# Packages installed for two architectures are named with theirs, or dpkg
# cannot tell which one is asked about.
tav_setup() {
  tav_install_packages
  bash "$TAV_ROOT/scripts/wx.sh" fetch
}

tav_install_packages() {
  if dpkg -s "${TAV_PACKAGES[@]}" >/dev/null 2>&1; then
    return 0
  fi
  log "installing build and test packages"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${TAV_PACKAGES[@]}"
}

# True when this machine can execute 32-bit x86 code. Some kernels run with
# 32-bit emulation switched off; there the 32-bit Wine loader cannot start.
tav_can_run_32bit() {
  /usr/lib/wine/wine --version >/dev/null 2>&1
}

# Wall and CPU time of each stage, printed by tav_stage_report.
TAV_STAGES=()

# CPU seconds (user and system) of this shell's finished children so far.
# `times` runs in this shell itself: in a subshell it would count none.
tav_children_cpu() { # variable
  local file
  file="$(mktemp)"
  times >"$file"
  printf -v "$1" '%s' "$(tail -n 1 "$file" | awk '
    function s(t) { split(t, p, "m"); sub("s", "", p[2]); return p[1] * 60 + p[2] }
    { printf "%.1f", s($1) + s($2) }')"
  rm -f "$file"
}

# Runs a command as a named stage, timing it; returns its exit status.
# TAV_STAGE_SUFFIX marks the stages of a tree built beside the rest.
tav_stage() { # name command...
  local name="$1${TAV_STAGE_SUFFIX:-}" start end cpu0 cpu1 status=0
  shift
  start="$(date +%s.%N)"
  tav_children_cpu cpu0
  "$@" || status=$?
  tav_children_cpu cpu1
  end="$(date +%s.%N)"
  TAV_STAGES+=("$(awk -v n="$name" -v w="$(echo "$end - $start" | bc)" -v c="$(echo "$cpu1 - $cpu0" | bc)" \
    'BEGIN { printf "%-44s %8.1f s wall %8.1f s CPU", n, w, c }')")
  return $status
}

# Prints the stages run so far with their times, the totals, and what the
# run would take on two cores: the CPU time of every other stage halved, plus
# the tests' wall time or their CPU time halved, whichever is longer (on more
# cores the tests finish sooner than two cores could run them); with a tree
# built beside the rest, at least all CPU time halved. The wall time of a
# tree built beside the rest overlaps the others' and is not added.
tav_stage_report() {
  tav_stop_beside
  [ ${#TAV_STAGES[@]} -gt 0 ] || return 0
  log "time by stage ($(nproc) cores):"
  printf '%s\n' "${TAV_STAGES[@]}" | awk '
    { print }
    /\(beside\)/ { sc += $(NF - 2); next }
    { w += $(NF - 5); c += $(NF - 2) }
    $1 == "tests" { tw += $(NF - 5); tc += $(NF - 2); next }
    { bc += $(NF - 2) }
    END {
      printf "%-44s %8.1f s wall %8.1f s CPU\n", "total", w, c + sc
      t = tc / 2 > tw ? tc / 2 : tw
      p = bc / 2 + t
      if ((bc + tc + sc) / 2 > p) p = (bc + tc + sc) / 2
      printf "%-44s %8.1f s wall (%.1f min)\n", "on 2 cores: builds CPU / 2 + tests", p, p / 60
    }' >&2
}

# The ten costliest test entries of the tree's last run, by CPU time (user
# and system, every process the entry started counted: scripts/test-exec.sh),
# with their wall time and what the program counted of its work. Below them
# the tests' CPU time in all, and how much of it was system time.
tav_test_cost_report() { # tree
  local costs="$1/test-costs"
  compgen -G "$costs/*.cost" >/dev/null || return 0
  log "the ten costliest test entries (CPU s = user + system):"
  local file name
  for file in "$costs"/*.cost; do
    name="$(basename "$file" .cost)"
    printf '%s %s %s\n' "$name" "$(cat "$file")" "$(cat "$costs/$name.count" 2>/dev/null || true)"
  done | awk '{ printf "%-44s %7.1f s CPU (%6.1f user %6.1f system) %7.1f s wall  %s %s %s\n",
                  $1, $3 + $4, $3, $4, $2, $5, $6, $7 }' | sort -k2,2 -rn | awk 'NR <= 10' >&2
  cat "$costs"/*.cost | awk '{ cpu += $2 + $3; sys += $3 }
    END { printf "%d entries: %.1f s CPU, %.0f%% of it system time\n", NR, cpu, (cpu > 0 ? 100 * sys / cpu : 0) }' >&2
}

# The build type of the trees: no debug information unless TAV_DEBUG_INFO=1.
tav_build_type() {
  if [ "${TAV_DEBUG_INFO:-0}" = 1 ]; then echo RelWithDebInfo; else echo Release; fi
}

# The compiler cache every tree of every checkout on this machine shares
# (TAV_CCACHE_DIR, default ~/.cache/tav/ccache; TAV_CCACHE_DIR=none for no
# cache): a fresh clone, CI's among them, compiles only what changed since
# any checkout here last built it. Its size is bounded, the oldest entries go
# first.
tav_compiler_cache() {
  local dir="${TAV_CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tav/ccache}"
  if [ "$dir" = none ] || ! command -v ccache >/dev/null; then
    return 0
  fi
  mkdir -p "$dir"
  [ -f "$dir/ccache.conf" ] || printf 'max_size = 12G\n' >"$dir/ccache.conf"
  (cd "$dir" && pwd)
}

# Configures (first time, or when its options changed) and builds one tree,
# each as a timed stage named after the tree.
# checks ON: a checked tree, where the tests run (undefined-behaviour traps
# and library assertions); OFF: a release tree, what ships and what is timed.
# tests ON builds the test executables; the layout checks build in every tree.
# optimise OFF (default ON) for a tree that is built but never run here.
tav_build_tree() { # dir toolchain checks(ON|OFF) tests(ON|OFF) [optimise(ON|OFF)]
  local dir="$1" toolchain="$2" checks="$3" tests="$4" optimise="${5:-ON}" option stale=0
  local options=(-DCMAKE_BUILD_TYPE="$(tav_build_type)" -DTAV_TRAP_UB="$checks" -DTAV_BUILD_TESTS="$tests"
    -DTAV_OPTIMIZE="$optimise" -DTAV_COMPILER_CACHE="$(tav_compiler_cache)")
  local name="tree ${dir#"$BUILD_DIR"/}"
  [ "$dir" != "$BUILD_DIR" ] || name="shipped tree"
  if [ ! -f "$dir/build.ninja" ]; then
    tav_stage "$name: configure" cmake -S "$TAV_ROOT" -B "$dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$TAV_ROOT/cmake/$toolchain" "${options[@]}" >/dev/null
  else
    for option in "${options[@]}"; do
      option="${option#-D}"
      grep -q "^${option%%=*}:[A-Z]*=${option#*=}\$" "$dir/CMakeCache.txt" || stale=1
    done
    if [ $stale = 1 ]; then
      tav_stage "$name: configure" cmake -B "$dir" "${options[@]}" >/dev/null
    fi
  fi
  tav_stage "$name: build" cmake --build "$dir" -j "$(nproc)"
}

# Builds the shipped 32-bit tree in $BUILD_DIR: release modules and the
# layout checks, which assert the 32-bit sizes and offsets of the records.
tav_build_shipped() {
  log "building the shipped 32-bit Windows modules (release) in $BUILD_DIR"
  tav_build_tree "$BUILD_DIR" toolchain-mingw32.cmake OFF OFF
}

# Sets TAV_RUN_DIR to a tree whose programs run here and TAV_RUN_ARCH to its
# Wine architecture (win32 or win64).
tav_run_tree() { # dir arch
  TAV_RUN_DIR="$1"
  TAV_RUN_ARCH="$2"
  export TAV_RUN_DIR TAV_RUN_ARCH
}

# Builds the checked tree the tests run in: 32-bit in $BUILD_DIR/checked, or,
# when this machine cannot run 32-bit code, 64-bit in $BUILD_DIR/x64. There
# the 32-bit checked tree is built all the same, modules and test executables
# compiled and linked, though none of it can run: what only the 32-bit
# compiler refuses (a callback of the wrong calling convention, a decorated
# name that does not link) fails here as it would on a user's machine. As
# nothing of it runs there, it is compiled without optimisation and without
# the undefined-behaviour traps: the compiler and the linker refuse the same
# code either way, in about half the time, and the shipped tree has compiled
# the modules as they ship. It builds beside the x64 tree and the tests at
# the lowest priority (tav_build_beside), on the cores they leave idle: the
# tests spend much of their time waiting for windows; tav_wait_beside ends it.
tav_build_checked() {
  if tav_can_run_32bit; then
    log "building the checked 32-bit tree in $BUILD_DIR/checked"
    tav_build_tree "$BUILD_DIR/checked" toolchain-mingw32.cmake ON ON
    tav_run_tree "$BUILD_DIR/checked" win32
  else
    log "this kernel cannot run 32-bit x86 code: compiling and linking the 32-bit tree with its tests in $BUILD_DIR/checked, beside the rest (its output in $BUILD_DIR/checked.log)"
    tav_build_beside "$BUILD_DIR/checked" toolchain-mingw32.cmake OFF ON OFF
    log "building the checked 64-bit tree for the tests in $BUILD_DIR/x64"
    tav_build_tree "$BUILD_DIR/x64" toolchain-mingw64.cmake ON ON
    tav_run_tree "$BUILD_DIR/x64" win64
  fi
}

# The tree built in the background by tav_build_beside: its process, and its
# files (output, stage lines, exit status) with the tree's name.
TAV_BESIDE_PID=""
TAV_BESIDE=""

# Starts tav_build_tree with these arguments in the background at the lowest
# priority, its output in <dir>.log. The process is not this shell's child,
# so its CPU time does not count in the stage that runs when it ends: its
# own stage lines carry it.
tav_build_beside() { # dir toolchain checks tests optimise
  TAV_BESIDE="$1"
  rm -f "$TAV_BESIDE.stages" "$TAV_BESIDE.status" "$TAV_BESIDE.pid"
  ( (
    echo "$BASHPID" >"$TAV_BESIDE.pid.new" && mv "$TAV_BESIDE.pid.new" "$TAV_BESIDE.pid"
    renice -n 19 -p "$BASHPID" >/dev/null
    TAV_STAGES=()
    TAV_STAGE_SUFFIX=" (beside)"
    status=0
    tav_build_tree "$@" || status=$?
    printf '%s\n' "${TAV_STAGES[@]}" >"$TAV_BESIDE.stages"
    echo "$status" >"$TAV_BESIDE.status"
  ) >"$TAV_BESIDE.log" 2>&1 & )
  until [ -f "$TAV_BESIDE.pid" ]; do sleep 0.1; done
  TAV_BESIDE_PID="$(cat "$TAV_BESIDE.pid")"
}

# Waits for the tree tav_build_beside started; its stages join the report,
# and the time spent waiting for it after the rest is a stage of its own
# (its CPU time is in the tree's own lines). On failure its output's end is
# shown and the status is non-zero.
tav_wait_beside() {
  [ -n "$TAV_BESIDE_PID" ] || return 0
  local start status
  start="$(date +%s.%N)"
  log "waiting for the tree built beside the rest"
  while [ ! -f "$TAV_BESIDE.status" ] && kill -0 "$TAV_BESIDE_PID" 2>/dev/null; do
    sleep 1
  done
  status="$(cat "$TAV_BESIDE.status" 2>/dev/null || echo 1)"
  TAV_BESIDE_PID=""
  TAV_STAGES+=("$(awk -v w="$(echo "$(date +%s.%N) - $start" | bc)" \
    'BEGIN { printf "%-44s %8.1f s wall %8.1f s CPU", "waiting for the tree beside", w, 0 }')")
  if [ -f "$TAV_BESIDE.stages" ]; then
    mapfile -t -O "${#TAV_STAGES[@]}" TAV_STAGES <"$TAV_BESIDE.stages"
  fi
  if [ "$status" != 0 ]; then
    log "the tree built beside the rest failed; the end of $TAV_BESIDE.log:"
    tail -n 60 "$TAV_BESIDE.log" >&2
    return 1
  fi
}

# Stops the tree built beside the rest, with every process under it, when
# the run ends early.
tav_stop_beside() {
  [ -n "$TAV_BESIDE_PID" ] || return 0
  tav_kill_tree "$TAV_BESIDE_PID"
  TAV_BESIDE_PID=""
}

tav_kill_tree() { # pid
  local child
  kill -STOP "$1" 2>/dev/null || true
  for child in $(ps -o pid= --ppid "$1"); do
    tav_kill_tree "$child"
  done
  kill -TERM "$1" 2>/dev/null || true
  kill -CONT "$1" 2>/dev/null || true
}

# Makes the release modules run here: the shipped tree itself, or, when this
# machine cannot run 32-bit code, a 64-bit release tree (without the tests) in
# $BUILD_DIR/x64-release.
tav_build_release() {
  if tav_can_run_32bit; then
    tav_build_shipped
    tav_run_tree "$BUILD_DIR" win32
  else
    log "this kernel cannot run 32-bit x86 code: building 64-bit release modules in $BUILD_DIR/x64-release"
    tav_build_tree "$BUILD_DIR/x64-release" toolchain-mingw64.cmake OFF OFF
    tav_run_tree "$BUILD_DIR/x64-release" win64
  fi
}
