#!/usr/bin/env bash
# The wxWidgets libraries Zorbrowser draws its pages with: fetched as Debian's
# source package and built once per compiler into a cache outside the build
# trees, where later builds (and clean CI runs on the same machine) find them.
#   scripts/wx.sh fetch                     source into the cache
#   scripts/wx.sh build TOOLCHAIN PREFIX    static base, core and html into PREFIX
# The cache is $TAV_WX_CACHE (default ~/.cache/tav/wx). TAV_WX_JOBS sets the
# build's parallel jobs (default: all cores).
set -euo pipefail

TAV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TAV_WX_PACKAGE=wxwidgets3.2
TAV_WX_DEBIAN_VERSION=3.2.2+dfsg-2
TAV_WX_VERSION=3.2.2
TAV_WX_CACHE="${TAV_WX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tav/wx}"
TAV_WX_SOURCE="$TAV_WX_CACHE/src/$TAV_WX_DEBIAN_VERSION"

log() { printf '== %s\n' "$*" >&2; }

# The Debian archive this machine's apt uses (its first deb source).
wx_archive() {
  local uri
  uri="$(awk '$1 == "URIs:" { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)"
  [ -n "$uri" ] || uri="$(awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) { print $i; exit } }' \
    /etc/apt/sources.list 2>/dev/null || true)"
  [ -n "$uri" ] || { log "no Debian archive in this machine's apt sources"; return 1; }
  echo "$uri"
}

# Fetches the source package through a private deb-src list and apt state of
# its own, so the machine's apt configuration stays as it is.
wx_fetch() {
  [ -f "$TAV_WX_SOURCE/.fetched" ] && return 0
  log "fetching the $TAV_WX_PACKAGE $TAV_WX_DEBIAN_VERSION source package into $TAV_WX_SOURCE"
  local apt="$TAV_WX_CACHE/apt" archive suite
  archive="$(wx_archive)"
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$TAV_WX_SOURCE"
  printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] %s %s main\n' "$archive" "$suite" \
    >"$apt/sources.list"
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
  apt-get -q "${options[@]}" update >&2
  (cd "$TAV_WX_SOURCE" && apt-get -q "${options[@]}" source --download-only "$TAV_WX_PACKAGE=$TAV_WX_DEBIAN_VERSION" >&2)
  tar -xf "$TAV_WX_SOURCE/${TAV_WX_PACKAGE}_${TAV_WX_DEBIAN_VERSION%-*}.orig.tar.xz" -C "$TAV_WX_SOURCE"
  touch "$TAV_WX_SOURCE/.fetched"
}

