#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The set-up script, run again on a machine that has everything, must do nothing: no output, and no
# package tool called. apt-get and sudo are replaced on PATH by recorders for the second run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" >/dev/null   # first run: installs whatever is missing
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
for tool in apt-get apt sudo; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/called"\n' "$tool" "$fake" > "$fake/$tool"
  chmod +x "$fake/$tool"
done
output=$(PATH="$fake:$PATH" "$here/scripts/setup.sh" 2>&1)
if [ -n "$output" ]; then echo "second run printed: $output"; exit 1; fi
if [ -e "$fake/called" ]; then echo "second run called: $(cat "$fake/called")"; exit 1; fi
echo "set-up is idempotent"
