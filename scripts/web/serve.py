#!/usr/bin/env python3
"""Serves the web build (build-web/) with Python's own HTTP server: the
right types for the game's files (application/wasm above all) and the
cross-origin isolation headers that the game's threads (shared memory) need.

    serve.py [--dir build-web] [--port 8080] [--bind 0.0.0.0] [--https] [--quiet]

A browser gives shared memory, service workers and notifications only to a
secure page: http://localhost on this machine, or --https (a self-signed
certificate made with openssl into DIR/.tls, which the phone asks to trust
once) for a phone on the same network."""
import argparse
import functools
import http.server
import os
import socket
import ssl
import subprocess
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".data": "application/octet-stream",
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".mp4": "video/mp4",
    ".ogg": "audio/ogg",
    ".wav": "audio/wav",
}


class GameHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    quiet = False

    def end_headers(self):
        # Cross-origin isolated: every file comes from this origin.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        # Always asked again (cheap: 304 when unchanged); the service worker
        # keeps the offline copy, so a new build is never hidden by a stale one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        if self.path.split("?", 1)[0] in ("/", "/index.html"):
            query = self.path.partition("?")[2]
            self.send_response(302)
            self.send_header("Location", "/houndline.html" + ("?" + query if query else ""))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        super().do_GET()

    def list_directory(self, path):
        self.send_error(404, "No listing")
        return None

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)


def certificate(folder):
    tls = os.path.join(folder, ".tls")
    cert, key = os.path.join(tls, "cert.pem"), os.path.join(tls, "key.pem")
    if not (os.path.exists(cert) and os.path.exists(key)):
        os.makedirs(tls, exist_ok=True)
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "365",
                        "-subj", "/CN=houndline-local", "-keyout", key, "-out", cert],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def addresses():
    """This machine's addresses on its networks, for a phone on the same one."""
    found = []
    try:
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.connect(("10.255.255.255", 1))  # no packet is sent; this picks the outgoing interface
        found.append(s.getsockname()[0])
        s.close()
    except OSError:
        pass
    return [a for a in found if not a.startswith("127.")]


def main():
    ap = argparse.ArgumentParser(description="Serve the web build on this machine and its network.")
    ap.add_argument("--dir", default="build-web")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--bind", default="0.0.0.0")
    ap.add_argument("--https", action="store_true", help="serve https with a self-signed certificate")
    ap.add_argument("--quiet", action="store_true", help="no line per request")
    args = ap.parse_args()
    folder = os.path.abspath(args.dir)
    if not os.path.exists(os.path.join(folder, "houndline.html")):
        print(f"serve-web: no {folder}/houndline.html: run make web first", file=sys.stderr)
        return 1
    GameHandler.quiet = args.quiet
    handler = functools.partial(GameHandler, directory=folder)
    http.server.ThreadingHTTPServer.allow_reuse_address = True
    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    except OSError as e:
        print(f"serve-web: cannot listen on {args.bind}:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    scheme = "http"
    if args.https:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*certificate(folder))
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    port = server.server_address[1]
    print(f"serve-web: {folder} on {scheme}://localhost:{port}/houndline.html", flush=True)
    for a in addresses():
        print(f"serve-web: from a phone on this network: {scheme}://{a}:{port}/houndline.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
