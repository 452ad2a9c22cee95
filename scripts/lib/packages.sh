# The Debian packages every script needs, in groups, and installing the missing ones: as root
# directly, else through sudo where the user may use it; otherwise one line saying why not and
# one `apt-get` command, to run as root once, that covers every script (the app, the tests,
# the browser build). Needs common.sh.
#
#   lib_need GROUP...     installs what GROUP needs (app, test, web) or explains and exits 1
#
# An entry PROGRAM:PACKAGE counts as there when PROGRAM is on the PATH (node and npm may come
# from elsewhere than Debian), a plain PACKAGE when dpkg has it installed.

LIB_GROUPS=(app test web)
# Building and running the app, its package (voices, recordings, pictures) and its .deb.
LIB_PACKAGES_app=(
    build-essential cmake pkg-config file dpkg-dev
    libzip-dev nlohmann-json3-dev
    librsvg2-dev libcairo2-dev libopusfile-dev libopus-dev libsdl2-dev libpng-dev
    espeak-ng opus-tools sox ffmpeg fonts-dejavu-core python3
)
# The test suite's tool chain, the sanitizers, the fuzzers and the lintian check.
LIB_PACKAGES_test=(
    git zipcmp zipmerge ziptool
    libgtest-dev libgmock-dev libbenchmark-dev googletest
    clang libclang-rt-14-dev clang-format
    xvfb xauth xdotool x11-apps imagemagick lintian
)
# The browser build and its tests: emscripten, the libraries' Debian sources (xz), Chromium,
# Firefox ESR and WebKitGTK's MiniBrowser with its WebDriver (under Xvfb), node and npm (with
# the certificates npm's registry is reached through).
LIB_PACKAGES_web=(
    emcc:emscripten chromium:chromium node:nodejs npm:npm rsvg-convert:librsvg2-bin
    firefox-esr:firefox-esr WebKitWebDriver:webkit2gtk-driver Xvfb:xvfb
    xz-utils ca-certificates
)

# The entries of GROUP that are not there, as package names.
lib_missing() {
    local -n group="LIB_PACKAGES_$1"
    local entry
    for entry in "${group[@]}"; do
        if [[ $entry == *:* ]]; then
            command -v "${entry%%:*}" >/dev/null 2>&1 && continue
            entry=${entry#*:}
        fi
        dpkg-query -W -f='${Status}' "$entry" 2>/dev/null | grep -q "install ok installed" ||
            echo "$entry"
    done
}

# How this user can run apt-get: prints "root" or "sudo", or the reason why not and returns 1.
lib_how_root() {
    if [ "$(id -u)" -eq 0 ]; then
        echo root
        return 0
    fi
    local user
    user=$(id -un 2>/dev/null || echo "this user")
    if ! command -v sudo >/dev/null 2>&1; then
        echo "sudo is not installed"
        return 1
    fi
    if sudo -n true 2>/dev/null; then
        echo sudo
        return 0
    fi
    # Debian's sudo lets the group sudo in; asking anyone else for a password only ends in
    # "not in the sudoers file".
    if ! id -nG 2>/dev/null | tr ' ' '\n' | grep -qxE 'sudo|admin|wheel'; then
        echo "$user may not use sudo (not in the group sudo)"
        return 1
    fi
    if [ ! -t 0 ]; then
        echo "sudo needs $user's password and there is no terminal to ask for it on"
        return 1
    fi
    echo sudo
}

lib_need() {
    local wanted=() group
    for group in "$@"; do
        mapfile -t -O "${#wanted[@]}" wanted < <(lib_missing "$group")
    done
    [ ${#wanted[@]} -eq 0 ] && return 0

    local how
    if ! how=$(lib_how_root); then
        local everything
        mapfile -t everything < <(lib_everything_missing)
        echo "$LIB_NAME: $(lib_count ${#wanted[@]} "Debian package") missing; you are not root, and $how. As root ('su -'), run this once (it covers every script here), then $LIB_FIRST again:" >&2
        echo "apt-get update && apt-get install -y --no-install-recommends ${everything[*]}"
        exit 1
    fi
    lib_install "$how" "" "${wanted[@]}"
}

# What every script needs and is not there, once each.
lib_everything_missing() {
    local group
    for group in "${LIB_GROUPS[@]}"; do
        lib_missing "$group"
    done | awk '!seen[$0]++'
}

# lib_install HOW PREPARE PACKAGE...: installs as root ("root") or through sudo ("sudo"), after
# the shell command PREPARE (empty for none); the output goes to LOGS/apt.log.
lib_install() {
    local how=$1 prepare=${2:+$2 && }
    shift 2
    local as_root=()
    if [ "$how" = sudo ]; then
        as_root=(sudo)
        if ! sudo -n true 2>/dev/null; then
            echo "$LIB_NAME: sudo asks for your password, to install $(lib_count $# "Debian package")"
        fi
        if ! sudo -v; then
            echo "$LIB_NAME: sudo refused; as root ('su -'), run this once (it covers every script here), then $LIB_FIRST again:" >&2
            if [ -n "$prepare" ]; then
                echo "${prepare}apt-get update && apt-get install -y --no-install-recommends $*"
            else
                echo "apt-get update && apt-get install -y --no-install-recommends $(lib_everything_missing | paste -sd ' ')"
            fi
            exit 1
        fi
    fi
    local log=$LOGS/apt.log started=$SECONDS
    lib_say "installing $(lib_count $# "Debian package") (log: ${log#"$ROOT"/})"
    lib_quietly "$log" "installing the packages" \
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive sh -c \
        "echo \"installing: \$*\" && ${prepare}apt-get update -q && apt-get install -y -q --no-install-recommends \"\$@\"" \
        sh "$@" || exit 1
    lib_say "installed in $((SECONDS - started)) s"
}
