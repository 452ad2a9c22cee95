#!/usr/bin/env bash
# kidney-app in a real X window under Xvfb: waits for the title screen, clicks the start button
# and then a topic button twice with xdotool, and compares screenshots of the screen with the
# headless drawings of the same screens (window_probe). Exits 77 (skipped) where Xvfb, xdotool
# or ImageMagick is missing, where no X server can be started, or where the app package has not
# been built.
#
#   window_test.sh KIDNEY_APP WINDOW_PROBE PACKAGE WORK_DIR
set -euo pipefail

readonly width=1024 height=768 topic=btn1
readonly app=$1 probe=$2 package=$3 work=$4
# Set in a cross build: what runs the built programs (word-split on purpose).
read -r -a emulator <<<"${WINDOW_TEST_EMULATOR:-}"

xvfb_pid='' pid=''
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}

fail() {
    echo "FAIL: $*"
    echo "--- kidney-app's standard error:"
    cat "$work/app.log" 2>/dev/null || true
    echo "--- the X server's log (DISPLAY ${DISPLAY:-not set}):"
    cat "$work/xvfb.log" 2>/dev/null || true
    exit 1
}

# Starts a private X server on a display number the server picks itself (so that no server of
# another run on this machine is ever reached), with a cookie of its own, and waits until a
# client is let in. Sets DISPLAY and XAUTHORITY; fails when the server does not come up.
start_x_server() {
    local number='' cookie
    export XAUTHORITY=$work/xauthority
    rm -f "$XAUTHORITY" "$work/displayfd"
    : >"$XAUTHORITY"
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server takes every cookie in the file, whatever display it is filed under.
    xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
    mkfifo "$work/displayfd"
    Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -noreset \
        -screen 0 "${width}x${height}x24" 3>"$work/displayfd" 2>>"$work/xvfb.log" &
    xvfb_pid=$!
    read -r -t 20 number <"$work/displayfd" || true
    [ -n "$number" ] || return 1
    export DISPLAY=:$number
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
    for _ in $(seq 20); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.25
    done
    return 1
}

start_app() {
    # Under AddressSanitizer: the X11, OpenGL and D-Bus libraries SDL loads keep allocations
    # past exit (some in libraries already unloaded, so they cannot be told apart by name);
    # leaks are checked in window_tests, which runs the same code under SDL's dummy drivers.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        "${emulator[@]}" "$app" --package "$package" --stats 2>"$work/app.log" &
    pid=$!
}

# Pictures are compared at a quarter of their size: quicker, and blind to single pixels.
shrink() {
    local out=$1
    shift
    mkdir -p "$out"
    mogrify -path "$out" -resize 25% "$@"
}

# Per mille of the pixels that differ between two shrunk pictures by more than a little.
differing() {
    compare -metric AE -fuzz 6% "$1" "$2" null: 2>&1 |
        awk -v n=$((width * height / 16)) '{ printf "%d\n", $1 * 1000 / n }' || true
}

# Takes screenshots until one is within `limit` per mille of one of the headless drawings of
# the screen (the scene moves on while it is watched, so it has a drawing every few ticks).
wait_for() {
    local name=$1 limit=$2 best=1000 d expected
    for _ in $(seq 40); do
        kill -0 "$pid" 2>/dev/null || fail "kidney-app ended while waiting for the $name screen"
        import -window root "$work/$name.png"
        shrink "$work/small" "$work/$name.png"
        for expected in "$work/expected/small/$name"*.png; do
            d=$(differing "$work/small/$name.png" "$expected")
            [ "$d" -ge "$best" ] || best=$d
            if [ "$d" -le "$limit" ]; then
                echo "$name screen shown ($d per mille off $(basename "$expected" .png))"
                return 0
            fi
        done
        sleep 0.25
    done
    fail "the $name screen never appeared (at best $best per mille off the headless drawings)"
}

expect_apart() {
    local d
    d=$(differing "$work/small/$1.png" "$work/small/$2.png")
    [ "$d" -ge 100 ] || fail "the $1 and $2 screens look alike ($d per mille apart)"
    echo "$1 and $2 screens differ ($d per mille)"
}

for tool in Xvfb xauth xdotool import mogrify compare; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -f "$package/shell.reel" ] || { echo "skipped: no app package in $package"; exit 77; }
rm -rf "$work"
mkdir -p "$work/expected"
"${emulator[@]}" "$probe" "$package" "$work/expected" "$width" "$height" "$topic" \
    >"$work/points" || { echo "FAIL: window_probe could not walk the app headless"; exit 1; }
shrink "$work/expected/small" "$work/expected"/*.png
read -r _ start_x start_y < <(grep '^start ' "$work/points")
read -r _ topic_x topic_y < <(grep '^topic ' "$work/points" | head -n 1)

trap cleanup EXIT
started=''
for attempt in 1 2 3; do
    if start_x_server; then
        started=yes
        break
    fi
    echo "the X server did not let a client in (attempt $attempt)"
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=''
done
if [ -z "$started" ]; then
    echo "skipped: no X server could be started here"
    cat "$work/xvfb.log"
    exit 77
fi
echo "X server on $DISPLAY"
start_app

wait_for title 30
xdotool mousemove "$start_x" "$start_y" click 1
wait_for menu 30
expect_apart title menu
xdotool mousemove "$topic_x" "$topic_y" click 1 sleep 0.3 click 1
# Looser: in a real window, which keeps real time (and falls behind it now and then under the
# sanitizers), parts of the scene land a few ticks apart, so no one drawing matches all of it.
wait_for scene 150
expect_apart menu scene

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=''
[ "$status" -eq 0 ] || fail "kidney-app exited with $status on SIGTERM"
grep '^kidney-app: .* frames at ' "$work/app.log" || true
echo "PASS"
