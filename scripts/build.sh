#!/usr/bin/env bash
# Configures and builds the whole project into build/ (or $BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
extra=()
if [ "${CI:-}" = "true" ]; then
    extra+=(-DWARNINGS_AS_ERRORS=ON)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DBUILD_BENCHMARKS=ON "${extra[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
