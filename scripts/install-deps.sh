#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git python3
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev qt6-translations-l10n
  zlib1g-dev libminizip-dev libjpeg62-turbo-dev libpng-dev libtiff-dev
  libopenjp2-7-dev libmng-dev libglu1-mesa-dev libgeos-dev libpolyclipping-dev libsqlite3-dev
  libraw-dev poppler-utils googletest libgtest-dev libgmock-dev libbenchmark-dev python3-ezdxf
  xvfb xauth mesa-utils libgl1-mesa-dri fonts-dejavu-core linuxcnc-uspace libqt6svg6
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
