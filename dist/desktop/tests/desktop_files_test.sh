#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop integration files pass the tools software centres and menus use, and the program
# answers --help and --version on the terminal without a display.
#   desktop_files_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1 build=$2
failed=0 passed=0
check() {  # check NAME COMMAND...
  local name=$1; shift
  if output=$("$@" 2>&1); then passed=$((passed + 1)); echo "ok   $name"
  else failed=$((failed + 1)); echo "FAIL $name"; echo "$output" | sed 's/^/     /'; fi
}
check "desktop entry validates" desktop-file-validate "$src/dist/desktop/io.kalindo.Kalindo.desktop"
check "parents' desktop entry validates" desktop-file-validate "$src/dist/desktop/io.kalindo.Kalindo.Parents.desktop"
check "metainfo validates" appstreamcli validate --no-net --pedantic \
  "$build/dist/desktop/io.kalindo.Kalindo.metainfo.xml"
check "desktop entry lists Education and KidsGame" \
  grep -qx 'Categories=Education;KidsGame;' "$src/dist/desktop/io.kalindo.Kalindo.desktop"
for size in 16 22 24 32 48 64 128 256; do
  png=$src/dist/desktop/icons/hicolor/${size}x${size}/apps/kalindo.png
  check "icon ${size}px is ${size}x${size}" bash -c "identify -format '%wx%h' '$png' | grep -qx '${size}x${size}'"
done
check "scalable icon is an SVG" bash -c "head -c 400 '$src/dist/desktop/icons/hicolor/scalable/apps/kalindo.svg' | grep -q '<svg'"
check "manual page renders" bash -c "MANWIDTH=80 man -l '$build/dist/desktop/kalindo.1' 2>&1 | grep -q 'learning activities'"
# The manual page names the version the program answers with.
check "manual page names the program's version" bash -c \
  "grep -qF \"Kalindo \$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= '$build/run/kalindo' --version | cut -d' ' -f2)\" '$build/dist/desktop/kalindo.1'"
check "parents' manual page renders" bash -c "MANWIDTH=80 man -l '$src/dist/desktop/kalindo-parents.1' 2>&1 | grep -q 'for parents'"
# No display at all: the answers must not need the window system.
check "--version answers without a display" bash -c \
  "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= '$build/run/kalindo' --version | grep -Eq '^kalindo [0-9]+\.[0-9]+'"
check "--help answers without a display" bash -c \
  "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= '$build/run/kalindo' --help | grep -q -- '--version'"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
