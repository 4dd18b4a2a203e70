#!/usr/bin/env bash
# Builds Tarvelo and its tests with AddressSanitizer (leak detection included)
# and UndefinedBehaviorSanitizer in build-asan, and runs every test under them.
# The tests take their sanitizer settings from the build (TARVELO_SANITIZE in
# CMakeLists.txt); leaks inside Qt itself are listed in
# tests/sanitizers/lsan.supp.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=${JOBS:-$(nproc)}
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_SANITIZE=ON \
    -DTARVELO_BUILD_BENCH=OFF
cmake --build build-asan --parallel "$jobs"
cd build-asan
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs"
