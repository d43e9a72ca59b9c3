#!/usr/bin/python3
"""End-to-end runs of the built `updater` against the local update server (fixture_server.py)
and the install-helper double (install_helper_double.py). Every run gets a fresh HOME; the
product to relaunch is a fake that records its pid and arguments and exits with status 7, so a
matching pid and status prove that the updater replaced itself with it. Runs that stop at
"Install failed." (the window waits for the user) are ended by their pid once checked.
Needs an X display (the runs without one unset or change DISPLAY themselves). Prints one line per
scenario and "N passed, N failed, N skipped".
"""

import argparse
import ctypes
import ctypes.util
import hashlib
import io
import json
import os
import pwd
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import traceback
import zipfile

SKU = "tolva"
RESOURCES = "/api/resources/soft/%s/linux/latest" % SKU
PRODUCT_STATUS = 7
RELAUNCH_ARGS = ["a b", 'say "hi"', "", "it's", "$HOME `x`", "--server"]

ARGS = None


class Failure(Exception):
    pass


class Skipped(Exception):
    """A scenario that cannot run here, with the reason."""


def check(condition, text):
    if not condition:
        raise Failure(text)


def zip_bytes(entries):
    """entries: (name, bytes) or (name, bytes, unix mode)."""
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as archive:
        for entry in entries:
            info = zipfile.ZipInfo(entry[0])
            info.create_system = 3
            info.external_attr = (entry[2] if len(entry) > 2 else 0o100644) << 16
            archive.writestr(info, entry[1])
    return data.getvalue()


