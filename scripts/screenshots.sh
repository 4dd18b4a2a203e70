#!/usr/bin/env bash
# Builds the screenshot program beside the tests (in build) and writes the
# pictures of the windows and the chart, drawn offscreen, into the folder
# given as the argument.
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 FOLDER" >&2
    exit 2
fi
out=$(realpath -m "$1")
cd "$(dirname "${BASH_SOURCE[0]}")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" --target screenshots
QT_QPA_PLATFORM=offscreen LC_ALL=C LANG=C build/tests/screenshots/screenshots "$out"
