#!/usr/bin/env bash
# Builds the web site (scripts/build-web.sh: the app compiled to WebAssembly, the page and the
# package, in build-web/site) and serves it on localhost, printing the address to open. PORT
# sets the first port tried (default 8080). The folder is plain static files: any web server
# can host it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-web.sh
exec node scripts/serve-web.mjs build-web/site --port "${PORT:-8080}"
