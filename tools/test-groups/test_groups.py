#!/usr/bin/env python3
"""Lists a GoogleTest program's tests after it is linked and writes the ctest file that runs them:
one entry per test suite (a large suite split in parts of at most --largest tests, small suites
that follow each other packed into one entry of at most as many), each one process. A test
program under a sanitizer costs a few tenths of a CPU second to start and end (its globals
registered, its leak check at exit), more than most tests take: one process per group of suites
spends that once per group instead of once per test.

  test_groups.py --program P --out FILE --working-directory DIR [--suffix S] [--label L]...
                 [--environment NAME=VALUE]... [--largest N] [--timeout SECONDS] --skip-code CODE

An entry counts as skipped only when its process exits with CODE, which a test program's run ends
with when every test it ran skipped on purpose (tests/support/SkippedRun.cpp); any other ending but
0 is a failure.
"""
import argparse
import re
import subprocess
import sys

SUITE = re.compile(r"^(\S+)\.(\s+#.*)?$")
TEST = re.compile(r"^  (\S+)(\s+#.*)?$")


def list_suites(program, working_directory, timeout):
    listing = subprocess.run([program, "--gtest_list_tests"], cwd=working_directory, capture_output=True,
                             text=True, timeout=timeout)
    if listing.returncode != 0:
        sys.exit(f"test_groups: {program} --gtest_list_tests failed ({listing.returncode}):\n"
                 f"{listing.stdout}{listing.stderr}")
    suites = {}
    suite = None
    for line in listing.stdout.splitlines():
        if (match := SUITE.match(line)):
            suite = match.group(1)
        elif suite and (match := TEST.match(line)):
            if not suite.startswith("DISABLED_") and not match.group(1).startswith("DISABLED_") \
                    and "/DISABLED_" not in suite:
                suites.setdefault(suite, []).append(match.group(1))
    return suites


def quoted(text):
    """A cmake bracket argument holding text as it is."""
    level = 0
    while f"]{'=' * level}]" in text:
        level += 1
    return f"[{'=' * level}[{text}]{'=' * level}]"


def groups(suites, largest):
    """(name, filter) of each process: a suite of more than `largest` tests in parts of at most
    that many; suites smaller than that, one after another, together while they fit."""
    packed = []

    def flush():
        if packed:
            names = [suite for suite, _ in packed]
            name = names[0] if len(names) == 1 else f"{names[0]}+{len(names) - 1}"
            yield name, ":".join(f"{suite}.*" for suite in names)
            packed.clear()

    for suite, tests in suites.items():
        if len(tests) > largest:
            yield from flush()
            parts = [tests[start:start + largest] for start in range(0, len(tests), largest)]
            for index, part in enumerate(parts, 1):
                yield f"{suite}.part{index}of{len(parts)}", ":".join(f"{suite}.{test}" for test in part)
            continue
        if sum(len(tests) for _, tests in packed) + len(tests) > largest:
            yield from flush()
        packed.append((suite, tests))
    yield from flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--working-directory", required=True)
    parser.add_argument("--suffix", default="")
    parser.add_argument("--label", action="append", default=[])
    parser.add_argument("--environment", action="append", default=[])
    parser.add_argument("--largest", type=int, default=20)
    parser.add_argument("--timeout", type=int, default=120)
    parser.add_argument("--skip-code", type=int, required=True)
    arguments = parser.parse_args()

    lines = []
    for name, pattern in groups(list_suites(arguments.program, arguments.working_directory, arguments.timeout),
                                arguments.largest):
        name += arguments.suffix
        lines.append(f"add_test({quoted(name)} {quoted(arguments.program)} {quoted('--gtest_filter=' + pattern)})")
        properties = [f"WORKING_DIRECTORY {quoted(arguments.working_directory)}",
                      f"SKIP_RETURN_CODE {arguments.skip_code}"]
        if arguments.label:
            properties.append(f"LABELS {quoted(';'.join(arguments.label))}")
        if arguments.environment:
            properties.append(f"ENVIRONMENT {quoted(';'.join(arguments.environment))}")
        lines.append(f"set_tests_properties({quoted(name)} PROPERTIES {' '.join(properties)})")
    with open(arguments.out, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
