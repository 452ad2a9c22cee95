#!/usr/bin/env bash
# Installs the Debian packages that are missing (the lists: scripts/lib/packages.sh).
#
#   deps.sh            the app, its package and the test tool chain
#   deps.sh app        only what building and running the app and making its .deb need
#   deps.sh GROUP...   the groups named: app, test, web (the browser build and its tests)
#
# As root it runs apt-get itself, as another user through sudo where the user may use it (it
# asks for the password on a terminal); otherwise it says why not and prints the one command to
# run as root, covering every script, and exits 1. The installation's output goes to
# build/logs/apt.log.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/packages.sh"
lib_init deps
[ $# -gt 0 ] || set -- app test
for group in "$@"; do
    [[ " ${LIB_GROUPS[*]} " == *" $group "* ]] ||
        { echo "usage: deps.sh [GROUP...] (groups: ${LIB_GROUPS[*]}; default: app test)" >&2; exit 2; }
done
lib_need "$@"
