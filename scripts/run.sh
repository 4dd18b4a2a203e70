#!/usr/bin/env bash
# Installs what is missing, builds Tarvelo and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}"

cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DTARVELO_BUILD_TESTS=OFF -DTARVELO_BUILD_BENCH=OFF
cmake --build build-run --parallel "$(nproc)" --target tarvelo
exec build-run/app/tarvelo
