#!/usr/bin/env python3
"""How a program's tests are split into processes: every test runs exactly once, no process runs
more than the largest count (a larger suite is split in parts), and suites are packed in the
order the program lists them."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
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


if __name__ == "__main__":
    unittest.main()
