#!/usr/bin/env python3
"""How a program's tests are split into processes: every test runs exactly once, no process runs
more than the largest count (a larger suite is split in parts), and suites are packed in the
order the program lists them. Then the entries made for a real test program (runner_fixture.cpp,
TOLVA_RUNNER_FIXTURE), run through ctest (TOLVA_CTEST): an entry fails whenever a test of it
fails, and is skipped only when every test of it skipped on purpose."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skip_summary import summary  # noqa: E402
from test_groups import groups  # noqa: E402


def suites(**sizes):
    return {name: [f"T{index}" for index in range(size)] for name, size in sizes.items()}


def expanded(pattern, listed):
    """The tests a --gtest_filter pattern selects out of the listed suites."""
    chosen = []
    for entry in pattern.split(":"):
        suite, test = entry.rsplit(".", 1)
        chosen += [f"{suite}.{name}" for name in listed[suite] if test in ("*", name)]
    return chosen


class Groups(unittest.TestCase):
    CASES = [
        ("one small suite", suites(A=3), 20, [("A", 3)]),
        ("small suites packed in order", suites(A=3, B=5, C=4), 20, [("A+2", 12)]),
        ("a pack closes before it would pass the largest", suites(A=12, B=9, C=2), 20,
         [("A", 12), ("B+1", 11)]),
        ("a suite of exactly the largest stays whole", suites(A=20, B=1), 20, [("A", 20), ("B", 1)]),
        ("a large suite splits and cuts the pack around it", suites(A=2, B=45, C=3), 20,
         [("A", 2), ("B.part1of3", 20), ("B.part2of3", 20), ("B.part3of3", 5), ("C", 3)]),
        ("parameterised names keep their slash", {"Sweep/Case": ["Run/0", "Run/1"]}, 20,
         [("Sweep/Case", 2)]),
    ]

    def test_cases(self):
        for title, listed, largest, expected in self.CASES:
            with self.subTest(title):
                made = list(groups(listed, largest))
                self.assertEqual([(name, len(expanded(pattern, listed))) for name, pattern in made], expected)
                every = [test for _, pattern in made for test in expanded(pattern, listed)]
                self.assertCountEqual(every, [f"{suite}.{test}" for suite, tests in listed.items() for test in tests])


class Runner(unittest.TestCase):
    SKIP_CODE = 77
    # Each entry of the fixture (three tests to an entry) and how ctest must report it.
    OUTCOMES = {
        "EveryTestFails": "Failed",
        "EveryTestSkips": "Skipped",
        "SomeSkipSomePass": "Passed",
        "SkipThenFail": "Failed",
        "TheOnlyTestFails": "Failed",
    }

    def setUp(self):
        self.fixture = os.environ["TOLVA_RUNNER_FIXTURE"]
        self.ctest = os.environ["TOLVA_CTEST"]
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def run_entries(self):
        folder = self.folder.name
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "test_groups.py")
        subprocess.run([sys.executable, script, "--program", self.fixture, "--out", os.path.join(folder, "groups.cmake"),
                        "--working-directory", folder, "--largest", "3", "--skip-code", str(self.SKIP_CODE)],
                       check=True, timeout=120)
        with open(os.path.join(folder, "CTestTestfile.cmake"), "w", encoding="utf-8") as testfile:
            testfile.write('include("groups.cmake")\n')
        environment = dict(os.environ, TOLVA_TEST_SKIP_LOG=os.path.join(folder, "skips.log"))
        return subprocess.run([self.ctest, "--test-dir", folder], capture_output=True, text=True, timeout=300,
                              env=environment)

    def test_failing_entries_fail_and_only_deliberate_skips_skip(self):
        run = self.run_entries()
        reported = dict(re.findall(r"Test +#\d+: (\S+) \.+\s*(?:\*\*\*)?(Passed|Failed|Skipped)", run.stdout))
        self.assertEqual(reported, self.OUTCOMES, run.stdout)
        self.assertNotEqual(run.returncode, 0, "a suite with failing entries must fail")

    def test_the_skip_log_says_which_tests_skipped_and_why(self):
        self.run_entries()
        with open(os.path.join(self.folder.name, "skips.log"), encoding="utf-8") as log:
            lines = log.readlines()
        self.assertEqual(summary(lines), [
            "skipped tests: 6",
            "  3 x needs what this machine lacks: EveryTestSkips.First, EveryTestSkips.Second, EveryTestSkips.Third",
            "  2 x left out: SkipThenFail.First, SkipThenFail.Second",
            "  1 x one case left out: SomeSkipSomePass.Second",
        ])


if __name__ == "__main__":
    unittest.main()
