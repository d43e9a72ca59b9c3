#!/usr/bin/python3
"""Stand-in for the privileged install helper in tests: standard library only, runs nothing.

Listens on a Unix stream socket and answers the updater's frames (a 4-byte big-endian payload
length, then the payload, in which each text follows its own 4-byte big-endian length: source,
then message). Prints "READY" once listening; stops when its standard input closes.

Behaviour file (JSON, read again for every request):
  {"version": "1.0.0",          answer to "GETVERSION"
   "run": "ok",                 answer to "run <command line>"
   "answer": "normal" | "never" | "close" | "empty" | "oversized" | "bad_inner",
   "answer_to": "run"}          apply "answer" only to messages that begin so (default: all)
Every request is one JSON line in the log: the frame's bytes in hexadecimal, source, message,
the peer's pid/uid/gid (SO_PEERCRED) and, for "run", the MD5 of the file named by the command
line's last word (POSIX shell quoting), or null.
"""

import argparse
import hashlib
import json
import os
import shlex
import socket
import struct
import sys
import threading

MAX_FRAME = 65536


class Double:
    def __init__(self, args):
        self.behaviour_path = args.behaviour
        self.log_path = args.log
        self.lock = threading.Lock()
        self.count = 0

    def behaviour(self):
        try:
            with open(self.behaviour_path, "r", encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def log(self, entry):
        with self.lock:
            with open(self.log_path, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry, sort_keys=True) + "\n")

    def next_number(self):
        with self.lock:
            self.count += 1
            return self.count


def read_exact(conn, count):
    data = b""
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def text(payload, offset):
    if offset + 4 > len(payload):
        return None, offset
    (length,) = struct.unpack(">I", payload[offset:offset + 4])
    end = offset + 4 + length
    if end > len(payload):
        return None, offset
    return payload[offset + 4:end].decode("utf-8", "replace"), end


def md5_of_command(message):
    try:
        words = shlex.split(message[len("run "):])
    except ValueError:
        return None
    if not words or not os.path.isfile(words[-1]):
        return None
    with open(words[-1], "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


def serve(double, conn):
    creds = conn.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
    pid, uid, gid = struct.unpack("3i", creds)
    with conn:
        while True:
            header = read_exact(conn, 4)
            if header is None:
                return
            (length,) = struct.unpack(">I", header)
            payload = read_exact(conn, length) if length <= MAX_FRAME else None
            if payload is None:
                return
            source, offset = text(payload, 0)
            message, offset = text(payload, offset) if source is not None else (None, offset)
            number = double.next_number()
            entry = {"number": number, "raw": (header + payload).hex(), "source": source, "message": message,
                     "peer": {"pid": pid, "uid": uid, "gid": gid}, "md5": None}
            if message and message.startswith("run "):
                entry["md5"] = md5_of_command(message)
            double.log(entry)

            behaviour = double.behaviour()
            answer = behaviour.get("answer", "normal")
            if message is None or not message.startswith(behaviour.get("answer_to", "")):
                answer = "normal"
            if answer == "never":
                while conn.recv(4096):
                    pass
                return
            if answer == "close":
                return
            if answer == "empty":
                conn.sendall(struct.pack(">I", 0))
                continue
            if answer == "oversized":
                conn.sendall(struct.pack(">I", MAX_FRAME + 1))
                continue
            if answer == "bad_inner":
                conn.sendall(struct.pack(">II", 6, 100) + b"ok")
                continue
            if message == "GETVERSION":
                reply = behaviour.get("version", "1.0.0")
            elif message is not None and message.startswith("run "):
                reply = behaviour.get("run", "ok")
            else:
                reply = "unknown request"
            data = reply.encode("utf-8")
            conn.sendall(struct.pack(">II", len(data) + 4, len(data)) + data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--socket", required=True)
    parser.add_argument("--behaviour", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--lifetime", type=float, default=600.0)
    args = parser.parse_args()

    double = Double(args)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(args.socket)
    listener.listen(8)

    def stop_when_parent_goes():
        try:
            sys.stdin.buffer.read()
        finally:
            os._exit(0)

    threading.Thread(target=stop_when_parent_goes, daemon=True).start()
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    sys.stdout.write("READY\n")
    sys.stdout.flush()
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(double, conn), daemon=True).start()


if __name__ == "__main__":
    main()
