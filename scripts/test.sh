#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs the whole test suite (unit, integration, end-to-end).
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   the same suite built with AddressSanitizer + UBSan in build-asan/
#   scripts/test.sh --tsan       the content kit's tests built with ThreadSanitizer in build-tsan/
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
if [ "${1:-}" = "--tsan" ]; then
  shift
  build=$here/build-tsan
  "$here/scripts/setup.sh"
  # The kit's own threads (the voice, the mixer, the read-ahead) are where races could be: its tests, and
  # the modules they open. Qt itself is not instrumented; tests/tsan.supp names what is its own.
  export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tests/tsan.supp}
  generator=()
  command -v ninja >/dev/null && [ ! -f "$build/Makefile" ] && generator=(-G Ninja)
  cmake -S "$here" -B "$build" "${generator[@]}" -DKALINDO_TSAN=ON -DCMAKE_BUILD_TYPE=Debug -DKALINDO_BENCH=OFF \
    >/dev/null
  cmake --build "$build" -j"$(nproc)"
  cd "$build"
  exec ctest --output-on-failure -j"$(nproc)" -R '^kit_' "$@"
fi
"$here/scripts/setup.sh"
KALINDO_BUILD_DIR=$build "$here/scripts/build.sh" "${extra[@]}"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
