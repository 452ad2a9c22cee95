# Shared by the scripts: where things are, how many jobs, and quiet steps whose full output goes
# to a log file, printed in short on failure.
#
#   . "$(dirname "$0")/lib/common.sh"; lib_init NAME
#
# Sets ROOT (the source tree), LOGS (build/logs), JOBS (the environment's, else the number of
# processors; exported, so that every step beneath bounds its parallel work by it).

# The script the user ran, for "run it again": a script started by another keeps the first one's
# name (scripts that run others without this file export it themselves).
LIB_FIRST=${LIB_FIRST:-$(basename "$0")}
export LIB_FIRST

lib_init() {
    LIB_NAME=$1
    ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    LOGS=$ROOT/build/logs
    JOBS=${JOBS:-$(nproc)}
    case $JOBS in
        '' | *[!0-9]* | 0) lib_fail "JOBS must be a number of jobs, like JOBS=4 (got '$JOBS')" ;;
    esac
    export JOBS
}

# One line of what is happening, prefixed with the script's name.
lib_say() {
    echo "$LIB_NAME: $*"
}

# "1 file", "2 files".
lib_count() {
    if [ "$1" -eq 1 ]; then echo "1 $2"; else echo "$1 $2s"; fi
}

lib_fail() {
    echo "$LIB_NAME: $*" >&2
    exit 1
}

# lib_quietly LOG WHAT COMMAND...: runs COMMAND with its output in LOG. On success prints
# nothing; on failure the lines of LOG that say what went wrong (compiler errors, the content
# build's own one-line faults), else its end, then where the whole log is, and returns the
# command's status.
lib_quietly() {
    local log=$1 what=$2
    shift 2
    mkdir -p "$(dirname "$log")"
    local status=0
    "$@" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "$LIB_NAME: $what failed (exit $status):" >&2
        lib_log_faults "$log" >&2
        echo "$LIB_NAME: the whole log: $log" >&2
    fi
    return "$status"
}

# The lines of a build or install log that say what went wrong, at most 40; the last 25 lines
# when none is recognised.
lib_log_faults() {
    local picked
    picked=$(grep -E '(^|[^a-z])(error|Error|ERROR|fatal|FAILED|E:|content:|kidney-check:)|: fault|cannot ' "$1" |
        grep -vE '^-- |Werror|-Wno-error' | awk '!seen[$0]++' | awk 'NR <= 40')
    if [ -n "$picked" ]; then
        printf '%s\n' "$picked" | sed 's/^/  /'
    else
        tail -n 25 "$1" | sed 's/^/  /'
    fi
}

# lib_build BUILD_DIR WHAT [cmake --build arguments...]: a build with its output in
# LOGS/<BUILD_DIR's name>.log (build.log, build-asan.log, ...); prints one line when done (and
# the content build's summary line), the faults and the log's path when not.
lib_build() {
    local dir=$1 what=$2
    shift 2
    local log=$LOGS/$(basename "$dir").log started=$SECONDS
    lib_say "building $what ($JOBS jobs; log: ${log#"$ROOT"/})"
    lib_quietly "$log" "the build" cmake --build "$dir" -j"$JOBS" "$@" || exit 1
    grep -E '^content: [0-9]+ movies' "$log" | tail -n 1 | sed 's/^/  /' || true
    lib_say "built in $((SECONDS - started)) s"
}
