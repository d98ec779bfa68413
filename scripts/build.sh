#!/usr/bin/env bash
# Configures and builds Kalindo into build/ (or $KALINDO_BUILD_DIR). Extra arguments go to cmake's configure.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${KALINDO_BUILD_DIR:-$here/build}
generator=()
command -v ninja >/dev/null && [ ! -f "$build/Makefile" ] && generator=(-G Ninja)
cmake -S "$here" -B "$build" "${generator[@]}" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
