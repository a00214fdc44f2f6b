#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts VelkorFoam.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKOR_BUILD_TESTS=OFF -DVELKOR_BUILD_BENCHMARKS=OFF -DVELKOR_LTO=ON
cmake --build build/release --parallel "$(nproc)"
exec ./build/release/apps/VelkorFoam "$@"
