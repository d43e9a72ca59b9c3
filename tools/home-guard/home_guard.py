#!/usr/bin/env python3
"""Watches a folder tree and records every access to it: the tests run with a home folder
that must stay untouched, since each test program makes a private one of its own.

  home_guard.py watch FOLDER LOG
      watches FOLDER and every folder below it (also those made later), prints "ready" once
      they are all watched, then appends a line per access to LOG ("OPEN path", "CREATE path",
      ...) until it receives SIGTERM or SIGINT.
  home_guard.py report LOG
      prints what LOG holds, the first 50 paths with their kinds of access; exits 1 when it
      holds any.
"""
import ctypes
import os
import select
import signal
import struct
import sys

IN_ACCESS = 0x1
IN_MODIFY = 0x2
IN_ATTRIB = 0x4
IN_OPEN = 0x20
IN_MOVED_FROM = 0x40
IN_MOVED_TO = 0x80
IN_CREATE = 0x100
IN_DELETE = 0x200
IN_DELETE_SELF = 0x400
IN_MOVE_SELF = 0x800
IN_Q_OVERFLOW = 0x4000
IN_IGNORED = 0x8000
IN_ISDIR = 0x40000000
IN_NONBLOCK = 0o4000
IN_CLOEXEC = 0o2000000

NAMES = [(IN_ACCESS, "READ"), (IN_MODIFY, "WRITE"), (IN_ATTRIB, "ATTRIB"), (IN_OPEN, "OPEN"),
         (IN_MOVED_FROM, "MOVED_FROM"), (IN_MOVED_TO, "MOVED_TO"), (IN_CREATE, "CREATE"),
         (IN_DELETE, "DELETE"), (IN_DELETE_SELF, "DELETE_SELF"), (IN_MOVE_SELF, "MOVE_SELF"),
         (IN_Q_OVERFLOW, "OVERFLOW")]
MASK = (IN_ACCESS | IN_MODIFY | IN_ATTRIB | IN_OPEN | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE
        | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF)
HEADER = struct.Struct("iIII")

libc = ctypes.CDLL(None, use_errno=True)


def add_watch(fd, watched, path):
    wd = libc.inotify_add_watch(fd, os.fsencode(path), MASK)
    if wd < 0:
        raise OSError(ctypes.get_errno(), "inotify_add_watch", path)
    watched[wd] = path


def watch(folder, log_path):
    fd = libc.inotify_init1(IN_NONBLOCK | IN_CLOEXEC)
    if fd < 0:
        raise OSError(ctypes.get_errno(), "inotify_init1")
    # Listed before any watch exists, so that the walk itself is not recorded.
    folders = [root for root, _, _ in os.walk(folder)]
    watched = {}
    for path in folders:
        add_watch(fd, watched, path)
    stopping = []
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: stopping.append(True))
    print("ready", flush=True)
    with open(log_path, "a", encoding="utf-8") as log:
        while not stopping:
            try:
                select.select([fd], [], [], 0.2)
            except InterruptedError:
                pass
            record(fd, watched, folder, log)
        # What happened before the signal is queued already.
        record(fd, watched, folder, log)


def record(fd, watched, folder, log):
    """Writes the queued events to the log, watching each new folder."""
    while True:
        try:
            data = os.read(fd, 65536)
        except BlockingIOError:
            return
        offset = 0
        while offset < len(data):
            wd, mask, _, length = HEADER.unpack_from(data, offset)
            name = data[offset + HEADER.size:offset + HEADER.size + length].rstrip(b"\0")
            offset += HEADER.size + length
            if mask & IN_IGNORED:
                continue
            path = os.path.join(watched.get(wd, folder), os.fsdecode(name))
            kinds = "|".join(text for bit, text in NAMES if mask & bit)
            log.write(f"{kinds} {path}\n")
            if mask & IN_CREATE and mask & IN_ISDIR:
                watch_new_folder(fd, watched, path, log)
        log.flush()


def watch_new_folder(fd, watched, path, log):
    """Watches a folder made after the start and what was made in it before its watch."""
    try:
        add_watch(fd, watched, path)
        for root, folders, files in os.walk(path):
            for name in folders:
                add_watch(fd, watched, os.path.join(root, name))
            for name in folders + files:
                log.write(f"CREATE {os.path.join(root, name)}\n")
    except OSError:
        pass  # gone again


def report(log_path):
    accesses = {}
    with open(log_path, encoding="utf-8") as log:
        for line in log:
            kinds, _, path = line.rstrip("\n").partition(" ")
            accesses.setdefault(path, set()).update(kinds.split("|"))
    if not accesses:
        print("home folder untouched")
        return 0
    print(f"{len(accesses)} paths of the home folder were touched:")
    for path in sorted(accesses)[:50]:
        print(f"  {path}: {', '.join(sorted(accesses[path]))}")
    return 1


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "watch":
        watch(arguments[1], arguments[2])
        return 0
    if len(arguments) == 2 and arguments[0] == "report":
        return report(arguments[1])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
