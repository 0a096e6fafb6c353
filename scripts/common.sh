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
  cmake ninja-build googletest
  xvfb xauth x11-apps imagemagick fonts-liberation
  python3-ezdxf python3-shapely python3-matplotlib libxml2-utils
  python3-pil pngcheck
  libgl1-mesa-dri libglx-mesa0 libosmesa6
  libgl1-mesa-dri:i386 libglx-mesa0:i386 libosmesa6:i386
)

log() { printf '== %s\n' "$*" >&2; }

# Installs the Debian packages the build and the tests need; returns at once
# when all of them are present.
tav_setup() {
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

# Configures (first time, or when its options changed) and builds one tree.
# checks ON: a checked tree, where the tests run (undefined-behaviour traps
# and library assertions); OFF: a release tree, what ships and what is timed.
tav_build_tree() { # dir toolchain checks(ON|OFF) tests(ON|OFF)
  local dir="$1" toolchain="$2" checks="$3" tests="$4"
  local options=(-DTAV_TRAP_UB="$checks" -DTAV_BUILD_TESTS="$tests")
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$TAV_ROOT" -B "$dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$TAV_ROOT/cmake/$toolchain" "${options[@]}" >/dev/null
  elif ! grep -qx "TAV_TRAP_UB:BOOL=$checks" "$dir/CMakeCache.txt" ||
       ! grep -qx "TAV_BUILD_TESTS:BOOL=$tests" "$dir/CMakeCache.txt"; then
    cmake -B "$dir" "${options[@]}" >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)"
}

# Builds the shipped 32-bit tree in $BUILD_DIR: release modules, with the
# tests compiled too so the 32-bit layouts are checked.
tav_build_shipped() {
  log "building the shipped 32-bit Windows modules (release) in $BUILD_DIR"
  tav_build_tree "$BUILD_DIR" toolchain-mingw32.cmake OFF ON
}

# Sets TAV_RUN_DIR to a tree whose programs run here and TAV_RUN_ARCH to its
# Wine architecture (win32 or win64).
tav_run_tree() { # dir arch
  TAV_RUN_DIR="$1"
  TAV_RUN_ARCH="$2"
  export TAV_RUN_DIR TAV_RUN_ARCH
}

# Builds the checked tree the tests run in: 32-bit in $BUILD_DIR/checked, or,
# when this machine cannot run 32-bit code, 64-bit in $BUILD_DIR/x64.
tav_build_checked() {
  if tav_can_run_32bit; then
    log "building the checked 32-bit tree for the tests in $BUILD_DIR/checked"
    tav_build_tree "$BUILD_DIR/checked" toolchain-mingw32.cmake ON ON
    tav_run_tree "$BUILD_DIR/checked" win32
  else
    log "this kernel cannot run 32-bit x86 code: building the checked 64-bit tree for the tests in $BUILD_DIR/x64"
    tav_build_tree "$BUILD_DIR/x64" toolchain-mingw64.cmake ON ON
    tav_run_tree "$BUILD_DIR/x64" win64
  fi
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
