#!/usr/bin/env bash
# kidney-app in a real X window under Xvfb: waits for the title screen, clicks the start button
# and then a topic button twice with xdotool, and compares screenshots of the screen with the
# headless drawings of the same screens (window_probe). Exits 77 (skipped) where Xvfb, xdotool
# or ImageMagick is missing, or the app package has not been built.
#
#   window_test.sh KIDNEY_APP WINDOW_PROBE PACKAGE WORK_DIR
set -euo pipefail

readonly width=1024 height=768 topic=btn1
# Set in a cross build: what runs the built programs (word-split on purpose).
read -r -a emulator <<<"${WINDOW_TEST_EMULATOR:-}"

if [ "${1:-}" != "--inside" ]; then
    app=$1 probe=$2 package=$3 work=$4
    for tool in xvfb-run Xvfb xauth xdotool import compare; do
        command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
    done
    [ -f "$package/shell.reel" ] || { echo "skipped: no app package in $package"; exit 77; }
    rm -rf "$work"
    mkdir -p "$work/expected"
    "${emulator[@]}" "$probe" "$package" "$work/expected" "$width" "$height" "$topic" \
        >"$work/points" || { echo "FAIL: window_probe could not walk the app headless"; exit 1; }
    exec xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$0" --inside "$app" "$package" "$work"
fi

app=$2 package=$3 work=$4
read -r _ start_x start_y < <(grep '^start ' "$work/points")
read -r _ topic_x topic_y < <(grep '^topic ' "$work/points" | head -n 1)

# Under AddressSanitizer: the X11, OpenGL and D-Bus libraries SDL loads keep allocations past
# exit (some in libraries already unloaded, so they cannot be told apart by name); leaks are
# checked in window_tests, which runs the same code under SDL's dummy drivers.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"${emulator[@]}" "$app" --package "$package" --stats 2>"$work/app.log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

fail() {
    echo "FAIL: $*"
    echo "--- kidney-app's standard error:"
    cat "$work/app.log"
    exit 1
}

# Per mille of the screen's pixels that differ between two pictures by more than a little.
differing() {
    compare -metric AE -fuzz 6% "$1" "$2" null: 2>&1 |
        awk -v n=$((width * height)) '{ printf "%d\n", $1 * 1000 / n }' || true
}

# Takes screenshots until one is within `limit` per mille of the expected drawing.
wait_for() {
    local name=$1 limit=$2 d=1000
    for _ in $(seq 40); do
        kill -0 "$pid" 2>/dev/null || fail "kidney-app ended while waiting for the $name screen"
        import -window root "$work/$name.png"
        d=$(differing "$work/$name.png" "$work/expected/$name.png")
        if [ "$d" -le "$limit" ]; then
            echo "$name screen shown ($d per mille off the headless drawing)"
            return 0
        fi
        sleep 0.25
    done
    fail "the $name screen never appeared ($d per mille off the headless drawing)"
}

expect_apart() {
    local d
    d=$(differing "$work/$1.png" "$work/$2.png")
    [ "$d" -ge 100 ] || fail "the $1 and $2 screens look alike ($d per mille apart)"
    echo "$1 and $2 screens differ ($d per mille)"
}

wait_for title 30
xdotool mousemove "$start_x" "$start_y" click 1
wait_for menu 30
expect_apart title menu
xdotool mousemove "$topic_x" "$topic_y" click 1 sleep 0.3 click 1
wait_for scene 60
expect_apart menu scene

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
trap - EXIT
[ "$status" -eq 0 ] || fail "kidney-app exited with $status on SIGTERM"
grep '^kidney-app: .* frames at ' "$work/app.log" || true
echo "PASS"
