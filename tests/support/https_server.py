"""Local HTTPS server for tests.

Serves the routes in <dir>/routes.json, read anew for every request, so a test may change them
while the server runs:

    {"/bin/adb": {"status": 200, "body": base64,
                  "mode": "normal" | "slow" | "cut" | "trickle" | "delayed",
                  "piece": 2, "pause_ms": 500, "location": "https://..."}}

"slow" sends half the body and then nothing more; "cut" announces the whole length, sends half
and closes; "trickle" sends the body "piece" bytes at a time, each after "pause_ms"; "delayed"
sends the whole answer after "pause_ms". A path without a route answers 404. Connections stay
open between requests (HTTP/1.1). Every request is appended to <dir>/requests.jsonl with its path
and headers. Prints "PORT <n>" once listening; ends when its standard input closes. With
--plain it speaks plain HTTP, without TLS.
"""
import argparse
import base64
import http.server
import json
import os
import ssl
import sys
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--plain", action="store_true")
    opts = parser.parse_args()
    journal_lock = threading.Lock()
    routes_lock = threading.Lock()
    routes_seen = {"text": None, "routes": {}}

    def read_routes():
        # Parsed again only when the text changed: routes that hold many pictures would
        # otherwise make every request slow.
        with routes_lock:
            try:
                with open(os.path.join(opts.dir, "routes.json"), "rb") as f:
                    text = f.read()
                if text != routes_seen["text"]:
                    routes_seen["routes"] = json.loads(text)
                    routes_seen["text"] = text
            except (OSError, ValueError):
                routes_seen["text"], routes_seen["routes"] = None, {}
            return routes_seen["routes"]

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        # The head and the body go out as separate writes; with Nagle's algorithm the body would
        # wait for the client's delayed acknowledgement of the head, 40 ms on every answer.
        disable_nagle_algorithm = True

        def log_message(self, *args):
            pass

        def do_GET(self):
            with journal_lock, open(os.path.join(opts.dir, "requests.jsonl"), "a") as journal:
                journal.write(json.dumps({"path": self.path,
                                          "headers": [[k, v] for k, v in self.headers.items()]}) + "\n")
            route = read_routes().get(self.path)
            if route is None:
                self.send_error(404)
                return
            status = route.get("status", 200)
            # These answers have no body; one sent anyway would be read as the next answer.
            no_body = status in (204, 304)
            body = b"" if no_body else base64.b64decode(route.get("body", ""))
            mode = route.get("mode", "normal")
            pause = route.get("pause_ms", 0) / 1000
            if mode == "delayed":
                time.sleep(pause)
            self.send_response(status)
            if "location" in route:
                self.send_header("Location", route["location"])
            if not no_body:
                self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if mode in ("normal", "delayed"):
                self.wfile.write(body)
                return
            if mode == "trickle":
                piece = max(1, route.get("piece", 1))
                for start in range(0, len(body), piece):
                    time.sleep(pause)
                    self.wfile.write(body[start:start + piece])
                    self.wfile.flush()
                return
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            if mode == "slow":
                time.sleep(3600)
            self.close_connection = True

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if not opts.plain:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(opts.cert, opts.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)

    def watch_parent():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    print("PORT", server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
