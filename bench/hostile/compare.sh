#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds bench/hostile/hostile_inputs.cpp against the picture, file and INI readers of two revisions of
# the launcher and runs it for each, so that the figures compare the readers alone:
#   bench/hostile/compare.sh OLD-REVISION [NEW-REVISION] [SECONDS-PER-CASE]
# NEW-REVISION defaults to the working tree. The bench and its generators always come from the working tree.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
old=$1
new=${2:-}
limit=${3:-120}
work=$(mktemp -d /tmp/kalindo-hostile-build-XXXXXX)
trap 'rm -rf "$work"' EXIT
flags=$(pkg-config --cflags --libs Qt6Gui SDL2_image libpng inih zlib)
sources="picture.cpp picture_qt.cpp picture_png.cpp picture_pcx.cpp files.cpp ini.cpp"

build() {  # revision (empty: working tree), output
  local tree=$work/src-${1:-worktree}
  mkdir -p "$tree"
  if [ -n "$1" ]; then
    git -C "$here" archive "$1" src/platform | tar -x -C "$tree"
  else
    mkdir -p "$tree/src" && cp -r "$here/src/platform" "$tree/src/"
  fi
  local files=()
  for f in $sources; do files+=("$tree/src/platform/$f"); done
  # shellcheck disable=SC2086
  g++ -std=c++20 -O2 -fPIC -I"$tree/src" -I"$here/tests" "$here/bench/hostile/hostile_inputs.cpp" "${files[@]}" \
    $flags -o "$2"
}

build "$old" "$work/before"
build "$new" "$work/after"
echo "== before ($old)"
"$work/before" "$limit"
echo "== after (${new:-working tree})"
"$work/after" "$limit"
