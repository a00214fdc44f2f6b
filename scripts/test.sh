#!/usr/bin/env bash
# Installs what is missing, builds the programs, the benchmarks and the
# user-interface tests and runs those tests; then builds the model tests with
# AddressSanitizer and UndefinedBehaviorSanitizer in a second folder and runs
# them there.
# Exits non-zero when any test fails; prints ctest's summary of both runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
python3 scripts/check_layers.py
jobs="$(nproc)"
# The model layers' tests (plain C++) run in the sanitizer build below; the
# normal build builds everything else, the programs and the benchmarks, and
# runs the user-interface tests. Every test runs once.
model_tests=(velkor_platform_tests velkor_geometry_tests velkor_geometry_kernel_tests velkor_parser_tests
  velkor_drawing_tests velkor_styles_tests velkor_imaging_tests velkor_display_tests velkor_dimensions_tests velkor_dxf_tests
  velkor_wing_tests velkor_wing_geometry_tests velkor_project_tests velkor_foam_cutting_tests velkor_preview3d_tests velkor_airfoils_tests
  velkor_cam_tests velkor_sim_shell_data_tests velkor_sim4_data_tests velkor_sim3_data_tests velkor_drawing_view_tests
  velkor_fuzz_corpus_tests)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKOR_CHECKED=ON \
  -DVELKOR_TESTS_ELSEWHERE="$(IFS=';'; echo "${model_tests[*]}")"
cmake --build build/test --parallel "$jobs"
export QT_QPA_PLATFORM=offscreen
# Tests labelled opengl draw through Mesa in a virtual X server; the rest stay offscreen.
display=()
if command -v xvfb-run >/dev/null 2>&1; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
status=0
"${display[@]}" ctest --test-dir build/test --output-on-failure --parallel "$jobs" --no-tests=error || status=$?

# The model layers' tests then run under the sanitizers. -O1 keeps that build
# short; the Qt user-interface tests stay out (each executable is labelled by
# its name).
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" \
  -DVELKOR_CHECKED=ON -DVELKOR_SANITIZE=ON -DVELKOR_BUILD_BENCHMARKS=OFF
cmake --build build/asan --parallel "$jobs" --target "${model_tests[@]}"
labels="^($(IFS='|'; echo "${model_tests[*]}"))\$"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan -L "$labels" --output-on-failure --parallel "$jobs" --no-tests=error || status=$?
exit "$status"
