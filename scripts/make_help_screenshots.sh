#!/bin/sh
# Takes the help pages' pictures of the main windows from the real program,
# offscreen and with a throw-away home, into help_pages/static/velkorfoam_help/pictures/.
# usage: scripts/make_help_screenshots.sh [build folder [picture folder]]
#   (default: build/dev and the help sources' pictures folder)
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/dev"}
out=${2:-"$root/help_pages/static/velkorfoam_help/pictures"}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
XDG_DOCUMENTS_DIR="$home/Documents" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
  "$build/apps/velkor_help_screenshots" "$out"
ls -l "$out"
