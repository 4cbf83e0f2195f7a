#!/usr/bin/env bash
# Builds the web playground into build/web and serves it on 127.0.0.1 until Ctrl-C.
# usage: scripts/web.sh [--port N] [--no-serve]
#   --port N     listen on port N (default: a free port, printed)
#   --no-serve   only build
set -euo pipefail
cd "$(dirname "$0")/.."

port=0
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    --no-serve) serve=0; shift ;;
    -h|--help) sed -n '2,5p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port takes a number, not $port" >&2; exit 2 ;; esac

bash scripts/setup.sh clang lld python3
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DHAN_WEB=ON
cmake --build build -j "$(nproc)" --target web
ls -l build/web build/web/fonts
[ "$serve" = 1 ] || exit 0
echo "open the address below in a browser; Ctrl-C stops the server"
exec python3 scripts/web_serve.py build/web --port "$port"
