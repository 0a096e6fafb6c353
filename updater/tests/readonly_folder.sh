#!/bin/sh
# The update manager tests' installation folder that nobody may write in:
#   readonly_folder.sh make <folder>   makes <folder>\INTERNET\Ruvex.INI and
#                                      marks <folder> immutable
#   readonly_folder.sh clear <folder>  lifts the mark and removes the folder
# The internet folder below stays writable: only the installation folder's
# write test fails there.
set -e
case "$1" in
make)
  [ -d "$2" ] && chattr -i "$2" 2>/dev/null || true
  rm -rf "$2"
  mkdir -p "$2/INTERNET"
  printf '[SETTINGS]\r\nUrlPath=http://updates.example/base\r\n' >"$2/INTERNET/Ruvex.INI"
  chattr +i "$2"
  ;;
clear)
  [ -d "$2" ] && chattr -i "$2"
  rm -rf "$2"
  ;;
*)
  echo "usage: $0 make|clear <folder>" >&2
  exit 2
  ;;
esac
