#!/usr/bin/env bash
# Installs what is missing, builds Tarvelo with its tests and benchmarks, and
# runs every test (windows offscreen, the end-to-end test under Xvfb); then
# builds and runs the whole suite a second time under AddressSanitizer (leak
# detection on) and UndefinedBehaviorSanitizer. It first checks that the
# sources are formatted as .clang-format says.
# In CI (CI=true) compiler warnings are errors.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
werror=OFF
[ "${CI:-}" = true ] && werror=ON

echo "== Formatting (clang-format, as .clang-format says)"
if git rev-parse --git-dir >/dev/null 2>&1; then
    mapfile -t sources < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t sources < <(find app bench platform pricing tests \( -name '*.cpp' -o -name '*.h' \))
fi
clang-format --dry-run -Werror "${sources[@]}"

echo "== Build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_WERROR="$werror"
cmake --build build --parallel "$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")

# The sanitizer settings of each test come from the build (TARVELO_SANITIZE in
# CMakeLists.txt); leaks inside Qt itself are listed in
# tests/sanitizers/lsan.supp.
echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_SANITIZE=ON \
    -DTARVELO_BUILD_BENCH=OFF -DTARVELO_WERROR="$werror"
cmake --build build-asan --parallel "$jobs"
(cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")