def wait_for(predicate, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if predicate():
            return True
        time.sleep(0.05)
    return predicate()


class Child:
    """A test tool started with a pipe on its standard input: it stops when the pipe closes."""

    def __init__(self, args):
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.first_line = self.process.stdout.readline().strip()

    def stop(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class TextProperty(ctypes.Structure):
    _fields_ = [("value", ctypes.c_void_p), ("encoding", ctypes.c_ulong), ("format", ctypes.c_int),
                ("nitems", ctypes.c_ulong)]


X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class Pointer:
    """Clicks in a top-level window of the X display through the XTEST extension. The toolkit
    makes a window anew when it changes its stacking, so a window is found again for each click
    and a window that went meanwhile is no error."""

    def __init__(self):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        window = ctypes.c_ulong
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = window
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XQueryTree.argtypes = [ctypes.c_void_p, window, ctypes.POINTER(window), ctypes.POINTER(window),
                                        ctypes.POINTER(ctypes.POINTER(window)), ctypes.POINTER(ctypes.c_uint)]
        self.x11.XGetWMName.argtypes = [ctypes.c_void_p, window, ctypes.POINTER(TextProperty)]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, window, window, ctypes.c_int, ctypes.c_int,
                                                   ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                                   ctypes.POINTER(window)]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.x11.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
        self.x11.XSetErrorHandler.restype = ctypes.c_void_p
        self.ignore_errors = X_ERROR_HANDLER(lambda display, event: 0)
        self.x11.XSetErrorHandler(self.ignore_errors)
        self.display = self.x11.XOpenDisplay(None)
        check(self.display, "cannot open the X display")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def close(self):
        self.x11.XCloseDisplay(self.display)

    def find(self, title):
        """The top-level window of that title, or None."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x11.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return None
        found = None
        for i in range(count.value):
            # The title is UTF-8 text, which XFetchName does not return.
            name = TextProperty()
            if self.x11.XGetWMName(self.display, children[i], ctypes.byref(name)) and name.value:
                if ctypes.string_at(name.value, name.nitems).decode(errors="replace") == title:
                    found = children[i]
                self.x11.XFree(name.value)
        if children:
            self.x11.XFree(children)
        return found

    def click(self, title, x, y):
        """A left click at (x, y) of the window of that title; false when there is none."""
        window = self.find(title)
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if window is None or not self.x11.XTranslateCoordinates(self.display, window, self.root, x, y,
                                                                 ctypes.byref(rx), ctypes.byref(ry),
                                                                 ctypes.byref(child)):
            return False
        self.xtst.XTestFakeMotionEvent(self.display, -1, rx.value, ry.value, 0)
        self.x11.XSync(self.display, 0)
        time.sleep(0.1)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XSync(self.display, 0)
        return True


# The updater's window and the centres of its two buttons (300 x 100, no title bar of its own).
WINDOW_TITLE = "Auto Update"
LAUNCH_INSTALLER = (75, 63)
QUIT = (225, 63)


class Scenario:
    """The folders, servers and helper of one run."""

    def __init__(self, name, home_name="home", tls=None, helper=True):
        self.name = name
        self.root = tempfile.mkdtemp(prefix="updater-e2e-")
        self.home = os.path.join(self.root, home_name)
        os.makedirs(self.home)
        self.served = os.path.join(self.root, "served")
        os.makedirs(self.served)
        self.scenario = os.path.join(self.root, "scenario.json")
        self.server_log = os.path.join(self.root, "requests.jsonl")
        self.write_json(self.scenario, {})
        args = [sys.executable, ARGS.fixture, "--root", self.served, "--config", self.scenario, "--log",
                self.server_log]
        self.secure = tls is not None
        if tls:
            args += ["--cert", os.path.join(ARGS.pki_dir, tls + ".pem"), "--key", os.path.join(ARGS.pki_dir, tls + ".key")]
        self.server = Child(args)
        check(self.server.first_line.startswith("PORT "), "the fixture server did not start")
        self.port = int(self.server.first_line[5:])
        self.socket = os.path.join(self.root, "helper.sock")
        self.helper = None
        self.behaviour = os.path.join(self.root, "behaviour.json")
        self.helper_log = os.path.join(self.root, "helper.jsonl")
        self.write_json(self.behaviour, {})
        if helper:
            self.helper = Child([sys.executable, ARGS.helper, "--socket", self.socket, "--behaviour", self.behaviour,
                                 "--log", self.helper_log])
            check(self.helper.first_line == "READY", "the helper double did not start")
        # The product to start again: a folder and a name with spaces.
        folder = os.path.join(self.root, "My Product")
        os.makedirs(folder)
        self.product = os.path.join(folder, "run product")
        self.record = os.path.join(self.root, "product-record")
        with open(self.product, "w") as f:
            f.write("#!/bin/sh\n{ printf '%%s\\n' \"$$\"; for a in \"$@\"; do printf '%%s\\0' \"$a\"; done; } > '%s'\n"
                    "exit %d\n" % (self.record, PRODUCT_STATUS))
        os.chmod(self.product, 0o755)
        self.process = None
        self.output = None
        self.output_path = os.path.join(self.root, "stdout.txt")

    @staticmethod
    def write_json(path, value):
        with open(path + ".new", "w") as f:
            json.dump(value, f)
        os.replace(path + ".new", path)

    def base_url(self):
        return ("https://localhost:%d" if self.secure else "http://127.0.0.1:%d") % self.port

    def serve(self, name, content, faults=None, extra=None, answer=None):
        with open(os.path.join(self.served, name), "wb") as f:
            f.write(content)
        entry = {"product_sku": SKU, "version": "2.0", "resources_site_link": "x",
                 "permalink": self.base_url() + "/dl/" + name, "size": len(content),
                 "checksum": hashlib.md5(content).hexdigest()}
        entry.update(extra or {})
        route = answer if answer is not None else {"json": {"resources": [entry]}}
        self.write_json(self.scenario, {"faults": faults or [], "routes": {RESOURCES: route}})
        return entry

    def behave(self, value):
        self.write_json(self.behaviour, value)

    def start(self, args=None, env=None, wrapper=None):
        """env: variables to set, or to remove when None; wrapper: a command line the updater's
        runs under (it must end by executing the rest of its arguments in the same process)."""
        environment = dict(os.environ)
        environment["HOME"] = self.home
        environment["CORVANE_INSTALL_HELPER_SOCKET"] = self.socket
        if ARGS.pki_dir:
            environment["SSL_CERT_FILE"] = os.path.join(ARGS.pki_dir, "test-ca.pem")
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        if args is None:
            args = ["--product-sku", SKU, "--server", self.base_url(), "--", self.product] + RELAUNCH_ARGS
        if self.output and not self.output.closed:
            self.output.close()
        self.output = open(self.output_path, "w")
        self.process = subprocess.Popen((wrapper or []) + [ARGS.updater] + args, stdout=self.output,
                                        stderr=subprocess.STDOUT, env=environment, cwd=self.root)
        return self.process

    def finish(self, seconds=60):
        try:
            status = self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure("the updater did not end in %d s; output:\n%s" % (seconds, self.stdout()))
        return status

    def stdout(self):
        with open(self.output_path, "r", errors="replace") as f:
            return f.read()

    def requests(self, path=None):
        entries = []
        if os.path.exists(self.server_log):
            with open(self.server_log) as f:
                entries = [json.loads(line) for line in f if line.strip()]
        return [e for e in entries if "request_line" in e and (path is None or e["path"] == path)]

    def helper_frames(self):
        if not os.path.exists(self.helper_log):
            return []
        with open(self.helper_log) as f:
            return [json.loads(line) for line in f if line.strip()]

    def run_frames(self):
        return [f for f in self.helper_frames() if (f.get("message") or "").startswith("run ")]

    def relaunched(self, status):
        """The product was started in place of the updater with the arguments as given."""
        check(status == PRODUCT_STATUS, "exit status %s, not the product's %d; output:\n%s"
              % (status, PRODUCT_STATUS, self.stdout()))
        with open(self.record, "rb") as f:
            data = f.read()
        pid, _, rest = data.partition(b"\n")
        check(int(pid) == self.process.pid, "the product ran in another process")
        words = [w.decode() for w in rest.split(b"\0")[:-1]]
        check(words == RELAUNCH_ARGS, "relaunch arguments %r" % words)

    def not_relaunched(self, status, expected=0):
        check(status == expected, "exit status %s, expected %d; output:\n%s" % (status, expected, self.stdout()))
        check(not os.path.exists(self.record), "the product was started")

    def wait_in_install_failed(self, marker):
        """The run stops at "Install failed." and waits for the user: checked, then ended by pid."""
        check(wait_for(lambda: marker in self.stdout() or self.process.poll() is not None, 60),
              "no %r in the output:\n%s" % (marker, self.stdout()))
        time.sleep(1.0)
        check(self.process.poll() is None, "the updater ended instead of waiting; output:\n" + self.stdout())
        os.kill(self.process.pid, 9)
        self.process.wait()
        check(not os.path.exists(self.record), "the product was started")

    def downloads(self, *parts):
        """A path in the updater's own folder under the user's Downloads."""
        return os.path.join(self.home, "Downloads", "Corvane updates", *parts)

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.output:
            self.output.close()
        self.server.stop()
        if self.helper:
            self.helper.stop()
        if not ARGS.keep:
            shutil.rmtree(self.root, ignore_errors=True)


def readme_zip():
    return zip_bytes([("Tolva/readme.txt", b"version 2.0"), ("Tolva/bin/tool", b"#!/bin/sh\n", 0o104777)])


# ---------------------------------------------------------------------------------------------
# Scenarios

def usage(s):
    for args in ([], ["--product-sku"], ["--product-sku", ""], ["--server", "--product-sku", SKU]):
        s.start(args)
        status = s.finish(30)
        check(status == 1, "status %s for %r" % (status, args))
        check(s.stdout().startswith("Usage: updater --product-sku SKU [-- RELAUNCH_ARG [RELAUNCH_ARG ...]]\n"
                                    "Example: updater --product-sku myproduct -- "
                                    "\"/Application/Corvane/My Product.app\" myarg1 myarg2\n"),
              "usage text: %r" % s.stdout())
    check(not s.requests(), "a usage error asked the server")


def request_line(s):
    s.serve("tolva.zip", readme_zip(), answer={"json": {"resources": []}})
    s.not_relaunched(s.finish_after_start(), 1)
    requests = s.requests(RESOURCES)
    check(len(requests) == 1, "%d resources requests" % len(requests))
    check(requests[0]["request_line"] == "GET %s HTTP/1.1" % RESOURCES, requests[0]["request_line"])


def unusable_answers(s):
    for answer in ({"status": 500, "body": "oops"}, {"body": "{not json"}, {"json": {"resources": "none"}},
                   {"json": {"resources": [{"product_sku": SKU, "version": "2.0"}]}}):
        s.serve("tolva.zip", readme_zip(), answer=answer)
        s.start()
        s.not_relaunched(s.finish(30), 1)
    check(not s.requests("/dl/tolva.zip"), "an installer was downloaded")


def zip_road(s):
    s.serve("tolva.zip", readme_zip())
    s.relaunched(s.finish_after_start())
    with open(s.downloads("Tolva", "readme.txt"), "rb") as f:
        check(f.read() == b"version 2.0", "unpacked file")
    mode = os.stat(s.downloads("Tolva", "bin", "tool")).st_mode
    check(not mode & (stat.S_ISUID | stat.S_IWOTH), "mode %o kept set-user-id or world-write" % mode)
    check(not os.path.exists(s.downloads("tolva.zip")), "the installer was kept")
    check(not s.helper_frames(), "a zip went to the helper")


def relaunch_edges(s):
    s.serve("tolva.zip", readme_zip())
    # "--" without a program: a completed installation starts nothing, status 0.
    s.start(["--product-sku", SKU, "--server", s.base_url(), "--"])
    s.not_relaunched(s.finish(60), 0)
    check(os.path.exists(s.downloads("Tolva", "readme.txt")), "not installed")
    # A program that cannot be executed: status 1.
    shutil.rmtree(s.downloads("Tolva"))
    s.start(["--product-sku", SKU, "--server", s.base_url(), "--", os.path.join(s.root, "absent program"), "x"])
    s.not_relaunched(s.finish(60), 1)
    check(os.path.exists(s.downloads("Tolva", "readme.txt")), "not installed")


def deb_ok(s):
    content = b"package 2.0"
    s.serve("tolva.deb", content)
    s.relaunched(s.finish_after_start())
    runs = s.run_frames()
    check(len(runs) == 1, "%d run frames" % len(runs))
    path = os.path.abspath(s.downloads("tolva.deb"))
    expected = "run /usr/bin/dpkg --install '" + path.replace("'", "'\\''") + "'"
    check(runs[0]["message"] == expected, "run frame %r" % runs[0]["message"])
    check(runs[0]["md5"] == hashlib.md5(content).hexdigest(), "the helper saw other bytes")
    check(runs[0]["source"] == "updater", "source %r" % runs[0]["source"])
    check(runs[0]["peer"]["pid"] == s.process.pid, "frame from another process")


def deb_quote_in_home(s):
    deb_ok(s)


def deb_error(s):
    s.serve("tolva.deb", b"package 2.0")
    s.behave({"run": "dpkg: error processing archive"})
    s.start()
    s.wait_in_install_failed("Error during install of")
    check(len(s.run_frames()) == 1, "the command was sent again")


def deb_wrong_version(s):
    s.serve("tolva.deb", b"package 2.0")
    s.behave({"version": "9.9"})
    s.start()
    s.wait_in_install_failed("cannot be installed from here")
    check(not s.run_frames(), "a helper of another version got the command")


def deb_no_helper(s):
    s.serve("tolva.deb", b"package 2.0")
    s.start()
    s.wait_in_install_failed("cannot be installed from here")


def deb_manual(s):
    """The silent install fails; "Launch Installer" hands the package to a desktop opener that,
    like the real one, returns at once and leaves the reading to an installer of its own."""
    content = b"package 2.0"
    s.serve("tolva.deb", content)
    s.behave({"run": "dpkg: error processing archive"})
    tools = os.path.join(s.root, "tools")
    os.makedirs(tools)
    opened = os.path.join(s.root, "opened")
    read = os.path.join(s.root, "read by the installer")
    with open(os.path.join(tools, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n"
                "( sleep 2; if cat -- \"$1\" > '%s.part'; then mv '%s.part' '%s'; else : > '%s.missing'; fi )"
                " < /dev/null > /dev/null 2>&1 &\nexit 0\n" % (opened, read, read, read, read))
    os.chmod(os.path.join(tools, "xdg-open"), 0o755)
    s.start(env={"PATH": tools + os.pathsep + os.environ.get("PATH", "")})
    check(wait_for(lambda: "Error during install of" in s.stdout() or s.process.poll() is not None, 60),
          "no failed silent install; output:\n" + s.stdout())
    pointer = Pointer()
    try:
        # The buttons appear on the window's next pass: click until the opener is called.
        for _ in range(10):
            if pointer.click(WINDOW_TITLE, *LAUNCH_INSTALLER) and wait_for(lambda: os.path.exists(opened), 2):
                break
            time.sleep(0.2)
        check(os.path.exists(opened), "the opener was not called")
        with open(opened) as f:
            given = f.read()
        check(given == os.path.abspath(s.downloads("tolva.deb")) + "\n", "opened %r" % given)
        check(wait_for(lambda: os.path.exists(read) or os.path.exists(read + ".missing"), 30),
              "the desktop's installer never read")
        check(os.path.exists(read), "the package was gone when the desktop's installer read it")
        with open(read, "rb") as f:
            check(f.read() == content, "the desktop's installer read other bytes")
        check(s.process.poll() is None, "the updater ended while the desktop's installer ran; output:\n"
              + s.stdout())
        check(not os.path.exists(s.record), "the product was started before anything was installed")
        check(os.path.exists(s.downloads("tolva.deb.confirm")), "the confirm file was removed")
        # "Quit" ends the program without starting the product; the package stays.
        check(pointer.click(WINDOW_TITLE, *QUIT), "no updater window")
        s.not_relaunched(s.finish(30), 0)
        check(os.path.exists(s.downloads("tolva.deb")), "the package was removed at the end")
    finally:
        pointer.close()
    check(len(s.run_frames()) == 1, "%d run frames" % len(s.run_frames()))


def kept_after_manual(s):
    """The next start after a manual install installs the package it kept, without a download."""
    deb_manual(s)
    s.behave({})
    s.start()
    s.relaunched(s.finish(60))
    check(len(s.requests("/dl/tolva.deb")) == 1, "the kept package was downloaded again")
    runs = s.run_frames()
    check(len(runs) == 2, "%d run frames" % len(runs))
    check(runs[1]["md5"] == hashlib.md5(b"package 2.0").hexdigest(), "the helper saw other bytes")
    check(not os.path.exists(s.downloads("tolva.deb")), "the installed package was kept")


def write_confirm(path, content, checksum):
    with open(path, "wb") as f:
        f.write(content)
    with open(path + ".confirm", "w") as f:
        json.dump({"size": str(len(content)), "checksum": checksum, "extension": ".deb"}, f)


def kept_but_not_latest(s):
    """A kept package that is not the server's latest release, byte for byte, is downloaded again
    and only the server's bytes are installed."""
    content = b"package 2.0"
    cases = [("an earlier release with its own confirm file", b"package 1.0", hashlib.md5(b"package 1.0").hexdigest()),
             ("changed since its download, of the same size", b"packagE 2.0", hashlib.md5(content).hexdigest())]
    os.makedirs(s.downloads())
    for number, (name, kept, checksum) in enumerate(cases, 1):
        s.serve("tolva.deb", content)
        write_confirm(s.downloads("tolva.deb"), kept, checksum)
        if os.path.exists(s.record):
            os.remove(s.record)
        s.start()
        s.relaunched(s.finish(60))
        check(len(s.requests("/dl/tolva.deb")) == number, "%s: not downloaded again" % name)
        runs = s.run_frames()
        check(len(runs) == number and runs[-1]["md5"] == hashlib.md5(content).hexdigest(),
              "%s: the helper saw other bytes" % name)


def resumes_to_the_limit(s):
    content = zip_bytes([("Tolva/data.bin", os.urandom(60000))])
    s.serve("tolva.zip", content, faults=[{"path": "/dl/tolva.zip", "drop_after": 1500}])
    s.start()
    s.not_relaunched(s.finish(60))
    downloads = s.requests("/dl/tolva.zip")
    check(len(downloads) == 6, "%d downloads (one and five resumes expected)" % len(downloads))
    check(all("Range" in d["headers"] for d in downloads[1:]), "a resume without a range")
    check(not os.path.exists(s.downloads("Tolva")), "something was installed")


def kill_during_download(s):
    """Serves a release slowly and kills the updater once part of it is on disk; returns the
    release's bytes."""
    content = zip_bytes([("Tolva/data.bin", os.urandom(200000))])
    s.serve("tolva.zip", content, faults=[{"path": "/dl/tolva.zip", "request": 1, "slow": 0.05}])
    s.start()
    check(wait_for(lambda: os.path.exists(s.downloads("tolva.zip")) and
                   os.path.getsize(s.downloads("tolva.zip")) > 4096, 30), "no partial file")
    os.kill(s.process.pid, 9)
    s.process.wait()
    return content


def killed_then_again(s):
    content = kill_during_download(s)
    check(not os.path.exists(s.downloads("Tolva")), "installed while killed")
    s.start()
    s.relaunched(s.finish(60))
    with zipfile.ZipFile(io.BytesIO(content)) as archive:
        expected = archive.read("Tolva/data.bin")
    with open(s.downloads("Tolva", "data.bin"), "rb") as f:
        check(f.read() == expected, "unpacked bytes")


def killed_then_another_release(s):
    """A download killed half-way, then a release of another name: the next run removes the
    killed run's partial file and its mark, and installs the new release."""
    kill_during_download(s)
    marks = [name for name in os.listdir(s.downloads()) if name.startswith(".tolva.zip.download-")]
    check(len(marks) == 1, "marks of the killed download: %r" % marks)
    s.serve("tolva-2.1.zip", readme_zip(), extra={"version": "2.1"})
    s.relaunched(s.finish_after_start())
    left = sorted(name for name in os.listdir(s.downloads()) if name.startswith((".tolva", "tolva")))
    check(left == [], "left in the folder: %r" % left)
    with open(s.downloads("Tolva", "readme.txt"), "rb") as f:
        check(f.read() == b"version 2.0", "unpacked file")


def flipped_byte(s):
    s.serve("tolva.deb", b"package 2.0 " * 100, faults=[{"path": "/dl/tolva.deb", "flip_byte": 5}])
    s.start()
    s.not_relaunched(s.finish(60))
    check(not s.helper_frames(), "the helper was asked")


def changed_file(s):
    with open(os.path.join(s.served, "other.deb"), "wb") as f:
        f.write(b"other package")
    s.serve("tolva.deb", b"package 2.0 " * 100, faults=[{"path": "/dl/tolva.deb", "serve": "other.deb"}])
    s.start()
    s.not_relaunched(s.finish(60))
    check(not s.helper_frames(), "the helper was asked")


def tls_road(s):
    s.serve("tolva.zip", readme_zip())
    s.relaunched(s.finish_after_start())
    check(s.requests("/dl/tolva.zip"), "no download over TLS")


def tls_wrong_name(s):
    s.serve("tolva.zip", readme_zip())
    s.start()
    s.not_relaunched(s.finish(30), 1)
    check(not s.requests(), "a request passed a certificate of another name")


def hostile_zip(s):
    content = zip_bytes([("Tolva/fine.txt", b"fine"), ("../outside.txt", b"evil"),
                         ("Tolva/link", b"/etc/passwd", 0o120777)])
    s.serve("tolva.zip", content)
    s.start()
    s.wait_in_install_failed("Failed to unzip")
    check(not os.path.exists(os.path.join(s.home, "outside.txt")), "a file outside the target")
    check(not os.path.lexists(s.downloads("Tolva")), "the target was touched")


def redirect(s):
    s.serve("tolva.zip", readme_zip(), faults=[{"path": "/dl/tolva.zip", "status": 302,
                                                "headers": {"Location": "/dl/elsewhere.zip"}}])
    s.start()
    s.not_relaunched(s.finish(60))
    check(not s.requests("/dl/elsewhere.zip"), "the redirect was followed")


def no_content_length(s):
    s.serve("tolva.zip", readme_zip(), faults=[{"path": "/dl/tolva.zip", "no_content_length": True}])
    s.relaunched(s.finish_after_start())


def unserved_display():
    """A display number that no X server serves here."""
    for number in range(4000 + os.getpid() % 1000, 6000):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
            return ":%d" % number
    raise Failure("no free display number")


def refused_before_any_request(s, status, words):
    check(status == 1, "exit status %s, expected 1; output:\n%s" % (status, s.stdout()))
    check(words in s.stdout(), "no %r in the output:\n%s" % (words, s.stdout()))
    check("nothing was downloaded" in s.stdout(), "the message does not say nothing was done:\n" + s.stdout())
    check(not s.requests(), "the server was asked %d times" % len(s.requests()))
    check(not os.path.exists(s.record), "the product was started")


def no_display(s):
    """Without a display the updater cannot show its window: it says so and ends with status 1
    before asking the server anything, instead of crashing once the download has started."""
    s.serve("tolva.zip", readme_zip())
    for display, words in ((None, "DISPLAY is not set"), ("", "DISPLAY is not set"),
                           (unserved_display(), "cannot be opened")):
        s.start(env={"DISPLAY": display})
        refused_before_any_request(s, s.finish(60), words)
        check(not os.path.exists(os.path.join(s.home, "Downloads")), "Downloads made without a display")


def tree_of(folder):
    """Every path below a folder (empty when it does not exist)."""
    paths = set()
    for root, folders, files in os.walk(folder):
        paths.update(os.path.join(root, name) for name in folders + files)
    return paths


class FakePasswordDatabase:
    """Runs the updater in a mount namespace of its own where /etc/passwd gives this user the home
    given, so that a HOME the updater cannot use leads it to a test folder and never to the
    real home. Needs the rights to make the namespace (root)."""

    def __init__(self, s, home):
        self.path = os.path.join(s.root, "passwd")
        entry = pwd.getpwuid(os.getuid())
        with open(self.path, "w") as f:
            f.write("%s:x:%d:%d:%s:%s:%s\n" % (entry.pw_name, entry.pw_uid, entry.pw_gid, entry.pw_gecos, home,
                                               entry.pw_shell))
        self.wrapper = ["unshare", "--mount", "--propagation", "private", "--", "/bin/sh", "-c",
                        'mount --bind "$0" /etc/passwd && exec "$@"', self.path]

    @staticmethod
    def usable():
        if os.getuid() != 0:
            return "making a mount namespace needs root"
        if subprocess.run(["unshare", "--mount", "--propagation", "private", "--", "true"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
            return "unshare --mount is refused here"
        return None


def unusable_homes(s):
    """An empty, relative or missing HOME: the updater takes the password database's home, and
    writes nothing at the root of the file system or in the working folder."""
    reason = FakePasswordDatabase.usable()
    if reason:
        raise Skipped(reason)
    s.serve("tolva.zip", readme_zip())
    root_downloads = tree_of("/Downloads")
    for name, home in (("empty", ""), ("relative", "relhome"), ("unset", None), ("tilde", "~")):
        database = FakePasswordDatabase(s, s.home)
        shutil.rmtree(os.path.join(s.home, "Downloads"), ignore_errors=True)
        if os.path.exists(s.record):
            os.remove(s.record)
        before = tree_of(s.root) - tree_of(s.home)
        s.start(env={"HOME": home}, wrapper=database.wrapper)
        status = s.finish(60)
        try:
            s.relaunched(status)
        except Failure as failure:
            raise Failure("HOME %s: %s" % (name, failure))
        check(os.path.exists(s.downloads("Tolva", "readme.txt")), "HOME %s: not installed in the home" % name)
        made = (tree_of(s.root) - tree_of(s.home)) - before - {s.record, s.output_path, s.server_log}
        check(not made, "HOME %s: written in the working folder: %s" % (name, sorted(made)))
        check(tree_of("/Downloads") == root_downloads, "HOME %s: written in /Downloads" % name)


def no_home_at_all(s):
    """No usable HOME and no usable home in the password database: a clear message, status 1,
    nothing asked or written."""
    reason = FakePasswordDatabase.usable()
    if reason:
        raise Skipped(reason)
    s.serve("tolva.zip", readme_zip())
    root_downloads = tree_of("/Downloads")
    # No entry at all is no case to try: the system's name service may make one up for root, with
    # the real home.
    for name, database_home in (("an empty home", ""), ("a relative home", "relpw")):
        database = FakePasswordDatabase(s, database_home)
        before = tree_of(s.root)
        s.start(env={"HOME": None}, wrapper=database.wrapper)
        try:
            refused_before_any_request(s, s.finish(60), "no home folder")
        except Failure as failure:
            raise Failure("password database with %s: %s" % (name, failure))
        made = tree_of(s.root) - before - {s.output_path}
        check(not made, "%s: written in the working folder: %s" % (name, sorted(made)))
        check(tree_of("/Downloads") == root_downloads, "%s: written in /Downloads" % name)


def process_mark(pid):
    """The mark a process leaves on its work: pid and start time, as in /proc/<pid>/stat."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rpartition(")")[2].split()
    return "%d-%s" % (pid, fields[19])


def staging_leftovers(s):
    """Staging folders of unpacks whose process ended (killed earlier runs, an earlier version's)
    are removed at the next start; a running one's stays; the package installs whole."""
    ended = subprocess.Popen(["sleep", "30"])
    ended_mark = process_mark(ended.pid)
    ended.kill()
    ended.wait()
    running_mark = process_mark(os.getpid())
    pid, start = running_mark.split("-")
    reused_mark = "%s-%d" % (pid, int(start) + 1)
    folders = {".unpack-%s-Ab12Cd" % ended_mark: True, ".unpack-Ef34Gh": True,
               ".unpack-%s-Ij56Kl" % reused_mark: True, ".unpack-%s-Mn78Op" % running_mark: False}
    for name in folders:
        os.makedirs(s.downloads(name, "Tolva"))
        with open(s.downloads(name, "Tolva", "readme.txt"), "wb") as f:
            f.write(b"half written")
    s.serve("tolva.zip", readme_zip())
    s.relaunched(s.finish_after_start())
    for name, removed in folders.items():
        check(os.path.exists(s.downloads(name)) != removed, "%s: %s" % (name, "left" if removed else "removed"))
    with open(s.downloads("Tolva", "readme.txt"), "rb") as f:
        check(f.read() == b"version 2.0", "unpacked file")


def finish_after_start(self, seconds=60):
    self.start()
    return self.finish(seconds)


Scenario.finish_after_start = finish_after_start

SCENARIOS = [
    ("usage", usage, {}),
    ("request line", request_line, {}),
    ("unusable answers", unusable_answers, {}),
    ("zip road, relaunch arguments with spaces, quotes and an empty one", zip_road, {}),
    ("relaunch without a program, and of a missing one", relaunch_edges, {}),
    ("deb road, helper says ok", deb_ok, {}),
    ("deb road, helper reports an error", deb_error, {}),
    ("deb road, helper of another version", deb_wrong_version, {}),
    ("deb road, no helper", deb_no_helper, {"helper": False}),
    ("deb road, manual install through an opener that returns at once", deb_manual, {}),
    ("deb road, quote in HOME", deb_quote_in_home, {"home_name": "it's a \"home\" $x `y`\nz"}),
    ("kept package of a manual install installed at the next start without a download", kept_after_manual, {}),
    ("kept package that is not the latest release downloaded again", kept_but_not_latest, {}),
    ("resumes up to the limit", resumes_to_the_limit, {}),
    ("killed mid-download, then run again", killed_then_again, {}),
    ("killed mid-download, then a release of another name", killed_then_another_release, {}),
    ("flipped byte", flipped_byte, {}),
    ("changed file", changed_file, {}),
    ("TLS", tls_road, {"tls": "server"}),
    ("TLS, certificate of another name", tls_wrong_name, {"tls": "wrong-name"}),
    ("hostile zip", hostile_zip, {}),
    ("redirect", redirect, {}),
    ("no Content-Length", no_content_length, {}),
    ("no display: DISPLAY unset, empty or naming a display nobody serves", no_display, {}),
    ("HOME empty, relative, unset or \"~\": the password database's home", unusable_homes, {}),
    ("no home in HOME nor in the password database", no_home_at_all, {}),
    ("staging folders of ended unpacks removed at the next start", staging_leftovers, {}),
]


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--updater", required=True)
    parser.add_argument("--fixture", required=True)
    parser.add_argument("--helper", required=True)
    parser.add_argument("--make-pki", required=True)
    parser.add_argument("--only", help="run the scenarios whose name contains this")
    parser.add_argument("--keep", action="store_true", help="keep the scenario folders")
    ARGS = parser.parse_args()
    for name in ("updater", "fixture", "helper", "make_pki"):
        setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    check(os.environ.get("DISPLAY"), "no X display: run under xvfb-run")

    pki = tempfile.mkdtemp(prefix="updater-e2e-pki-")
    subprocess.run(["bash", ARGS.make_pki, pki], check=True)
    ARGS.pki_dir = pki
    passed = failed = skipped = 0
    try:
        for name, body, options in SCENARIOS:
            if ARGS.only and ARGS.only not in name:
                continue
            scenario = None
            try:
                scenario = Scenario(name, **options)
                body(scenario)
                passed += 1
                print("PASS %s" % name, flush=True)
            except Skipped as reason:
                skipped += 1
                print("SKIP %s: %s" % (name, reason), flush=True)
            except Exception as error:  # every scenario runs, whatever the others do
                failed += 1
                text = str(error) if isinstance(error, Failure) else traceback.format_exc()
                print("FAIL %s: %s" % (name, text), flush=True)
            finally:
                if scenario:
                    scenario.close()
    finally:
        shutil.rmtree(pki, ignore_errors=True)
    print("%d passed, %d failed, %d skipped" % (passed, failed, skipped), flush=True)
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
