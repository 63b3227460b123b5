"""Local HTTPS server for tests.

Serves the routes in <dir>/routes.json, read anew for every request, so a test may change them
while the server runs:

    {"/bin/adb": {"status": 200, "body": base64,
                  "mode": "normal" | "slow" | "cut" | "trickle" | "delayed",
                  "piece": 2, "pause_ms": 500, "location": "https://..."}}

"slow" sends half the body and then nothing more; "cut" announces the whole length, sends half
and closes; "trickle" sends the body "piece" bytes at a time, each after "pause_ms"; "delayed"
sends the whole answer after "pause_ms". A path without a route answers 404. Connections stay
open between requests (HTTP/1.1), each served by a process of its own. Every request is
appended to <dir>/requests.jsonl with its path and headers. Prints "PORT <n>" once listening;
ends when its standard input closes. With --plain it speaks plain HTTP, without TLS.
"""
import argparse
import base64
import http.server
import json
import os
import socketserver
import ssl
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--plain", action="store_true")
    opts = parser.parse_args()
    routes_seen = {"text": None, "routes": {}}

    def read_routes():
        # Parsed again only when the text changed: routes that hold many pictures would
        # otherwise make every request slow.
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
            line = json.dumps({"path": self.path,
                               "headers": [[k, v] for k, v in self.headers.items()]}) + "\n"
            # One appending write per line: the processes of several connections never mix lines.
            journal = os.open(os.path.join(opts.dir, "requests.jsonl"),
                              os.O_WRONLY | os.O_APPEND | os.O_CREAT)
            try:
                os.write(journal, line.encode())
            finally:
                os.close(journal)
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

    def watch_parent():
        # Straight from the descriptor: a forked process may not share the parent's reader.
        while os.read(0, 4096):
            pass
        os._exit(0)

    class Server(socketserver.ForkingMixIn, http.server.HTTPServer):
        # Each connection has a process of its own, so clients that ask at once are answered at
        # once, not in turn by one interpreter. Stalled answers keep theirs for good, so the
        # default bound of 40 could stop the server accepting.
        max_children = 1000

        def finish_request(self, request, client_address):
            threading.Thread(target=watch_parent, daemon=True).start()
            if not opts.plain:
                try:
                    request.do_handshake()
                except OSError:
                    return  # a client that refused the certificate, as tests make them do
            super().finish_request(request, client_address)

    server = Server(("127.0.0.1", 0), Handler)
    if not opts.plain:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(opts.cert, opts.key)
        # The handshake runs in the connection's process, so a slow client holds up no other.
        server.socket = context.wrap_socket(server.socket, server_side=True,
                                            do_handshake_on_connect=False)

    threading.Thread(target=watch_parent, daemon=True).start()
    print("PORT", server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
