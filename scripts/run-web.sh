#!/usr/bin/env bash
# Builds the web site (scripts/build-web.sh: the app compiled to WebAssembly, the page and the
# package, in build-web/site) and serves it, printing the addresses to open. The folder is
# plain static files: any web server can host it (docs/hosting.md).
#
#   run-web.sh              on localhost
#   run-web.sh --lan        on every network of this machine, for a tablet on the same one
#                           (the same as HOST=0.0.0.0)
#
# PORT sets the first port tried (default 8080), HOST the address listened on, CERT and KEY a
# certificate and its key (PEM) to serve over HTTPS.
set -euo pipefail
export LIB_FIRST=${LIB_FIRST:-$(basename "$0")}  # named when a package is missing
cd "$(dirname "$0")/.."
host=${HOST:-127.0.0.1}
for arg in "$@"; do
    case $arg in
        --lan) host=0.0.0.0 ;;
        -h | --help) echo "usage: $0 [--lan]   (PORT, HOST, CERT and KEY in the environment)"; exit 0 ;;
        *) echo "usage: $0 [--lan]" >&2; exit 2 ;;
    esac
done
tls=()
if [ -n "${CERT:-}${KEY:-}" ]; then
    tls=(--cert "${CERT:?CERT and KEY go together}" --key "${KEY:?CERT and KEY go together}")
fi
./scripts/build-web.sh
exec node scripts/serve-web.mjs build-web/site --port "${PORT:-8080}" --host "$host" "${tls[@]}"
