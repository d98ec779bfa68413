#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# For content authors: builds into build-<name>/ (one folder per author, so several can build at
# once), only the targets given (default: the kit, kalindo-say and the program), and fills the run
# directory build-<name>/run/. Objects are shared through ccache.
#   content/kit/tools/dev-build.sh NAME [TARGET...]
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
name=$1; shift
build=$here/build-$name
export CCACHE_BASEDIR=$here CCACHE_NOHASHDIR=1
cmake -S "$here" -B "$build" -G Ninja -DKALINDO_BENCH=OFF \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(kalindo_kit kalindo)
cmake --build "$build" -j2 --target "${targets[@]}"
