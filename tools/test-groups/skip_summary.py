#!/usr/bin/env python3
"""Sums up the skip log the test programs append to (TOLVA_TEST_SKIP_LOG, one line
"<suite.test>\\t<reason>" per test skipped on purpose): how many tests were skipped, and for each
reason how many and which.

  skip_summary.py LOG
"""
import sys
from collections import defaultdict


def summary(lines):
    """The summary's lines: a count, then each reason with its tests, the most frequent first."""
    by_reason = defaultdict(list)
    for line in lines:
        test, _, reason = line.rstrip("\n").partition("\t")
        if test:
            by_reason[reason or "(no reason given)"].append(test)
    total = sum(len(tests) for tests in by_reason.values())
    out = [f"skipped tests: {total}"]
    for reason, tests in sorted(by_reason.items(), key=lambda item: (-len(item[1]), item[0])):
        shown = ", ".join(sorted(set(tests))[:5]) + (", ..." if len(set(tests)) > 5 else "")
        out.append(f"  {len(tests)} x {reason}: {shown}")
    return out


def main():
    try:
        with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
            lines = log.readlines()
    except FileNotFoundError:
        lines = []
    print("\n".join(summary(lines)))


if __name__ == "__main__":
    main()
