#!/bin/sh
# deps.sh as a user who cannot become root, with every package missing: it installs nothing,
# prints one line saying why on standard error and the one command to run as root on standard
# output (covering every script: the app, the tests and the browser build, whatever group was
# asked for), and exits 1. A user without sudo, one outside sudo's group, and one in it whose
# password cannot be asked for (no terminal).
#   deps_without_root.sh DEPS_SH WORK_DIR
set -eu
unset LIB_FIRST  # as the user starts it, not from within test.sh
deps=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"
for tool in bash grep sed awk tr dirname basename nproc cat; do
    ln -s "$(command -v $tool)" "$work/bin/$tool"
done
cat >"$work/bin/id" <<'ID'
#!/bin/sh
case "$1" in -u) echo 1000 ;; -un) echo ida ;; -nG) echo ida users $GROUPS_TOO ;; esac
ID
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod +x "$work/bin/id" "$work/bin/dpkg-query"
# A copy of the scripts, so that the logs folder lies in the work folder.
mkdir -p "$work/tree/scripts"
cp -r "$(dirname "$deps")/deps.sh" "$(dirname "$deps")/lib" "$work/tree/scripts/"

check() {  # GROUP REASON
    rc=0
    PATH="$work/bin" "$(command -v bash)" "$work/tree/scripts/deps.sh" $1 \
        >"$work/out.txt" 2>"$work/err.txt" </dev/null || rc=$?
    cat "$work/out.txt" "$work/err.txt"
    test $rc -eq 1 || { echo "deps.sh $1: exit $rc, not 1"; exit 1; }
    test "$(wc -l <"$work/out.txt")" -eq 1 || { echo "deps.sh $1: not one command"; exit 1; }
    test "$(wc -l <"$work/err.txt")" -eq 1 || { echo "deps.sh $1: not one line of why"; exit 1; }
    for p in libsdl2-dev espeak-ng ffmpeg file libgtest-dev emscripten chromium; do
        grep -q "^apt-get update && apt-get install -y --no-install-recommends .*\<$p\>" \
            "$work/out.txt" || { echo "deps.sh $1: the command leaves out $p"; exit 1; }
    done
    grep -qi "$2.*as root" "$work/err.txt" || { echo "deps.sh $1: does not say '$2'"; exit 1; }
}

for group in app ""; do
    check "$group" "sudo is not installed"
done
printf '#!/bin/sh\necho "sudo: a password is required" >&2; exit 1\n' >"$work/bin/sudo"
chmod +x "$work/bin/sudo"
check app "ida may not use sudo (not in the group sudo)"
GROUPS_TOO=sudo check app "sudo needs ida's password and there is no terminal to ask for it on"
# Run from another script (as run-web.sh runs web-deps.sh), it names the one the user ran.
printf '. "$(dirname "$0")/lib/common.sh"\nlib_init outer\n"$BASH" "$(dirname "$0")/deps.sh" app\n' \
    >"$work/tree/scripts/outer.sh"
PATH="$work/bin" "$(command -v bash)" "$work/tree/scripts/outer.sh" >/dev/null \
    2>"$work/err.txt" </dev/null || true
grep -q "then outer.sh again:" "$work/err.txt" || { echo "outer.sh: not named"; exit 1; }
echo "deps.sh without root: one line why, one command covering every script"
