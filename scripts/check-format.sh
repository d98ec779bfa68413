#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C and C++ source the project tracks is formatted by the repository's .clang-format
# and starts with an SPDX licence line. Prints the offenders and fails; prints nothing when all is well.
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    format in place (the SPDX lines are still yours to add)
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h' | grep -v '^content/data/')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${sources[@]}"
  exit 0
fi
status=0
clang-format --dry-run --Werror "${sources[@]}" || status=1
for f in "${sources[@]}" $(git ls-files '*.S' '*.py' '*.sh' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt'); do
  head -n 3 "$f" | grep -q 'SPDX-License-Identifier:' || { echo "$f: no SPDX-License-Identifier line" >&2; status=1; }
done
exit $status
