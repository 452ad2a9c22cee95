#!/bin/sh
# A program's manual page and its --help say the same: every option (and, for reel-tool, every
# command) that --help lists is in the page, and every option the page's synopsis and options
# name is one that --help lists. The page's other sections may name the runner's own arguments.
#   man_matches_help.sh PAGE PROGRAM [ARGS...]
set -eu
page=$1
shift
help=$("$@" --help)
# The page's text with roff's escapes undone: \- is a hyphen, font changes go.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$page")
options=$(printf '%s\n' "$text" | awk '/^\.SH (SYNOPSIS|OPTIONS)/ {on = 1; next} /^\.SH/ {on = 0} on')
names() {
    grep -oE -- '--[a-z][a-z-]*' | sort -u
}
has() {
    printf '%s\n' "$1" | grep -qE -- "(^|[^a-z-])$2([^a-z-]|\$)"
}
status=0
for option in $(printf '%s\n' "$help" | names); do
    has "$text" "$option" || { echo "$page lacks $option, which --help lists"; status=1; }
done
for option in $(printf '%s\n' "$options" | names); do
    has "$help" "$option" || { echo "$page names $option, which --help does not list"; status=1; }
done
for command in $(printf '%s\n' "$help" | sed -n 's/^  \([a-z][a-z]*\) .*/\1/p'); do
    printf '%s\n' "$text" | grep -qE "^\.B[IR]* \"?$command[ \"]" ||
        { echo "$page lacks the command $command, which --help lists"; status=1; }
done
[ "$status" -eq 0 ] && echo "$(basename "$page"): as --help says"
exit "$status"