# What the html window needs of wx; everything else is off so the first
# build stays short. No precompiled header: wx's holds every wx header, and
# loading it cost more than compiling the many sources that options switch
# off down to nothing. Images other than BMP are decoded by Zorbrowser's own
# handler through GDI+.
WX_OPTIONS=(
  -DwxBUILD_SHARED=OFF -DwxBUILD_MONOLITHIC=OFF -DwxBUILD_SAMPLES=OFF -DwxBUILD_TESTS=OFF
  -DwxBUILD_DEMOS=OFF -DwxBUILD_BENCHMARKS=OFF -DwxBUILD_PRECOMP=OFF -DwxBUILD_INSTALL=ON
  "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
  -DwxBUILD_CXX_STANDARD=17 -DwxBUILD_DEBUG_LEVEL=0 -DwxBUILD_COMPATIBILITY=3.0
  -DwxUSE_REGEX=OFF -DwxUSE_ZLIB=OFF -DwxUSE_EXPAT=OFF -DwxUSE_LIBJPEG=OFF -DwxUSE_LIBPNG=OFF
  -DwxUSE_LIBTIFF=OFF -DwxUSE_NANOSVG=OFF -DwxUSE_SVG=OFF -DwxUSE_LIBLZMA=OFF -DwxUSE_OPENGL=OFF
  -DwxUSE_ARTPROVIDER_TANGO=OFF -DwxUSE_SOCKETS=OFF -DwxUSE_IPC=OFF -DwxUSE_URL=OFF
  -DwxUSE_PROTOCOL=OFF -DwxUSE_FS_INET=OFF -DwxUSE_WEBREQUEST=OFF -DwxUSE_WEBVIEW=OFF
  -DwxUSE_MEDIACTRL=OFF -DwxUSE_XRC=OFF -DwxUSE_XML=OFF -DwxUSE_AUI=OFF -DwxUSE_PROPGRID=OFF
  -DwxUSE_RIBBON=OFF -DwxUSE_STC=OFF -DwxUSE_RICHTEXT=OFF -DwxUSE_WXHTML_HELP=OFF
  -DwxUSE_MS_HTML_HELP=OFF -DwxUSE_HELP=OFF -DwxUSE_DEBUGREPORT=OFF -DwxUSE_SOUND=OFF
  -DwxUSE_FSWATCHER=OFF -DwxUSE_SECRETSTORE=OFF -DwxUSE_SPELLCHECK=OFF -DwxUSE_STACKWALKER=OFF
  -DwxUSE_DBGHELP=OFF -DwxUSE_ON_FATAL_EXCEPTION=OFF -DwxUSE_CRASHREPORT=OFF
  -DwxUSE_TARSTREAM=OFF -DwxUSE_ZIPSTREAM=OFF -DwxUSE_ARCHIVE_STREAMS=OFF -DwxUSE_FS_ARCHIVE=OFF
  -DwxUSE_FS_ZIP=OFF -DwxUSE_MIMETYPE=OFF -DwxUSE_DIALUP_MANAGER=OFF -DwxUSE_JOYSTICK=OFF
  -DwxUSE_GRAPHICS_DIRECT2D=OFF -DwxUSE_ACTIVEX=OFF -DwxUSE_ACCESSIBILITY=OFF -DwxUSE_WINRT=OFF
  -DwxUSE_POSTSCRIPT=OFF -DwxUSE_AFM_FOR_POSTSCRIPT=OFF -DwxUSE_DOC_VIEW_ARCHITECTURE=OFF
  -DwxUSE_MDI=OFF -DwxUSE_MDI_ARCHITECTURE=OFF -DwxUSE_LOGWINDOW=OFF -DwxUSE_LOG_DIALOG=OFF
  -DwxUSE_GIF=OFF -DwxUSE_PCX=OFF -DwxUSE_TGA=OFF -DwxUSE_IFF=OFF -DwxUSE_PNM=OFF
  -DwxUSE_ACTIVITYINDICATOR=OFF -DwxUSE_ADDREMOVECTRL=OFF -DwxUSE_ANIMATIONCTRL=OFF
  -DwxUSE_BANNERWINDOW=OFF -DwxUSE_BITMAPCOMBOBOX=OFF -DwxUSE_CALENDARCTRL=OFF
  -DwxUSE_CHECKLISTBOX=OFF -DwxUSE_CHOICEBOOK=OFF -DwxUSE_COLLPANE=OFF -DwxUSE_COLOURPICKERCTRL=OFF
  -DwxUSE_COMBOCTRL=OFF -DwxUSE_COMMANDLINKBUTTON=OFF -DwxUSE_DATAVIEWCTRL=OFF
  -DwxUSE_DATEPICKCTRL=OFF -DwxUSE_DIRPICKERCTRL=OFF -DwxUSE_EDITABLELISTBOX=OFF
  -DwxUSE_FILECTRL=OFF -DwxUSE_FILEPICKERCTRL=OFF -DwxUSE_FONTPICKERCTRL=OFF -DwxUSE_GRID=OFF
  -DwxUSE_HEADERCTRL=OFF -DwxUSE_HYPERLINKCTRL=OFF -DwxUSE_INFOBAR=OFF -DwxUSE_LISTBOOK=OFF
  -DwxUSE_LISTCTRL=OFF -DwxUSE_NOTEBOOK=OFF -DwxUSE_NOTIFICATION_MESSAGE=OFF
  -DwxUSE_ODCOMBOBOX=OFF -DwxUSE_PREFERENCES_EDITOR=OFF
  -DwxUSE_RICHMSGDLG=OFF -DwxUSE_RICHTOOLTIP=OFF -DwxUSE_REARRANGECTRL=OFF -DwxUSE_SASH=OFF
  -DwxUSE_SEARCHCTRL=OFF -DwxUSE_SLIDER=OFF -DwxUSE_SPINCTRL=OFF -DwxUSE_SPLITTER=OFF
  -DwxUSE_STATUSBAR=OFF -DwxUSE_TASKBARBUTTON=OFF -DwxUSE_TASKBARICON=OFF -DwxUSE_TOOLBAR=OFF -DwxUSE_TOOLBAR_NATIVE=OFF
  -DwxUSE_TOOLBOOK=OFF -DwxUSE_TREEBOOK=OFF -DwxUSE_TREECTRL=OFF -DwxUSE_TREELISTCTRL=OFF
  -DwxUSE_TIMEPICKCTRL=OFF -DwxUSE_TIPWINDOW=OFF -DwxUSE_ABOUTDLG=OFF -DwxUSE_COLOURDLG=OFF
  -DwxUSE_CREDENTIALDLG=OFF -DwxUSE_FINDREPLDLG=OFF -DwxUSE_FONTDLG=OFF -DwxUSE_DIRDLG=OFF -DwxUSE_FILEDLG=OFF -DwxUSE_VALIDATORS=OFF
  -DwxUSE_NUMBERDLG=OFF -DwxUSE_SPLASH=OFF -DwxUSE_TEXTDLG=OFF -DwxUSE_STARTUP_TIPS=OFF
  -DwxUSE_PROGRESSDLG=OFF -DwxUSE_WIZARDDLG=OFF -DwxUSE_MINIFRAME=OFF -DwxUSE_BUSYINFO=OFF
  -DwxUSE_HOTKEY=OFF -DwxUSE_UIACTIONSIMULATOR=OFF -DwxUSE_FILE_HISTORY=OFF
  -DwxUSE_SNGLINST_CHECKER=OFF -DwxUSE_FSVOLUME=OFF -DwxUSE_CONFIG=OFF -DwxUSE_INICONF=OFF -DwxUSE_REGKEY=ON
)

