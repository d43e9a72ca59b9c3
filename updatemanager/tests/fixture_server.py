#!/usr/bin/python3
"""Local update server for the updater's tests: loopback only, standard library only.

Serves the resources interface from a scenario file and installer files from a folder, with
faults chosen per request. Prints "PORT <n>" once listening. Stops when its standard input
closes (the test that started it has ended) or after --lifetime seconds.

Scenario file (JSON, read again on every request, so a test may change it between requests):
  {"routes": {"<decoded path>": {"status": 200, "json": {...}} | {"body": "text"} | {"body_size": n}},
   "faults": [{"path": "/dl/x.zip", "request": 2 | "from_request": 2, ...action...}]}
Actions of a fault (any combination):
  "drop_after": n        send n body bytes, then end the connection ("reset": true sends a reset)
  "flip_byte": offset    invert one byte of the file at that offset
  "serve": "name"        serve another file of the folder under this path (a changed file)
  "ignore_range": true   answer 200 with the whole file
  "status": code         answer this status ("body" text, "headers" added)
  "headers": {...}       extra header fields; "omit": ["Content-Length", ...] leaves fields out
  "no_content_length": true   no Content-Length; the body ends when the connection closes
  "slow": seconds        pause after each block of 1024 bytes
  "content_disposition": "attachment; filename=..."
  "hang_up": true        close the connection without an answer
Every request is one JSON line in the log: request line, headers, status, bytes sent, how the
body ended ("complete", "drop", "reset", "error"), the request's number for its path, and its
place among all requests as they arrived ("arrival"; lines are written as answers end, so a
request answered quickly may be logged before an earlier one).
"""

import argparse
import hashlib
import http.server
import json
import os
import socket
import ssl
import struct
import sys
import threading
import time
import urllib.parse

BLOCK = 1024


