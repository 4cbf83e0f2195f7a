#!/usr/bin/env python3
"""Serves a folder (the built playground) on 127.0.0.1 only, until ended.

usage: web_serve.py DIR [--port N] [--quiet]

Port 0 (the default) lets the system choose a free one. The first line printed is
"serving DIR at http://127.0.0.1:PORT/", so that a caller can read the port.
"""
import argparse
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    """Static files with the WebAssembly type, never cached, optionally silent."""

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".Fnt": "application/octet-stream",
    }
    quiet = False

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--quiet", action="store_true")
    options = parser.parse_args()
    PageHandler.quiet = options.quiet
    handler = functools.partial(PageHandler, directory=options.dir)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler)
    except OSError as error:
        sys.exit(f"web_serve: cannot listen on 127.0.0.1:{options.port}: {error.strerror}")
    print(f"serving {options.dir} at http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()


if __name__ == "__main__":
    main()
