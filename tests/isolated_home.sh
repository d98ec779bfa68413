#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# isolated_home.sh DIR COMMAND [ARGS...]: runs COMMAND with a home and XDG folders of its own under DIR,
# emptied first, so no test reads or writes the settings, progress or caches of whoever runs the suite,
# and no run sees what an earlier run left behind. The runtime folder (0700, as a session's is) is the
# test's own too: the one-copy socket and its lock live there, and tests run side by side.
set -eu
dir=$1
shift
case "$dir" in
/*/test-homes/*) ;;
*)
    echo "isolated_home.sh: refusing to empty $dir (not a test home)" >&2
    exit 2
    ;;
esac
rm -rf -- "$dir"
mkdir -p -- "$dir/config" "$dir/data" "$dir/state" "$dir/cache" "$dir/runtime"
chmod 700 "$dir/runtime"
HOME=$dir
XDG_CONFIG_HOME=$dir/config
XDG_DATA_HOME=$dir/data
XDG_STATE_HOME=$dir/state
XDG_CACHE_HOME=$dir/cache
XDG_RUNTIME_DIR=$dir/runtime
export HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
exec "$@"
