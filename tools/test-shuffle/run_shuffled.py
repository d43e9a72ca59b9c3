#!/usr/bin/env python3
"""Runs every GoogleTest program of a build folder once, whole, with its tests shuffled and
repeated twice in one process, as ctest never does (it starts one process per suite and runs its
tests in order): a test that leans on another's leftovers, or leaves process-wide state behind,
fails here.

  run_shuffled.py --build build/asan [--label REGEX | --exclude-label REGEX]
                  [--jobs N] [--seed S] [program-name-regex]

Each program runs in the working folder and environment that ctest gives its tests. A summary line
per failing program and a count end the run; the exit status is 1 when any program failed.
"""
import argparse
import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def programs(build, label, exclude_label):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    found = {}
    for test in json.loads(listing)["tests"]:
        command = test.get("command") or []
        if not any(argument.startswith("--gtest_filter=") for argument in command):
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        labels = properties.get("LABELS", [])
        # Regular expressions on the labels, as ctest's -L and -LE take them.
        if label and not any(re.search(label, name) for name in labels):
            continue
        if exclude_label and any(re.search(exclude_label, name) for name in labels):
            continue
        environment = dict(entry.split("=", 1) for entry in properties.get("ENVIRONMENT", []))
        found.setdefault(command[0], (properties.get("WORKING_DIRECTORY", build), environment))
    return found


def run(program, folder, environment, seed, timeout):
    command = [program, "--gtest_shuffle", "--gtest_repeat=2", "--gtest_brief=1", f"--gtest_random_seed={seed}"]
    try:
        result = subprocess.run(command, cwd=folder, env={**os.environ, **environment}, capture_output=True,
                                text=True, errors="replace", timeout=timeout)
        return result.returncode, result.stdout + result.stderr
    except subprocess.TimeoutExpired as expired:
        return "timeout", (expired.stdout or b"").decode(errors="replace")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/asan")
    parser.add_argument("--label", help="only the programs with a test whose label matches this regex")
    parser.add_argument("--exclude-label", help="leave out the programs with a test whose label matches this regex")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--seed", type=int, default=0, help="GoogleTest's shuffle seed (0: from the time)")
    parser.add_argument("--timeout", type=int, default=1800, help="seconds per program")
    parser.add_argument("pattern", nargs="?", default="", help="regex on the program's file name")
    arguments = parser.parse_args()

    found = {program: setting for program, setting in programs(arguments.build, arguments.label,
                                                                arguments.exclude_label).items()
             if re.search(arguments.pattern, os.path.basename(program))}
    failed = []
    with ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
        futures = {program: pool.submit(run, program, folder, environment, arguments.seed, arguments.timeout)
                   for program, (folder, environment) in sorted(found.items())}
        for program, future in futures.items():
            status, output = future.result()
            if status != 0:
                failed.append(program)
                print(f"FAILED ({status}): {program}\n{output[-6000:]}", flush=True)
    print(f"{len(found) - len(failed)} of {len(found)} programs pass shuffled and repeated")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