class Fixture:
    def __init__(self, args):
        self.root = args.root
        self.config_path = args.config
        self.log_path = args.log
        self.lock = threading.Lock()
        self.counts = {}
        self.arrivals = 0

    def config(self):
        try:
            with open(self.config_path, "r", encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def next_number(self, path):
        """The request's number for its path and its place among all requests."""
        with self.lock:
            self.counts[path] = self.counts.get(path, 0) + 1
            self.arrivals += 1
            return self.counts[path], self.arrivals

    def log(self, entry):
        line = json.dumps(entry, sort_keys=True)
        with self.lock:
            with open(self.log_path, "a", encoding="utf-8") as f:
                f.write(line + "\n")


def fault_for(config, path, number):
    fault = {}
    for candidate in config.get("faults", []):
        if candidate.get("path") != path:
            continue
        if "request" in candidate and candidate["request"] != number:
            continue
        if "from_request" in candidate and number < candidate["from_request"]:
            continue
        fault.update(candidate)
    return fault


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    fixture = None

    def log_message(self, *args):
        pass

    def setup(self):
        super().setup()
        if isinstance(self.request, ssl.SSLSocket):
            try:
                self.request.do_handshake()
            except (ssl.SSLError, OSError) as error:
                self.fixture.log({"tls_error": str(error)})
                self.close_connection = True
                raise

    def handle(self):
        try:
            super().handle()
        except (ConnectionError, ssl.SSLError, OSError):
            pass

    def do_GET(self):
        fixture = self.fixture
        raw_path = self.path.split("?", 1)[0]
        path = urllib.parse.unquote(raw_path)
        number, arrival = fixture.next_number(path)
        config = fixture.config()
        fault = fault_for(config, path, number)
        entry = {
            "request_line": self.requestline,
            "headers": {k: v for k, v in self.headers.items()},
            "path": path,
            "number": number,
            "arrival": arrival,
            "client_port": self.client_address[1],
        }
        if fault.get("hang_up"):
            self.close_connection = True
            entry.update({"status": 0, "bytes_sent": 0, "ended": "hang_up"})
            fixture.log(entry)
            return
        status, headers, body = self.answer(config, path, fault)
        entry["status"] = status
        sent, ended = self.send(status, headers, body, fault)
        entry["bytes_sent"] = sent
        entry["ended"] = ended
        fixture.log(entry)

    def answer(self, config, path, fault):
        headers = {}
        if "status" in fault:
            body = fault.get("body", "").encode("utf-8")
            headers.update(fault.get("headers", {}))
            return fault["status"], headers, body

        route = config.get("routes", {}).get(path)
        if route is not None:
            if "json" in route:
                body = json.dumps(route["json"]).encode("utf-8")
            elif "body_size" in route:
                body = b" " * route["body_size"]
            else:
                body = route.get("body", "").encode("utf-8")
            headers["Content-Type"] = "application/json"
            return route.get("status", 200), headers, body

        if path.startswith("/dl/"):
            name = fault.get("serve", path[len("/dl/"):])
            if "/" in name or name in ("", ".", ".."):
                return 404, {}, b"not found"
            try:
                with open(os.path.join(self.fixture.root, name), "rb") as f:
                    content = bytearray(f.read())
            except OSError:
                return 404, {}, b"not found"
            if "flip_byte" in fault and fault["flip_byte"] < len(content):
                content[fault["flip_byte"]] ^= 0xFF
            headers["ETag"] = '"' + hashlib.md5(bytes(content)).hexdigest() + '"'
            if "content_disposition" in fault:
                headers["Content-Disposition"] = fault["content_disposition"]
            requested = self.headers.get("Range")
            if requested and not fault.get("ignore_range"):
                start = parse_range_start(requested)
                if start is not None:
                    if start >= len(content):
                        headers["Content-Range"] = "bytes */%d" % len(content)
                        return 416, headers, b""
                    headers["Content-Range"] = "bytes %d-%d/%d" % (start, len(content) - 1, len(content))
                    return 206, headers, bytes(content[start:])
            return 200, headers, bytes(content)

        return 404, {}, b"not found"

    def send(self, status, headers, body, fault):
        self.send_response(status)
        headers = dict(headers)
        headers.update({k: v for k, v in fault.get("headers", {}).items() if "status" not in fault})
        omitted = set(fault.get("omit", []))
        no_length = fault.get("no_content_length", False)
        if not no_length and "Content-Length" not in omitted:
            headers["Content-Length"] = str(len(body))
        if no_length:
            headers["Connection"] = "close"
            self.close_connection = True
        for name, value in headers.items():
            if name not in omitted:
                self.send_header(name, value)
        self.end_headers()

        limit = fault.get("drop_after")
        slow = fault.get("slow", 0)
        block = BLOCK if slow else 64 * BLOCK
        sent = 0
        try:
            while sent < len(body):
                if limit is not None and sent >= limit:
                    break
                end = min(len(body), sent + block)
                if limit is not None:
                    end = min(end, limit)
                self.wfile.write(body[sent:end])
                self.wfile.flush()
                sent = end
                if slow:
                    time.sleep(slow)
        except OSError:
            self.close_connection = True
            return sent, "error"
        if limit is not None and sent < len(body):
            self.close_connection = True
            if fault.get("reset"):
                # A zero linger time makes the close send a reset; the socket closes only once
                # its stream objects are closed.
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                self.rfile.close()
                self.wfile.close()
                self.connection.close()
                return sent, "reset"
            try:
                self.connection.shutdown(socket.SHUT_WR)
            except OSError:
                pass
            return sent, "drop"
        return sent, "complete"


def parse_range_start(value):
    if not value.startswith("bytes=") or not value.endswith("-"):
        return None
    digits = value[len("bytes="):-1]
    return int(digits) if digits.isdigit() else None


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        pass  # broken connections are part of the scenarios


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--config", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--lifetime", type=float, default=600.0)
    args = parser.parse_args()

    Handler.fixture = Fixture(args)
    server = Server(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        # The handshake runs in the request's thread, so a refused one blocks nothing else.
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)

    def stop_when_parent_goes():
        try:
            sys.stdin.buffer.read()
        finally:
            os._exit(0)

    threading.Thread(target=stop_when_parent_goes, daemon=True).start()
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()

    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
