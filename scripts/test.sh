#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Exits non-zero when any test fails; prints ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
python3 scripts/check_layers.py
jobs="$(nproc)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKOR_CHECKED=ON
cmake --build build/test --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen
# Tests labelled opengl draw through Mesa in a virtual X server; the rest stay offscreen.
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build/test --output-on-failure --parallel "$jobs" --no-tests=error
else
  exec ctest --test-dir build/test --output-on-failure --parallel "$jobs" --no-tests=error
fi
