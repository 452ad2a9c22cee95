#!/bin/sh
# A program answers --help with its usage first and --version with its name and the version,
# both with exit 0.
#   help_and_version.sh NAME VERSION PROGRAM [ARGS...]
name=$1
version=$2
shift 2
help=$("$@" --help) || exit 1
echo "$help"
echo "$help" | head -n 1 | grep -q "^usage: $name" && test "$("$@" --version)" = "$name $version"
