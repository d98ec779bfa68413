#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs the whole test suite (unit, integration, end-to-end).
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   the same suite built with AddressSanitizer + UBSan in build-asan/
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
extra=()
build=$here/build
if [ "${1:-}" = "--sanitize" ]; then
  build=$here/build-asan
  extra=(-DKALINDO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DKALINDO_BENCH=OFF)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/tests/lsan.supp:print_suppressions=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  shift
fi
"$here/scripts/setup.sh"
KALINDO_BUILD_DIR=$build "$here/scripts/build.sh" "${extra[@]}"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
