#!/bin/sh
# Folders of the update manager's tests that nobody may write in, root
# included (the tests run as root, for whom permissions are no barrier):
#   readonly_folder.sh make <folder>   makes two installations below <folder>,
#                                      each with INTERNET\Ruvex.INI:
#                                      install\ with the installation folder
#                                      immutable, internet\ with its INTERNET
#                                      folder immutable
#   readonly_folder.sh clear <folder>  lifts the marks and removes <folder>
set -e
unmark() {
  for d in "$1/install" "$1/internet/INTERNET"; do
    [ -d "$d" ] && chattr -i "$d" || true
  done
}
case "$1" in
make)
  unmark "$2"
  rm -rf "$2"
  for inst in install internet; do
    mkdir -p "$2/$inst/INTERNET"
    printf '[SETTINGS]\r\nUrlPath=http://updates.example/base\r\n' >"$2/$inst/INTERNET/Ruvex.INI"
  done
  chattr +i "$2/install" "$2/internet/INTERNET"
  ;;
clear)
  unmark "$2"
  rm -rf "$2"
  ;;
*)
  echo "usage: $0 make|clear <folder>" >&2
  exit 2
  ;;
esac