# Builds the three libraries with the toolchain file into PREFIX: include/,
# lib/ with the libraries and lib/mswu/wx/setup.h, and the file built last.
# One build at a time per prefix; a second caller waits and finds it done.
wx_build() { # toolchain prefix
  local toolchain="$1" prefix="$2"
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  [ -f "$prefix/built" ] && return 0
  wx_fetch
  local work="$prefix.work" start=$SECONDS
  rm -rf "$work" "$prefix"
  log "building wxWidgets $TAV_WX_VERSION (base, core, html) into $prefix"
  cmake -S "$TAV_WX_SOURCE/wxWidgets-$TAV_WX_VERSION" -B "$work" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release "${WX_OPTIONS[@]}" \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=32 -DCMAKE_PROJECT_INCLUDE="$TAV_ROOT/cmake/wx_unity.cmake" \
    >"$work.log" 2>&1 || { tail -40 "$work.log" >&2; return 1; }
  cmake --build "$work" -j "${TAV_WX_JOBS:-$(nproc)}" --target wxbase wxcore wxhtml
  local libs
  libs="$(dirname "$(find "$work/lib" -name setup.h -path '*/mswu/wx/*' | head -n 1)")/../.."
  mkdir -p "$prefix/lib/mswu/wx"
  cp -r "$TAV_WX_SOURCE/wxWidgets-$TAV_WX_VERSION/include" "$prefix/include"
  cp "$libs/mswu/wx/setup.h" "$prefix/lib/mswu/wx/setup.h"
  cp "$libs"/libwx*.a "$prefix/lib/"
  rm -rf "$work" "$work.log"
  log "wxWidgets built in $((SECONDS - start)) s"
  touch "$prefix/built"
}

case "${1:-}" in
  fetch) wx_fetch ;;
  build) wx_build "$2" "$3" ;;
  *) echo "usage: $0 fetch | build TOOLCHAIN PREFIX" >&2; exit 2 ;;
esac
