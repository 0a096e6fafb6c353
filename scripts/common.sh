# Shared by scripts/test.sh and scripts/run.sh: installing what the build
# needs, choosing how Windows code runs here, and building.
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

# Configures (first time) and builds one tree.
tav_build_tree() { # dir toolchain
  local dir="$1" toolchain="$2"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$TAV_ROOT" -B "$dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$TAV_ROOT/cmake/$toolchain" >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)"
}

# Builds the shipped 32-bit tree in $BUILD_DIR and, when this machine cannot
# run 32-bit code, the 64-bit tree in $BUILD_DIR/x64 that the tests run in.
# Sets TAV_RUN_DIR to the tree whose programs run here and TAV_RUN_ARCH to
# its Wine architecture (win32 or win64).
tav_build() {
  log "building 32-bit Windows modules in $BUILD_DIR"
  tav_build_tree "$BUILD_DIR" toolchain-mingw32.cmake
  if tav_can_run_32bit; then
    TAV_RUN_DIR="$BUILD_DIR"
    TAV_RUN_ARCH=win32
  else
    log "this kernel cannot run 32-bit x86 code: building the 64-bit tree for running in $BUILD_DIR/x64"
    tav_build_tree "$BUILD_DIR/x64" toolchain-mingw64.cmake
    TAV_RUN_DIR="$BUILD_DIR/x64"
    TAV_RUN_ARCH=win64
  fi
  export TAV_RUN_DIR TAV_RUN_ARCH
}
