#!/bin/sh
# deps.sh as a user without root and without sudo, with every package missing: it installs
# nothing, prints the one command to run as root on standard output and exits 1. `deps.sh app`
# asks only for what the app needs.
#   deps_without_root.sh DEPS_SH WORK_DIR
set -eu
deps=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
for tool in bash grep; do ln -s "$(command -v $tool)" "$work/bin/$tool"; done
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod +x "$work/bin/id" "$work/bin/dpkg-query"

for group in app all; do
    rc=0
    PATH="$work/bin" "$(command -v bash)" "$deps" $group >"$work/out.txt" 2>"$work/err.txt" || rc=$?
    cat "$work/out.txt" "$work/err.txt"
    test $rc -eq 1 || { echo "deps.sh $group: exit $rc, not 1"; exit 1; }
    test "$(wc -l <"$work/out.txt")" -eq 1 || { echo "deps.sh $group: not one line"; exit 1; }
    grep -q '^apt-get update && apt-get install .* libsdl2-dev .*espeak-ng' "$work/out.txt" ||
        { echo "deps.sh $group: not the install command"; exit 1; }
    grep -q 'root' "$work/err.txt" || { echo "deps.sh $group: does not say to run it as root"; exit 1; }
    if [ $group = app ] && grep -q 'libgtest-dev\|xvfb\|clang' "$work/out.txt"; then
        echo "deps.sh app: asks for the test tool chain"; exit 1
    fi
    if [ $group = all ] && ! grep -q 'libgtest-dev' "$work/out.txt"; then
        echo "deps.sh all: leaves the test tool chain out"; exit 1
    fi
done
