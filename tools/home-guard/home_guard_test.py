#!/usr/bin/env python3
"""The home guard sees reads, writes and new files anywhere below the folder it watches, and
reports nothing for a folder left alone."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

GUARD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "home_guard.py")


class Watched:
    def __init__(self, folder, log):
        self.process = subprocess.Popen([sys.executable, GUARD, "watch", folder, log],
                                        stdout=subprocess.PIPE, text=True)
        assert self.process.stdout.readline().strip() == "ready"

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()


def report(log):
    result = subprocess.run([sys.executable, GUARD, "report", log], capture_output=True, text=True,
                            timeout=30)
    return result.returncode, result.stdout


class HomeGuardTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.home = os.path.join(self.work.name, "home")
        os.makedirs(os.path.join(self.home, ".config", "maker"))
        with open(os.path.join(self.home, ".config", "maker", "prefs.xml"), "w") as file:
            file.write("<prefs/>")
        self.log = os.path.join(self.work.name, "log")

    def tearDown(self):
        self.work.cleanup()

    def watch_while(self, action):
        watched = Watched(self.home, self.log)
        try:
            action()
        finally:
            watched.stop()
        return report(self.log)

    def test_a_folder_left_alone_is_reported_untouched(self):
        status, text = self.watch_while(lambda: os.stat(self.home))
        self.assertEqual(status, 0, text)

    def test_every_kind_of_touch_is_reported_with_its_path(self):
        deep = os.path.join(self.home, ".config", "maker", "prefs.xml")

        def read():
            with open(deep) as file:
                file.read()

        def write_in_a_new_folder():
            os.makedirs(os.path.join(self.home, ".local", "share"))
            with open(os.path.join(self.home, ".local", "share", "index.db"), "w") as file:
                file.write("x")

        for action, path, kind in [(read, deep, "OPEN"), (read, deep, "READ"),
                                   (write_in_a_new_folder, os.path.join(self.home, ".local"), "CREATE"),
                                   (write_in_a_new_folder,
                                    os.path.join(self.home, ".local", "share", "index.db"), "CREATE"),
                                   (lambda: os.listdir(self.home), self.home + "/", "OPEN")]:
            with self.subTest(path=path, kind=kind):
                if os.path.exists(self.log):
                    os.remove(self.log)
                if os.path.isdir(os.path.join(self.home, ".local")):
                    shutil.rmtree(os.path.join(self.home, ".local"))
                status, text = self.watch_while(action)
                self.assertEqual(status, 1, text)
                line = next((l for l in text.splitlines() if l.strip().startswith(path + ":")), None)
                self.assertIsNotNone(line, text)
                self.assertIn(kind, line)


if __name__ == "__main__":
    unittest.main()
